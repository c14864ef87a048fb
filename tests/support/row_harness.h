#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "decoder.h"
#include "dravel_test_support.h"

// The row tables of the decoder tests: one case shape, listed through the
// driver or decoded by the row decoder alone.
namespace dravel::test {

// A row with texts of its own, kept after the decoder moves on.
struct Row {
    std::int64_t Offset = 0;
    std::string Bytes, Mnemonic, Operands;
    std::int64_t Length = 0;  // FetchCount + 1: how far the driver moves on
};

class RowCollector final : public RowSink {
public:
    void AddRow(ListedRow row) override {
        Rows.push_back({row.Offset(), std::string(row.Bytes()), std::string(row.Mnemonic()),
                        std::string(row.Operands()), row.Length()});
    }
    std::vector<Row> Rows;
};

// Every row the driver lists from the start of bytes to the end of the data
// or the end mark "!", which lists no row.
inline std::vector<Row> ListBytes(std::vector<std::uint8_t> bytes) {
    ReadyDecoder decoder(std::move(bytes));
    RowCollector collector;
    decoder.ListAll(0, collector);
    return std::move(collector.Rows);
}

// Rows as text: each one's RowLine, then end.
class LineCollector : public RowSink {
public:
    explicit LineCollector(char separator, char end = '\n') : mSeparator(separator), mEnd(end) {}
    void AddRow(ListedRow row) override {
        Text += RowLine(row, mSeparator);
        Text += mEnd;
    }
    std::string Text;

private:
    char mSeparator;
    char mEnd;
};

// The listing of bytes as lines of text.
inline std::string ListedLines(std::vector<std::uint8_t> bytes, char separator) {
    ReadyDecoder decoder(std::move(bytes));
    LineCollector lines(separator);
    decoder.ListAll(0, lines);
    return std::move(lines.Text);
}

// The instruction at offset as its row decoder leaves it, set up as the driver
// does and with leftovers of an earlier row in the state that the decoder must
// not show. A row ending in "!" comes back too, where the driver would stop.
inline Row DecodeRowAt(Decoder& decoder, std::int64_t offset) {
    EnterInstruction(decoder, offset);
    DecoderState& s = decoder.State();
    s.OperandText = "stale,operand";
    s.HexScratch = "7E";
    decoder.DecodeOpcode();
    EXPECT_EQ(s.CurrentPos, offset + 1) << "CurrentPos must be back at the opcode";
    return {offset, s.BytesText, s.MnemonicText, s.OperandText, s.FetchCount + 1};
}

inline Row DecodeFirstRow(std::vector<std::uint8_t> bytes) {
    ReadyDecoder decoder(std::move(bytes));
    return DecodeRowAt(decoder, 0);
}

// One case of a row table: the whole data (bytes past it are past the end)
// and the row its first instruction gives.
struct RowCase {
    std::string_view Hex;
    std::string_view Bytes, Mnemonic, Operands;
    std::int64_t Length = 0;  // 0: as many bytes as Bytes shows
    bool EndsListing = false;
};

// The instruction runs past the data: its operand text is exactly "!", so the
// driver lists no row for it and stops.
constexpr RowCase EndsListing(std::string_view hex) { return {hex, {}, {}, {}, 0, true}; }

inline std::int64_t ExpectedLength(const RowCase& c) {
    return c.Length != 0 ? c.Length : static_cast<std::int64_t>(c.Bytes.size() / 2);
}

inline void ExpectRow(const Row& got, const RowCase& c) {
    EXPECT_EQ(got.Bytes, c.Bytes) << "bytes";
    EXPECT_EQ(got.Mnemonic, c.Mnemonic) << "mnemonic";
    EXPECT_EQ(got.Operands, c.Operands) << "operands";
    EXPECT_EQ(got.Length, ExpectedLength(c)) << "length";
}

// The case as the first row the driver lists, with the next row Length on.
inline void ExpectListsRow(const RowCase& c) {
    const std::vector<Row> rows = ListBytes(Bytes(c.Hex));
    if (c.EndsListing) {
        EXPECT_TRUE(rows.empty()) << "listed " << rows.front().Mnemonic << " " << rows.front().Operands;
        return;
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().Offset, 0);
    ExpectRow(rows.front(), c);
    if (rows.size() > 1) {
        EXPECT_EQ(rows[1].Offset, ExpectedLength(c)) << "next instruction";
    }
}

// The case as the row decoder leaves the first instruction.
inline void ExpectDecodesRow(const RowCase& c) {
    const Row got = DecodeFirstRow(Bytes(c.Hex));
    if (c.EndsListing) {
        EXPECT_EQ(got.Operands, "!") << "operands";
        return;
    }
    ExpectRow(got, c);
}

}  // namespace dravel::test
