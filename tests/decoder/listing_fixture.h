#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoder.h"
#include "decoder_support.h"

namespace dravel::test {

// Rows of the 90-9F decoder only, so that one probe tells whether they are built:
// nop; call far (7 bytes); xchg; nop; cdq; then a call far cut off by the end,
// whose operand is exactly "!".
inline std::vector<std::uint8_t> PagingFile() { return Bytes("90 9A 00 10 40 00 1B 00 93 90 99 9A 01 02 03"); }

// The 90-9F row decoder lands separately from this core; until it does, its
// bytes list no rows and the driver's byte window and end of data alone end pages.
inline bool NinetyRowsDecoded() {
    struct Counter : RowSink {
        int Rows = 0;
        void AddRow(ListedRow) override { ++Rows; }
    } counter;
    Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(Bytes("90"));
    decoder.ListAll(0, counter);
    return counter.Rows == 1;
}

}  // namespace dravel::test
