#include "offset_range.h"

#include <algorithm>

namespace orbelin {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool ReadHexOffset(std::string_view text, std::uint32_t& value) {
    std::uint64_t total = 0;
    for (char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) break;
        total = total * 16 + static_cast<unsigned>(digit);
        if (total > UINT32_MAX) return false;
    }
    value = static_cast<std::uint32_t>(total);
    return true;
}

std::string DefaultRangeEnd(std::uint64_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto value = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX));
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i) text[7 - i] = kDigits[(value >> (4 * i)) & 0xF];
    return text;
}

}  // namespace orbelin
