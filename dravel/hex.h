#pragma once

#include <cstdint>
#include <string>

namespace dravel {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

inline void AppendHexByte(std::string& out, std::uint8_t value) {
    out.push_back(kHexDigits[value >> 4]);
    out.push_back(kHexDigits[value & 15]);
}

// Eight upper-case digits, leading zeros kept.
inline void AppendHex32(std::string& out, std::uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 15]);
}

// Value of one hex digit character; -1 for anything else.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace dravel
