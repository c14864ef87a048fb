#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "hex_text.h"

namespace dravel::bench {

// Encodings in the proportions a compiler's i386 output roughly has: moves
// through ebp/esp with 8-bit displacements, SIB forms, pushes, calls, jcc.
// clang-format off
inline constexpr std::array<std::string_view, 40> kMix = {
    "55", "89E5", "57", "56", "53", "83EC1C", "8B4508", "8B550C", "8B4C2414", "8B442418",
    "89442404", "890424", "E8FCFFFFFF", "85C0", "7412", "75F0", "EB08", "0F8410000000",
    "8D048500104000", "8B0C8D00104000", "8B848C10010000", "C744240800000000", "31C0", "31D2", "01D0", "29C8",
    "83C001", "83F8FF", "39C2", "0FB64508", "0FBE0C18", "8D7600", "90", "C9", "C3", "5B", "5E", "5F", "5D",
    "A100104000",
};
// clang-format on

// size bytes of kMix's encodings in a fixed random order, the same every run.
template <typename Byte>
std::vector<Byte> MakeCode(std::size_t size) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, kMix.size() - 1);
    std::vector<Byte> code;
    code.reserve(size + 16);
    while (code.size() < size) {
        for (const std::uint8_t byte : orbelin::HexBytes(kMix[pick(random)])) code.push_back(static_cast<Byte>(byte));
    }
    code.resize(size);
    return code;
}

}  // namespace dravel::bench
