/*
 * Reads typed hex range offsets and builds the default range end for a base file, both through the
 * shared hex text helpers.
 */
#include "offset_range.h"

#include <algorithm>

#include "hex_text.h"

namespace compare {

bool ReadHexOffset(std::string_view text, std::uint32_t& value) {
    const orbelin::LeadingHex number = orbelin::ParseLeadingHex(text);
    if (number.Fits) value = number.Value;
    return number.Fits;
}

std::string DefaultRangeEnd(std::uint64_t length) {
    std::string text;
    // The length is clamped before the cast, so a length above 32 bits becomes FFFFFFFF rather
    // than its low 32 bits.
    orbelin::AppendHex32(text, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX)));
    return text;
}

}  // namespace compare
