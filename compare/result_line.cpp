#include "result_line.h"

#include <algorithm>
#include <cstring>

namespace orbelin {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kStandIn = ".";

bool IsControl(std::string_view utf8) {
    if (utf8.size() == 1) {
        const auto c = static_cast<unsigned char>(utf8[0]);
        return c < 0x20 || c == 0x7F;
    }
    // U+0080..U+009F, the C1 controls some code pages map their upper bytes to.
    return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
           static_cast<unsigned char>(utf8[1]) < 0xA0;
}

inline void WriteHexByte(char* out, unsigned value) {
    out[0] = kHexDigits[(value >> 4) & 0xF];
    out[1] = kHexDigits[value & 0xF];
}

constexpr std::size_t kOffsetTextSize = 9;

inline void WriteOffsetText(char* out, std::uint32_t offset) {
    WriteHexByte(out, offset >> 24);
    WriteHexByte(out + 2, offset >> 16);
    out[4] = ':';
    WriteHexByte(out + 5, offset >> 8);
    WriteHexByte(out + 7, offset);
}

}  // namespace

std::string OffsetText(std::uint32_t offset) {
    std::string text(kOffsetTextSize, ' ');
    WriteOffsetText(text.data(), offset);
    return text;
}

CharColumn::CharColumn(const CodePage& codePage) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string_view text = codePage.Utf8(byte);
        mText[b] = codePage.Defined(byte) && !text.empty() && !IsControl(text) ? std::string(text)
                                                                                : std::string(kStandIn);
    }
}

LineFormatter::LineFormatter(const CodePage& codePage) {
    const CharColumn column(codePage);
    for (int b = 0; b < 256; ++b) {
        std::string tail = "    ";
        tail += kHexDigits[b >> 4];
        tail += kHexDigits[b & 0xF];
        tail += "   ";
        const std::string_view character = column.Text(static_cast<std::uint8_t>(b));
        tail += tail.size() + character.size() < sizeof mTails[b].Text ? character : kStandIn;
        tail += '\n';
        std::memcpy(mTails[b].Text, tail.data(), tail.size());
        mTails[b].Size = static_cast<std::uint8_t>(tail.size());
        mLongestLineSize = std::max(mLongestLineSize, kOffsetTextSize + tail.size());
    }
}

std::size_t LineFormatter::Write(char* out, std::uint32_t offset, std::uint8_t byte) const {
    WriteOffsetText(out, offset);
    const Tail& tail = mTails[byte];
    std::memcpy(out + kOffsetTextSize, tail.Text, sizeof tail.Text);
    return kOffsetTextSize + tail.Size;
}

std::string LineFormatter::Line(std::uint32_t offset, std::uint8_t byte) const {
    char buffer[kMaxLineSize];
    const std::size_t size = Write(buffer, offset, byte);
    return std::string(buffer, size - 1);
}

}  // namespace orbelin
