/*
 * Builds result-line text from a code page. CharColumn maps each of the 256 bytes to a printable
 * character or a dot. LineFormatter uses it to precompute, per byte, the fixed tail after the
 * offset: hex byte, spacing, character and newline. Writing a line is then an offset write plus
 * one fixed-size copy.
 */
#include "result_line.h"

#include <algorithm>
#include <cstring>

#include "hex_text.h"

namespace compare {

namespace {

constexpr std::string_view kStandIn = ".";

bool IsControl(std::string_view utf8) {
    if (utf8.size() == 1) {
        const auto c = static_cast<unsigned char>(utf8[0]);
        // A one-byte sequence is a control when it is below space or is DEL.
        return c < 0x20 || c == 0x7F;
    }
    // U+0080..U+009F, the C1 controls some code pages map their upper bytes to.
    return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
           static_cast<unsigned char>(utf8[1]) < 0xA0;
}

}  // namespace

CharColumn::CharColumn(const orbelin::CodePage& codePage) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string_view text = codePage.Utf8(byte);
        mText[b] =
            codePage.Defined(byte) && !text.empty() && !IsControl(text) ? std::string(text) : std::string(kStandIn);
    }
}

LineFormatter::LineFormatter(const orbelin::CodePage& codePage) {
    const CharColumn column(codePage);
    for (int b = 0; b < 256; ++b) {
        std::string tail = "    ";
        orbelin::AppendHexByte(tail, static_cast<std::uint8_t>(b));
        tail += "   ";
        const std::string_view character = column.Text(static_cast<std::uint8_t>(b));
        // A character that would leave no room for the newline inside the 16-byte block falls back
        // to the dot.
        tail += tail.size() + character.size() < sizeof mTails[b].Text ? character : kStandIn;
        tail += '\n';
        std::memcpy(mTails[b].Text, tail.data(), tail.size());
        mTails[b].Size = static_cast<std::uint8_t>(tail.size());
        mLongestLineSize = std::max(mLongestLineSize, orbelin::kOffsetTextSize + tail.size());
    }
}

std::size_t LineFormatter::Write(char* out, std::uint32_t offset, std::uint8_t byte) const {
    orbelin::WriteOffsetText(out, offset);
    const Tail& tail = mTails[byte];
    // The whole 16-byte block is copied, not just Size bytes, so out needs room past the line end;
    // the returned length counts only the real text.
    std::memcpy(out + orbelin::kOffsetTextSize, tail.Text, sizeof tail.Text);
    return orbelin::kOffsetTextSize + tail.Size;
}

std::string LineFormatter::Line(std::uint32_t offset, std::uint8_t byte) const {
    char buffer[kMaxLineSize];
    const std::size_t size = Write(buffer, offset, byte);
    // size - 1 drops the newline that Write appends.
    return std::string(buffer, size - 1);
}

}  // namespace compare
