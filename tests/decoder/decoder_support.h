#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "decoder.h"
#include "dravel_test_support.h"

namespace dravel::test {

// A decoder over the given bytes, positioned as a row decoder finds it: the
// opcode at offset `offset`, its digits in BytesText, nothing fetched yet.
inline void StartInstruction(Decoder& decoder, std::vector<std::uint8_t> bytes, std::int64_t offset = 0) {
    decoder.FillRegisterTables();
    decoder.SetFileData(std::move(bytes));
    EnterInstruction(decoder, offset);
    DecoderState& s = decoder.State();
    s.OperandText.clear();
    s.DispFollows = false;
}

}  // namespace dravel::test
