#pragma once

#include <array>
#include <string_view>

namespace dravel {

// Conditional jumps by the low digit of the opcode: 70..7F and 0F 80..0F 8F.
// clang-format off
inline constexpr std::array<std::string_view, 16> kJccNames = {
    "jo", "jno", "jb", "jnb", "jz", "jnz", "jbe", "jnbe",
    "js", "jns", "jp", "jnp", "jl", "jnl", "jle", "jnle"};
// clang-format on

}  // namespace dravel
