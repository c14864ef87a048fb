#include <utility>

#include "decoder.h"
#include "hex_text.h"

namespace dravel {

namespace {

// Where a displacement goes: before the first "]", or at the end of a text without one.
std::size_t DisplacementAt(const std::string& text) {
    const auto at = text.find(']');
    return at == std::string::npos ? text.size() : at;
}

}  // namespace

void Decoder::InsertDisp8(std::int16_t count) {
    DecoderState& s = mState;
    s.FetchCount += count;
    const std::uint8_t value = ByteAt(s.CurrentPos + s.FetchCount);
    orbelin::AppendHexByte(s.BytesText, value);
    const bool negative = value >= 0x80;
    char text[3];
    text[0] = negative ? '-' : '+';
    orbelin::WriteHexByte(text + 1, static_cast<std::uint8_t>(negative ? 256 - value : value));
    s.OperandText.insert(DisplacementAt(s.OperandText), text, 3);
}

void Decoder::InsertDisp32() {
    DecoderState& s = mState;
    // The fetch writes into OperandText, so the operand waits aside; moving keeps its buffer.
    std::string operand = std::move(s.OperandText);
    s.OperandText.clear();
    FetchBytesAfter(1, 4, 0);

    // Leading hex digits as a 32-bit two's-complement value; the end mark "!" reads as 0.
    const std::uint32_t bits = orbelin::ParseLeadingHex(s.OperandText).Value;
    // 80000000h has no positive counterpart; unsigned negation still yields its magnitude.
    const bool negative = (bits & 0x80000000u) != 0;
    const std::uint32_t magnitude = negative ? 0u - bits : bits;
    char text[9];
    text[0] = negative ? '-' : '+';
    orbelin::WriteHex32(text + 1, magnitude);
    operand.insert(DisplacementAt(operand), text, 9);
    s.OperandText = std::move(operand);
}

}  // namespace dravel
