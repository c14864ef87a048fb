#pragma once

#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "hex.h"

// Pieces of the groups in C0..FF and the 0F map that look at the ModRM byte
// before a ModRM decoder takes it.
namespace dravel::group_operands {

inline constexpr std::string_view kReserved = "[Reserved]";

inline void SetHexScratch(DecoderState& s, std::uint8_t value) {
    s.HexScratch.clear();
    AppendHexByte(s.HexScratch, value);
}

// Reads the ModRM byte at pos into HexScratch without taking it into the row.
inline std::uint8_t PeekModRm(Decoder& d, std::int64_t pos) {
    const std::uint8_t m = d.ByteAt(pos);
    SetHexScratch(d.State(), m);
    return m;
}

// The range of eight that m modulo 64 falls in.
inline int RegField(std::uint8_t m) { return (m >> 3) & 7; }

}  // namespace dravel::group_operands
