#pragma once

#include <cstddef>
#include <cstdint>

namespace dravel {

// Whether the period set decodes the instruction at bytes (count of them
// available) as the processor does: the same instruction over the same
// bytes, with no prefix. The full set then shows the period row as it is.
bool PeriodDecodesAlike(const std::uint8_t* bytes, std::size_t count);

}  // namespace dravel
