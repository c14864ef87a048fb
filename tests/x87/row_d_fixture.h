#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoder.h"
#include "hex.h"

namespace dravel::x87test {

// "D8 C3" -> {0xD8, 0xC3}
inline std::vector<std::uint8_t> ParseHexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) continue;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        ++i;
    }
    return bytes;
}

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
    DecoderState& s = decoder.State();
    s.CurrentPos = 1;
    s.FetchCount = 0;
    s.MnemonicText.clear();
    s.OperandText = "stale,operand";
    s.HexScratch = "7E";
    s.BytesText.clear();
    AppendHexByte(s.BytesText, decoder.ByteAt(1));
    decoder.DecodeRowD();
    return {s.BytesText, s.MnemonicText, s.OperandText, s.FetchCount + 1};
}

}  // namespace dravel::x87test
