#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace dravel {

// Where a relative branch goes, from the instruction's own bytes: call and jmp
// with a 32-bit displacement (E8, E9), jmp and the conditional jumps with an
// 8-bit one (EB, 70-7F), the conditional jumps with a 32-bit one (0F 80-8F),
// and loopne, loope, loop and jecxz (E0-E3). The target counts from the end
// of the instruction, the offset of its first byte being its address, and
// wraps as the processor's instruction pointer does.
//
// Prefixes: 66 makes the displacement of E8, E9 and 0F 8x 16 bits and cuts
// the target to 16 bits for every one of them, as the processor cuts its
// instruction pointer; 67 changes only the count register of E0-E3 (cx,
// jcxz); 2E and 3E (branch hints) and F2 (bnd) change nothing.
//
// Nothing for any other instruction, for bytes that are not exactly one such
// instruction, or for a target at or past fileLength.
std::optional<std::uint32_t> BranchTarget(std::uint32_t offset, std::span<const std::uint8_t> bytes,
                                          std::uint32_t fileLength);

}  // namespace dravel
