#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "hex_text.h"

namespace dravel {

// The eight arithmetic operations, in reg-field order: rows 00..3F take two per
// row, the immediate group 80..83 picks one by the reg field.
inline constexpr std::array<std::string_view, 8> kAluNames = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};

// What every row decoder does first; the driver has left the opcode's two
// digits in BytesText.
inline void EnterRow(DecoderState& s) {
    s.OperandText.clear();
    s.OpcodeLowDigit = orbelin::HexDigitValue(s.BytesText[1]);
}

inline constexpr std::string_view kReserved = "[Reserved]";

// The range of eight that m modulo 64 falls in.
inline int RegField(std::uint8_t m) { return (m >> 3) & 7; }

// Reads the ModRM byte at pos into HexScratch without taking it into the row:
// a group looks at it before the ModRM decoder or its register form takes it.
inline std::uint8_t PeekModRm(Decoder& d, std::int64_t pos) {
    DecoderState& s = d.State();
    const std::uint8_t m = d.ByteAt(pos);
    s.HexScratch.clear();
    orbelin::AppendHexByte(s.HexScratch, m);
    return m;
}

// A register form that skips the ModRM decoder takes the byte PeekModRm read.
inline void TakePeekedModRm(DecoderState& s) {
    s.BytesText += s.HexScratch;
    ++s.FetchCount;
}

// The shift groups' register form (mod 11): the peeked byte's low digit names
// the register.
inline void TakeRegisterForm(DecoderState& s, std::uint8_t m, bool dword) {
    TakePeekedModRm(s);
    s.OperandText.assign((dword ? s.Reg32Names : s.Reg8Names)[m & 15]);
}

// The r/m operand alone: the ModRM decoder of the operand's size with the reg
// part cut off.
inline void DecodeRmOnly(Decoder& d, bool dword) {
    if (dword) {
        d.DecodeModRm32();
    } else {
        d.DecodeModRm8();
    }
    d.CutAtComma();
}

// An immediate fetched skip bytes after the opcode, behind the ModRM operand
// and a comma; the operand waits in SavedOperandText meanwhile.
inline void AppendFetchedImmediate(Decoder& d, std::int64_t skip, std::int16_t size) {
    DecoderState& s = d.State();
    s.SavedOperandText = s.OperandText;
    s.OperandText.clear();
    d.FetchBytesAfter(skip, size, 0);
    s.OperandText.insert(0, 1, ',');
    s.OperandText.insert(0, s.SavedOperandText);
}

// The usual skip is counted from the bytes already listed, so a displacement
// cut off by the end of the data is not skipped over.
inline void FetchImmediateAfterOperand(Decoder& d, std::int16_t size) {
    DecoderState& s = d.State();
    s.ImmediateSkip = static_cast<std::int16_t>(s.BytesText.size() / 2 - 1);
    AppendFetchedImmediate(d, s.ImmediateSkip, size);
}

// An immediate byte read without the end-of-data test; past the data it is 00.
inline void AppendDirectImmediateByte(Decoder& d, std::int64_t pos) {
    DecoderState& s = d.State();
    d.TakeDirectByte(pos);
    s.OperandText.push_back(',');
    s.OperandText += s.HexScratch;
    ++s.FetchCount;
}

}  // namespace dravel
