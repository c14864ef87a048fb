#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "code_page.h"

namespace compare {

// Text of the character column: the byte in the code page, or "." where the
// byte is a control code or undefined, so no byte can break or hide a line.
class CharColumn {
public:
    explicit CharColumn(const orbelin::CodePage& codePage);
    std::string_view Text(std::uint8_t byte) const { return mText[byte]; }

private:
    std::array<std::string, 256> mText;
};

// Builds result lines, offset then byte then character: ‹0000:1A2F    41   A›.
class LineFormatter {
public:
    // Longest line Write produces, line end included.
    static constexpr std::size_t kMaxLineSize = 32;

    explicit LineFormatter(const orbelin::CodePage& codePage);

    std::string Line(std::uint32_t offset, std::uint8_t byte) const;

    // Longest line Write produces with this code page, line end included.
    std::size_t LongestLineSize() const { return mLongestLineSize; }

    // Writes the line and a "\n" at out, which has room for kMaxLineSize
    // bytes; returns the length written.
    std::size_t Write(char* out, std::uint32_t offset, std::uint8_t byte) const;

private:
    // "    41   A\n", with room to copy it as one fixed block.
    struct Tail {
        char Text[16];
        std::uint8_t Size;
    };

    std::array<Tail, 256> mTails{};
    std::size_t mLongestLineSize = 0;
};

}  // namespace compare
