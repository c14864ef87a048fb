/*
 * Skips the prefixes while noting 66, then picks the displacement width from the opcode. It
 * requires the bytes to end right after the displacement, adds the sign-extended displacement to
 * the instruction's end and checks the sum against the file.
 */
#include "branch_target.h"

#include <cstddef>

namespace dravel {

namespace {

// No instruction is longer, prefixes and all.
constexpr std::size_t kLongestInstruction = 15;

bool IsPrefix(std::uint8_t byte) {
    return byte == 0x66 || byte == 0x67 || byte == 0x2E || byte == 0x3E || byte == 0xF2;
}

// The little-endian displacement of size bytes at bytes[at], sign-extended.
std::int32_t Displacement(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    // Reads from the last byte down, so the first byte lands lowest: 34 12 with size 2 gives
    // 0x1234.
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | bytes[at + i];
    switch (size) {
        // The narrow casts sign-extend, so a single byte FE gives -2.
        case 1: return static_cast<std::int8_t>(value);
        case 2: return static_cast<std::int16_t>(value);
        default: return static_cast<std::int32_t>(value);
    }
}

}  // namespace

std::optional<std::uint32_t> BranchTarget(std::uint32_t offset, std::span<const std::uint8_t> bytes,
                                          std::uint32_t fileLength) {
    if (bytes.size() > kLongestInstruction) return std::nullopt;
    std::size_t at = 0;
    bool operandSize16 = false;
    while (at < bytes.size() && IsPrefix(bytes[at])) {
        if (bytes[at] == 0x66) operandSize16 = true;
        ++at;
    }
    // Prefixes with no opcode after them are turned down.
    if (at == bytes.size()) return std::nullopt;
    const std::uint8_t opcode = bytes[at++];
    const std::size_t wide = operandSize16 ? 2 : 4;
    std::size_t size = 0;
    if (opcode == 0xE8 || opcode == 0xE9) {
        size = wide;
    } else if (opcode == 0xEB || (opcode >= 0x70 && opcode <= 0x7F) || (opcode >= 0xE0 && opcode <= 0xE3)) {
        size = 1;
    } else if (opcode == 0x0F && at < bytes.size() && bytes[at] >= 0x80 && bytes[at] <= 0x8F) {
        ++at;
        size = wide;
    } else {
        return std::nullopt;
    }
    // For EB 05, at is 1 after the opcode and size is 1, so two bytes pass and three do not.
    if (bytes.size() != at + size) return std::nullopt;
    // The unsigned sum wraps modulo 2^32: offset 0x100 with EB FE gives 0x100 + 2 - 2 = 0x100, a
    // jump to itself.
    std::uint32_t target =
        offset + static_cast<std::uint32_t>(bytes.size()) + static_cast<std::uint32_t>(Displacement(bytes, at, size));
    if (operandSize16) target &= 0xFFFFu;
    if (target >= fileLength) return std::nullopt;
    return target;
}

}  // namespace dravel
