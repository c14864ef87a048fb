#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// Numbers are shown in upper-case hex with leading zeros and no prefix or suffix.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// "0000:1A2F": eight digits with ':' after the fourth.
inline constexpr std::size_t kOffsetTextSize = 9;

// Value of one hex digit, either case; -1 for anything else.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct LeadingHex {
    std::uint32_t Value = 0;  // the low 32 bits of the number
    bool Fits = true;         // false when the number goes past 32 bits
};

// The hex digits at the start of text as an unsigned number, up to the first
// character that is not one; no digits at all read as 0.
constexpr LeadingHex ParseLeadingHex(std::string_view text) {
    LeadingHex number;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        if (number.Value > 0x0FFFFFFFu) number.Fits = false;
        number.Value = (number.Value << 4) | static_cast<std::uint32_t>(digit);
    }
    return number;
}

// An offset as a person types it: hex digits with or without a leading 0x,
// or the listing's own "0001:0A2F". Anything else, or a value past FFFFFFFF,
// gives nothing; no digits are skipped and no partial number is taken.
constexpr std::optional<std::uint32_t> ParseOffsetText(std::string_view text) {
    const bool listingForm = text.size() == kOffsetTextSize && text[4] == ':';
    if (!listingForm && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty()) return std::nullopt;
    LeadingHex number;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (listingForm && i == 4) continue;
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) return std::nullopt;
        if (number.Value > 0x0FFFFFFFu) return std::nullopt;
        number.Value = (number.Value << 4) | static_cast<std::uint32_t>(digit);
    }
    return number.Value;
}

// "8B 45 08" -> {0x8B, 0x45, 0x08}; anything but hex digits is skipped, so
// "8B4508" reads the same, and a last lone digit is dropped.
inline std::vector<std::uint8_t> HexBytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : hex) {
        const int digit = HexDigitValue(c);
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// The write forms fill out[0..1], out[0..7] and out[0..8]; the append forms grow the string.
inline void WriteHexByte(char* out, std::uint8_t value) {
    out[0] = kHexDigits[value >> 4];
    out[1] = kHexDigits[value & 15];
}

inline void WriteHex32(char* out, std::uint32_t value) {
    WriteHexByte(out, static_cast<std::uint8_t>(value >> 24));
    WriteHexByte(out + 2, static_cast<std::uint8_t>(value >> 16));
    WriteHexByte(out + 4, static_cast<std::uint8_t>(value >> 8));
    WriteHexByte(out + 6, static_cast<std::uint8_t>(value));
}

inline void WriteOffsetText(char* out, std::uint32_t offset) {
    WriteHexByte(out, static_cast<std::uint8_t>(offset >> 24));
    WriteHexByte(out + 2, static_cast<std::uint8_t>(offset >> 16));
    out[4] = ':';
    WriteHexByte(out + 5, static_cast<std::uint8_t>(offset >> 8));
    WriteHexByte(out + 7, static_cast<std::uint8_t>(offset));
}

// Both digits in one append: two push_backs cost more once the compiler
// declines to inline them, as it does in some of the hot paths.
inline void AppendHexByte(std::string& out, std::uint8_t value) {
    char digits[2];
    WriteHexByte(digits, value);
    out.append(digits, 2);
}

inline void AppendHex32(std::string& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 8);
    WriteHex32(out.data() + at, value);
}

inline std::string OffsetText(std::uint32_t offset) {
    std::string text(kOffsetTextSize, ' ');
    WriteOffsetText(text.data(), offset);
    return text;
}

}  // namespace orbelin
