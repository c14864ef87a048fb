#pragma once

#include <cstdint>
#include <vector>

#include "dravel_test_support.h"

namespace dravel::test {

// nop; call far (7 bytes); xchg; nop; cdq; then a call far cut off by the end,
// whose operand is exactly "!".
inline std::vector<std::uint8_t> PagingFile() { return Bytes("90 9A 00 10 40 00 1B 00 93 90 99 9A 01 02 03"); }

}  // namespace dravel::test
