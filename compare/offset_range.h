#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace compare {

// Reads the leading hexadecimal digits of text (either case) as an unsigned
// value; an empty text or one that does not start with a hex digit reads 0.
// False when the digits name a value beyond 32 bits.
bool ReadHexOffset(std::string_view text, std::uint32_t& value);

// Eight upper-case hex digits, zero-padded: the range end a base file of this
// length gets by default. A file longer than 32 bits gets FFFFFFFF, the
// largest end the range can hold.
std::string DefaultRangeEnd(std::uint64_t length);

}  // namespace compare
