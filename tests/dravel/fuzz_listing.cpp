#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "branch_target.h"
#include "decoder.h"
#include "hex_text.h"

namespace dravel::test {
namespace {

// Rows must come in file order, inside the data, with the opcode's digits first.
class CheckingSink : public RowSink {
public:
    explicit CheckingSink(const Decoder& decoder) : mDecoder(decoder) {}

    void AddRow(ListedRow row) override {
        const std::int64_t offset = row.Offset();
        const std::string_view bytes = row.Bytes();
        if (offset <= mLastOffset || offset >= static_cast<std::int64_t>(mDecoder.State().FileLength)) std::abort();
        if (row.Mnemonic().empty() || bytes.size() < 2 || bytes.size() % 2 != 0) std::abort();
        const std::uint8_t opcode = mDecoder.ByteAt(offset + 1);
        char digits[2];
        orbelin::WriteHexByte(digits, opcode);
        if (bytes[0] != digits[0] || bytes[1] != digits[1]) std::abort();
        // What Enter on the row would go to: inside the data, or nothing.
        const std::uint32_t length = mDecoder.State().FileLength;
        const auto target = BranchTarget(row.Offset(), orbelin::HexBytes(bytes), length);
        if (target && *target >= length) std::abort();
        mLastOffset = offset;
    }

    void NewPage() { mLastOffset = -1; }

private:
    const Decoder& mDecoder;
    std::int64_t mLastOffset = -1;
};

void CheckListing(const std::uint8_t* data, std::size_t size) {
    Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(std::vector<std::uint8_t>(data, data + size));
    CheckingSink sink(decoder);

    // The window's sequence with a page size taken from the data: start-up page, then key a.
    DecoderState& state = decoder.State();
    state.VisibleRows = static_cast<std::int16_t>(size > 0 ? static_cast<std::int8_t>(data[0]) : 0);
    decoder.ListPage(0, sink);
    for (int page = 0; page < 4; ++page) {
        sink.NewPage();
        decoder.NextPage(sink);
    }
    sink.NewPage();
    decoder.FirstPage(sink);

    sink.NewPage();
    decoder.ListAll(0, sink);
}

}  // namespace
}  // namespace dravel::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dravel::test::CheckListing(data, size);
    return 0;
}
