#pragma once

#include <array>
#include <string_view>

namespace dravel {

// Shift and rotate group by the ModRM reg field: C0, C1 and D0..D3.
// Reg field 6 is listed as "sal", the alias of reg field 4.
inline constexpr std::array<std::string_view, 8> kShiftNames = {"rol", "ror", "rcl", "rcr", "shl", "shr", "sal", "sar"};

}  // namespace dravel
