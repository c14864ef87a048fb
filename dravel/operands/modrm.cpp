#include "decoder.h"

namespace dravel {

namespace {

// The six variants differ only in these three.
struct ModRmShape {
    std::string_view SizeKeyword;
    const RegNames DecoderState::*RegTable;
    const RegNames DecoderState::*RmTable;
};

constexpr ModRmShape kModRm8{"byte ptr [", &DecoderState::Reg8Names, &DecoderState::Reg8Names};
constexpr ModRmShape kModRm16{"word ptr [", &DecoderState::Reg16Names, &DecoderState::Reg16Names};
constexpr ModRmShape kModRmMmx{"qword ptr [", &DecoderState::MmxRegNames, &DecoderState::MmxRegNames};
constexpr ModRmShape kModRm32{"dword ptr [", &DecoderState::Reg32Names, &DecoderState::Reg32Names};
constexpr ModRmShape kModRm16R32{"word ptr [", &DecoderState::Reg32Names, &DecoderState::Reg16Names};
constexpr ModRmShape kModRmSreg{"word ptr [", &DecoderState::SegRegNames, &DecoderState::Reg32Names};

// mod 11: two registers, the r/m one by the low digit.
void RegisterOperand(DecoderState& s, const ModRmShape& shape, int low, std::string_view reg) {
    s.OperandText.assign((s.*shape.RmTable)[low]);
    s.OperandText.push_back(',');
    s.OperandText.append(reg);
}

// mod 00, r/m 101: no base, a 32-bit displacement alone.
void AbsoluteOperand(Decoder& decoder, const ModRmShape& shape, std::string_view reg) {
    DecoderState& s = decoder.State();
    s.OperandText.clear();
    decoder.FetchBytesAfter(1, 4, 0);
    // Set, not raised: a displacement cut off by the end of the data still counts.
    s.FetchCount = 5;
    s.OperandText.insert(0, shape.SizeKeyword);
    s.OperandText.push_back(']');
    s.OperandText.push_back(',');
    s.OperandText.append(reg);
}

// r/m 100: the SIB byte follows. CurrentPos is left on the ModRM byte, the
// one DecodeSib reads after; the caller moves it back.
void SibOperand(Decoder& decoder, const ModRmShape& shape, std::string_view reg) {
    DecoderState& s = decoder.State();
    s.OperandText.clear();
    ++s.CurrentPos;
    decoder.DecodeSib(shape.SizeKeyword);
    s.OperandText.push_back(',');
    s.OperandText.append(reg);
}

// Any other r/m: a base register.
void BaseOperand(DecoderState& s, const ModRmShape& shape, int low, std::string_view reg) {
    s.OperandText.assign(shape.SizeKeyword);
    s.OperandText.append(s.Reg32Names[low]);
    s.OperandText.append("],");
    s.OperandText.append(reg);
}

// mod 01 and 10: the displacement after the ModRM byte, or after the SIB byte.
void AddDisplacement(Decoder& decoder, bool dword, bool sib) {
    DecoderState& s = decoder.State();
    if (!dword) {
        if (sib) --s.CurrentPos;
        decoder.InsertDisp8(1);
        return;
    }
    // After a SIB byte the displacement's first byte lies one further on, so
    // CurrentPos stays on the ModRM byte until it is read.
    decoder.InsertDisp32();
    if (sib) --s.CurrentPos;
}

void DecodeModRm(Decoder& decoder, const ModRmShape& shape) {
    DecoderState& s = decoder.State();
    s.FetchCount = 1;
    const std::uint8_t value = decoder.TakeDirectByte(s.CurrentPos + 1);
    const int high = value >> 4;
    const int low = value & 15;
    s.ByteValue = low;

    // reg = 2 * (mod's share of the high digit) + the low digit's top bit.
    const std::string_view reg = (s.*shape.RegTable)[2 * (high % 4) + (low >= 8 ? 1 : 0)];
    if (high >= 12) {
        RegisterOperand(s, shape, low, reg);
        return;
    }

    s.ModRmLowDigit = static_cast<std::int16_t>(low);
    const bool displacement = high >= 4;
    const bool sib = low == 4 || low == 12;
    if (!displacement && (low == 5 || low == 13)) {
        AbsoluteOperand(decoder, shape, reg);
        return;
    }
    // With a displacement to follow, SIB base 101 is ebp, not a displacement of its own.
    s.DispFollows = displacement;
    if (sib) {
        SibOperand(decoder, shape, reg);
    } else {
        BaseOperand(s, shape, low, reg);
    }
    s.DispFollows = false;
    if (displacement) {
        AddDisplacement(decoder, high >= 8, sib);
    } else if (sib) {
        --s.CurrentPos;
    }
}

}  // namespace

void Decoder::DecodeModRm8() { DecodeModRm(*this, kModRm8); }

void Decoder::DecodeModRm16() { DecodeModRm(*this, kModRm16); }

void Decoder::DecodeModRmMmx() { DecodeModRm(*this, kModRmMmx); }

void Decoder::DecodeModRm32() { DecodeModRm(*this, kModRm32); }

void Decoder::DecodeModRm16R32() { DecodeModRm(*this, kModRm16R32); }

void Decoder::DecodeModRmSreg() { DecodeModRm(*this, kModRmSreg); }

}  // namespace dravel
