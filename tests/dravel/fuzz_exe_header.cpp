#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoder.h"
#include "exe_header.h"
#include "exe_names.h"
#include "pager.h"

namespace dravel::test {
namespace {

// Counts rows and checks they lie inside the data.
class RowCheck : public RowSink {
public:
    explicit RowCheck(std::uint32_t length) : mLength(length) {}
    void AddRow(ListedRow row) override {
        if (row.Offset() >= mLength) std::abort();
    }

private:
    std::uint32_t mLength;
};

// Headers and name tables of any shape: the places found lie inside the file. Then the pager
// goes there and pages back and to the end, as the window's keys do.
void CheckHeader(const std::uint8_t* data, std::size_t size) {
    Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(std::vector<std::uint8_t>(data, data + size));
    const ExeHeader header = ReadExeHeader(decoder.State().FileData);
    if (header.Kind == ExeKind::None && (header.EntryPoint || header.CodeSection)) std::abort();
    if (header.EntryPoint && *header.EntryPoint >= size) std::abort();
    if (header.CodeSection && *header.CodeSection >= size) std::abort();
    // The image's ranges lie inside the file, and so does every address they map
    // (through the first range that holds it: ranges of a damaged file overlap).
    for (const ImageRange& range : header.Image) {
        if (range.Size == 0 || range.Offset >= size || range.Size > size - range.Offset) std::abort();
        for (const std::uint32_t address : {range.Address, range.Address + range.Size - 1}) {
            if (header.FileOffset(address).value_or(size) >= size) std::abort();
        }
    }
    for (std::size_t at = 0; at + 4 <= size && at < 64; at += 4) {
        const std::uint32_t address = data[at] | (std::uint32_t{data[at + 1]} << 8) |
                                      (std::uint32_t{data[at + 2]} << 16) | (std::uint32_t{data[at + 3]} << 24);
        if (header.FileOffset(address).value_or(0) >= std::max<std::size_t>(size, 1)) std::abort();
    }
    // Names of any tables: places inside the file only, each named.
    for (const ExeName& name : ReadExeNames(decoder.State().FileData)) {
        if (name.Offset >= size || name.Text.empty()) std::abort();
    }

    decoder.State().VisibleRows = static_cast<std::int16_t>(size > 0 ? data[size - 1] % 64 : 0);
    Pager pager(decoder);
    RowCheck sink(decoder.State().FileLength);
    pager.StartPage(sink);
    for (const std::optional<std::uint32_t> place : {header.EntryPoint, header.CodeSection}) {
        if (!place) continue;
        pager.GoTo(*place, sink);
        pager.PreviousPage(sink);
        if (pager.ShownStart() >= *place && *place > 0) std::abort();
        pager.NextPage(sink);
    }
    pager.LastPage(sink);
    pager.PreviousPage(sink);
}

}  // namespace
}  // namespace dravel::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dravel::test::CheckHeader(data, size);
    return 0;
}
