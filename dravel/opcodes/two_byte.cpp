/*
 * Decodes the second byte of a 0F two-byte opcode: DecodeTwoByte takes that byte, finds its form
 * and mnemonic in kTwoByteMap, and builds the operand text by that form. Most forms go through
 * RunModRm, which lets the shared ModRM decoders read past the second opcode byte, then trim or
 * reorder their output with CutAtComma or SwapOperands. The two groups peek at the ModRM byte to
 * choose a mnemonic by its reg field. FetchCount counts the bytes taken after the first opcode
 * byte.
 */
#include <array>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"
#include "two_byte_map.h"

namespace dravel {
namespace {

constexpr std::array<std::string_view, 8> kDescriptorGroupNames = {"sldt", "str",  "lldt",    "ltr",
                                                                   "verr", "verw", kReserved, kReserved};

// The ModRM decoders read after CurrentPos; point it at the second opcode
// byte while they run, then count that byte too.
void RunModRm(Decoder& d, void (Decoder::*decodeModRm)()) {
    DecoderState& s = d.State();
    // Without this shift the decoders would read the second opcode byte as the ModRM byte.
    ++s.CurrentPos;
    (d.*decodeModRm)();
    --s.CurrentPos;
    ++s.FetchCount;
}

void NearJump(Decoder& d) {
    d.FetchBytesAfter(1, 4, 0);
    d.NearBranchTarget();
}

// 0F 20..23 take the ModRM byte themselves and ignore its mod field.
void SpecialRegMove(Decoder& d, std::uint8_t second) {
    DecoderState& s = d.State();
    // Offset 2 is the byte after 0F and the second opcode byte.
    const std::uint8_t m = d.TakeDirectByte(s.CurrentPos + 2);
    const std::string_view special = ((second & 1) ? s.DebugRegNames : s.CtrlRegNames)[RegField(m)];
    const std::string_view general = s.Reg32Names[m & 15];
    // 0F 20 and 21 list the general register first and 0F 22 and 23 the special one; the odd
    // second bytes take the debug names, so 0F 23 shows a debug register first.
    const bool toSpecial = second >= 0x22;
    s.OperandText.assign(toSpecial ? special : general);
    s.OperandText += ',';
    s.OperandText += toSpecial ? general : special;
    // Set outright to the second opcode byte plus ModRM, since no displacement is read whatever
    // the mod field says.
    s.FetchCount = 2;
}

// Both groups choose the mnemonic before the operand is decoded, and their
// "[Reserved]" rows keep the operand.
void DescriptorGroup(Decoder& d) {
    DecoderState& s = d.State();
    s.MnemonicText.assign(kDescriptorGroupNames[RegField(PeekModRm(d, s.CurrentPos + 2))]);
    RunModRm(d, &Decoder::DecodeModRm16);
    d.CutAtComma();
}

// cmpxchg8b shows the bracketed memory operand alone: "word ptr " goes, and a
// register form, shorter than that, leaves nothing.
void Cmpxchg8bGroup(Decoder& d) {
    DecoderState& s = d.State();
    const bool cmpxchg8b = RegField(PeekModRm(d, s.CurrentPos + 2)) == 1;
    s.MnemonicText.assign(cmpxchg8b ? std::string_view("cmpxchg8b") : kReserved);
    RunModRm(d, &Decoder::DecodeModRm16);
    d.CutAtComma();
    s.OperandText.erase(0, 9);
}

}  // namespace

void Decoder::DecodeTwoByte() {
    DecoderState& s = mState;
    s.OperandText.clear();
    const std::uint8_t second = TakeDirectByte(s.CurrentPos + 1);
    s.ByteValue = second;
    // This counts the second byte; RunModRm and the fetches add to it.
    s.FetchCount = 1;

    const TwoByteEntry& entry = kTwoByteMap[second];
    s.MnemonicText.assign(entry.Mnemonic);
    switch (entry.Form) {
        case TwoByteForm::Reserved: break;
        case TwoByteForm::Fixed: s.OperandText.assign(entry.Operand); break;
        case TwoByteForm::DescriptorGroup: DescriptorGroup(*this); break;
        case TwoByteForm::Rm32:
            RunModRm(*this, &Decoder::DecodeModRm32);
            CutAtComma();
            break;
        case TwoByteForm::Reg32Rm16:
            RunModRm(*this, &Decoder::DecodeModRm16R32);
            SwapOperands();
            break;
        case TwoByteForm::Reg32Rm32:
            RunModRm(*this, &Decoder::DecodeModRm32);
            SwapOperands();
            break;
        case TwoByteForm::Rm8:
            RunModRm(*this, &Decoder::DecodeModRm8);
            CutAtComma();
            break;
        case TwoByteForm::RmReg8: RunModRm(*this, &Decoder::DecodeModRm8); break;
        case TwoByteForm::RmReg32: RunModRm(*this, &Decoder::DecodeModRm32); break;
        case TwoByteForm::RmReg32Count:
            RunModRm(*this, &Decoder::DecodeModRm32);
            // CurrentPos plus FetchCount is the last byte taken, so the count byte is the next
            // one.
            AppendDirectImmediateByte(*this, s.CurrentPos + s.FetchCount + 1);
            break;
        case TwoByteForm::RmReg32Cl:
            RunModRm(*this, &Decoder::DecodeModRm32);
            s.OperandText += ",cl";
            break;
        case TwoByteForm::Cmpxchg8bGroup: Cmpxchg8bGroup(*this); break;
        case TwoByteForm::SpecialRegMove: SpecialRegMove(*this, second); break;
        case TwoByteForm::NearJump: NearJump(*this); break;
        case TwoByteForm::MmxRegRm:
            RunModRm(*this, &Decoder::DecodeModRmMmx);
            SwapOperands();
            break;
        case TwoByteForm::MmxRegRm32:
            RunModRm(*this, &Decoder::DecodeModRmMmx);
            SwapOperands();
            // movd's memory operand is a dword, so the MMX decoder's qword keyword is turned to
            // dword.
            QwordToDword();
            break;
    }
}

}  // namespace dravel
