#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoder.h"
#include "dravel_test_support.h"

namespace dravel::x87test {

struct DecodedRow {
    std::string Bytes;
    std::string Mnemonic;
    std::string Operand;
    std::int64_t Length = 0;  // FetchCount + 1: how far the driver moves on
};

// Decodes the instruction at the start of file as the listing driver would,
// with leftovers of an earlier row in the state that the decoder must not show.
inline DecodedRow DecodeFirstRow(const std::vector<std::uint8_t>& file) {
    Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(file);
    test::EnterInstruction(decoder, 0);
    DecoderState& s = decoder.State();
    s.OperandText = "stale,operand";
    s.HexScratch = "7E";
    decoder.DecodeRowD();
    return {s.BytesText, s.MnemonicText, s.OperandText, s.FetchCount + 1};
}

}  // namespace dravel::x87test
