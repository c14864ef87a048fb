/*
 * A fuzz entry point that runs arbitrary bytes through the paging calls and ListAll, aborting when
 * a row fails the sink's checks. The first data byte is read as signed and becomes the visible row
 * count, so zero and negative page sizes are reached too. NewPage clears the order check before
 * every listing call, since each call may begin again at a lower offset.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoder.h"
#include "hex_text.h"

namespace {

// Rows must come in file order, inside the data, with the opcode's digits first.
class CheckingSink : public dravel::RowSink {
public:
    explicit CheckingSink(const dravel::Decoder& decoder) : mDecoder(decoder) {}

    void AddRow(const dravel::DecoderState& state) override {
        // Offsets must rise strictly within one listing call and stay below FileLength.
        const std::int64_t offset = state.CurrentPos - 1;
        if (offset <= mLastOffset || offset >= static_cast<std::int64_t>(state.FileLength)) std::abort();
        // BytesText has two hex digits per byte, and at least one byte.
        if (state.MnemonicText.empty() || state.BytesText.size() < 2 || state.BytesText.size() % 2 != 0) std::abort();
        const std::uint8_t opcode = mDecoder.ByteAt(state.CurrentPos);
        char digits[2];
        orbelin::WriteHexByte(digits, opcode);
        // The row's first two digits must be those of the byte ByteAt gives at CurrentPos.
        if (state.BytesText[0] != digits[0] || state.BytesText[1] != digits[1]) std::abort();
        mLastOffset = offset;
    }

    void NewPage() { mLastOffset = -1; }

private:
    const dravel::Decoder& mDecoder;
    std::int64_t mLastOffset = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dravel::Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(std::vector<std::uint8_t>(data, data + size));
    CheckingSink sink(decoder);

    // The window's sequence with a page size taken from the data: start-up page, then key a.
    dravel::DecoderState& state = decoder.State();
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
    return 0;
}
