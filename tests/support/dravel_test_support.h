#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decoder.h"
#include "hex_text.h"

namespace dravel::test {

// Test tables write their bytes as hex text.
inline std::vector<std::uint8_t> Bytes(std::string_view hex) { return orbelin::HexBytes(hex); }

// "8B 45 08" -> "8B_45_08", a name a test can carry.
inline std::string HexName(std::string_view hex) {
    std::string name;
    for (const char c : hex) name.push_back(c == ' ' ? '_' : c);
    return name;
}

// A decoder as start-up leaves it: the register tables filled, which a bare
// Decoder lacks (its register names are then empty, with no error), and the
// given bytes as the file.
class ReadyDecoder : public Decoder {
public:
    explicit ReadyDecoder(std::vector<std::uint8_t> bytes = {}) {
        FillRegisterTables();
        SetFileData(std::move(bytes));
    }
};

// The state as the listing driver leaves it for a row decoder: CurrentPos on
// the opcode at offset, nothing fetched, the opcode's digits in BytesText.
// The operand text is the caller's, so a test can leave stale text there.
inline void EnterInstruction(Decoder& decoder, std::int64_t offset) {
    DecoderState& s = decoder.State();
    s.CurrentPos = offset + 1;
    s.FetchCount = 0;
    s.MnemonicText.clear();
    s.BytesText.clear();
    orbelin::AppendHexByte(s.BytesText, decoder.ByteAt(s.CurrentPos));
}

// The decoder over new bytes, positioned as a row decoder finds it, with an
// empty operand text and no displacement pending.
inline void StartInstruction(ReadyDecoder& decoder, std::vector<std::uint8_t> bytes, std::int64_t offset = 0) {
    decoder.SetFileData(std::move(bytes));
    EnterInstruction(decoder, offset);
    DecoderState& s = decoder.State();
    s.OperandText.clear();
    s.DispFollows = false;
}

// A row as one line: offset, bytes, mnemonic and operands with separator between.
inline std::string RowLine(ListedRow row, char separator) {
    std::string line = orbelin::OffsetText(row.Offset());
    for (const std::string_view text : {row.Bytes(), row.Mnemonic(), row.Operands()}) {
        line += separator;
        line += text;
    }
    return line;
}

}  // namespace dravel::test
