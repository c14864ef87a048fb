#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decoder.h"

namespace dravel::test {

// "8B 45 08" -> {0x8B, 0x45, 0x08}; spaces are ignored.
inline std::vector<std::uint8_t> Bytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// A decoder over the given bytes, positioned as a row decoder finds it: the
// opcode at offset `offset`, its digits in BytesText, nothing fetched yet.
inline void StartInstruction(Decoder& decoder, std::vector<std::uint8_t> bytes, std::int64_t offset = 0) {
    decoder.FillRegisterTables();
    decoder.SetFileData(std::move(bytes));
    DecoderState& s = decoder.State();
    s.CurrentPos = offset + 1;
    s.FetchCount = 0;
    s.BytesText.clear();
    const std::uint8_t opcode = decoder.ByteAt(s.CurrentPos);
    constexpr char kDigits[] = "0123456789ABCDEF";
    s.BytesText.push_back(kDigits[opcode >> 4]);
    s.BytesText.push_back(kDigits[opcode & 15]);
    s.MnemonicText.clear();
    s.OperandText.clear();
    s.DispFollows = false;
}

}  // namespace dravel::test
