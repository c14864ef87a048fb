#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "hex_text.h"

namespace dravel {

// The eight arithmetic operations, in reg-field order: rows 00..3F take two per
// row, the immediate group 80..83 picks one by the reg field.
inline constexpr std::array<std::string_view, 8> kAluNames = {"add", "or",  "adc", "sbb",
                                                              "and", "sub", "xor", "cmp"};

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

// A fetched immediate after a ModRM operand: the skip is counted from the bytes
// already listed, so a displacement cut off by the end of the data is not
// skipped over.
inline void FetchImmediateAfterOperand(Decoder& d, std::int16_t size) {
    DecoderState& s = d.State();
    s.SavedOperandText = s.OperandText;
    s.OperandText.clear();
    s.ImmediateSkip = static_cast<std::int16_t>(s.BytesText.size() / 2 - 1);
    s.CurrentPos += s.ImmediateSkip;
    d.FetchBytes(size, 0);
    s.CurrentPos -= s.ImmediateSkip;
    s.OperandText.insert(0, 1, ',');
    s.OperandText.insert(0, s.SavedOperandText);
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
