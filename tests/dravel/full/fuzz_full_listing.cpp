#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <Zydis/Zydis.h>

#include "exe_names.h"
#include "full_set.h"

namespace dravel::test {
namespace {

// Every row starts where the one before it ended, lies inside the data and is
// as long as Zydis decodes the bytes there; a "[Reserved]" row is one byte
// Zydis does not decode. Where Enter would go from a row lies inside the data.
class CheckingSink : public RowSink {
public:
    CheckingSink(const std::uint8_t* data, std::size_t size, FullSet& full) : mData(data), mSize(size), mFull(full) {
        ZydisDecoderInit(&mZydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
    }

    void AddRow(ListedRow row) override {
        const std::size_t offset = row.Offset();
        if (mNext >= 0 && offset != static_cast<std::size_t>(mNext)) std::abort();
        if (offset >= mSize || row.Length() == 0 || offset + row.Length() > mSize) std::abort();
        if (row.Bytes().size() != 2 * row.Length()) std::abort();
        ZydisDecodedInstruction instruction;
        const std::size_t available = std::min<std::size_t>(mSize - offset, FullSet::kMaxLength);
        const ZyanStatus status =
            ZydisDecoderDecodeInstruction(&mZydis, nullptr, mData + offset, available, &instruction);
        if (row.Mnemonic() == "[Reserved]") {
            if (ZYAN_SUCCESS(status) || status == ZYDIS_STATUS_NO_MORE_DATA || row.Length() != 1) std::abort();
        } else if (!ZYAN_SUCCESS(status) || instruction.length != row.Length()) {
            std::abort();
        }
        mNext = static_cast<std::int64_t>(offset + row.Length());
        // From the row's own bytes, as the window reads them back.
        const std::vector<std::uint8_t> bytes(mData + offset, mData + offset + row.Length());
        if (mFull.FollowTarget(static_cast<std::uint32_t>(offset), bytes).value_or(0) >=
            std::max<std::size_t>(mSize, 1))
            std::abort();
    }

    void NewPage() { mNext = -1; }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    ZydisDecoder mZydis;
    FullSet& mFull;
    std::int64_t mNext = -1;
};

void CheckListing(const std::uint8_t* data, std::size_t size) {
    Decoder period;
    period.FillRegisterTables();
    period.SetFileData(std::vector<std::uint8_t>(data, data + size));
    // Bytes that make a PE or ELF header bring their names, and their tables, into the rows.
    const ExeNames names(period.State().FileData);
    FullSet full(period);
    full.UseNames(&names);
    CheckingSink sink(data, size, full);

    // The window's sequence with a page size taken from the data: first page, key a, a trial page.
    DecoderState& state = full.State();
    state.VisibleRows = static_cast<std::int16_t>(size > 0 ? static_cast<std::int8_t>(data[0]) : 0);
    full.FirstPage(sink);
    for (int page = 0; page < 4; ++page) {
        sink.NewPage();
        full.NextPage(sink);
    }
    const TrialPage trial = full.TryPage(size / 2, 3);
    if (!trial.RanIntoEnd && (trial.Next <= size / 2 || trial.Next > size)) std::abort();

    sink.NewPage();
    full.ListAll(0, sink);
}

}  // namespace
}  // namespace dravel::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dravel::test::CheckListing(data, size);
    return 0;
}
