#include <utility>

#include "decoder.h"
#include "hex.h"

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
    AppendHexByte(s.BytesText, value);
    const bool negative = value >= 0x80;
    const auto magnitude = static_cast<std::uint8_t>(negative ? 256 - value : value);
    const char text[3] = {negative ? '-' : '+', kHexDigits[magnitude >> 4], kHexDigits[magnitude & 15]};
    s.OperandText.insert(DisplacementAt(s.OperandText), text, 3);
}

void Decoder::InsertDisp32() {
    DecoderState& s = mState;
    // The fetch writes into OperandText, so the operand waits aside; moving keeps its buffer.
    std::string operand = std::move(s.OperandText);
    s.OperandText.clear();
    ++s.CurrentPos;
    FetchBytes(4, 0);
    --s.CurrentPos;

    // Leading hex digits as a 32-bit two's-complement value; the end mark "!" reads as 0.
    std::uint32_t bits = 0;
    for (const char c : s.OperandText) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    // 80000000h has no positive counterpart; unsigned negation still yields its magnitude.
    const bool negative = (bits & 0x80000000u) != 0;
    const std::uint32_t magnitude = negative ? 0u - bits : bits;
    char text[9];
    text[0] = negative ? '-' : '+';
    for (int i = 0; i < 8; ++i) text[1 + i] = kHexDigits[(magnitude >> (28 - 4 * i)) & 15];
    operand.insert(DisplacementAt(operand), text, 9);
    s.OperandText = std::move(operand);
}

}  // namespace dravel
