#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "code_mix.h"
#include "decoder.h"
#include "full_set.h"
#include "hex_text.h"

namespace {

// Touches every text, as a writer would, without the cost of writing.
class NullSink final : public dravel::RowSink {
public:
    void AddRow(dravel::ListedRow row) override {
        mChars += row.Bytes().size() + row.Mnemonic().size() + row.Operands().size();
        ++mRows;
    }
    std::size_t mChars = 0;
    std::int64_t mRows = 0;
};

// Pages through the code as key a does, wrapping at the end, in the period
// set or the full one.
void ListPages(benchmark::State& bench, std::int16_t visibleRows, bool full = false) {
    dravel::Decoder decoder;
    decoder.FillRegisterTables();
    decoder.SetFileData(dravel::bench::MakeCode<std::uint8_t>(1 << 20));
    dravel::FullSet fullSet(decoder);
    dravel::InstructionSet& set = full ? static_cast<dravel::InstructionSet&>(fullSet) : decoder;
    dravel::DecoderState& state = decoder.State();
    state.VisibleRows = visibleRows;
    NullSink sink;
    std::int64_t bytes = 0;
    for (auto _ : bench) {
        if (state.NextPageStart + 2000 > state.FileLength) state.NextPageStart = 0;
        const std::uint32_t start = state.NextPageStart;
        set.NextPage(sink);
        bytes += state.NextPageStart - start;
    }
    benchmark::DoNotOptimize(sink.mChars);
    bench.SetBytesProcessed(bytes);
    bench.SetItemsProcessed(sink.mRows);
}

// A full page of the byte window: rows enough that the 1000 bytes end the page.
void BM_ListPageByteWindow(benchmark::State& bench) { ListPages(bench, 32767); }
BENCHMARK(BM_ListPageByteWindow);

// A screen of rows, as the window shows.
void BM_ListPageScreen(benchmark::State& bench) { ListPages(bench, 45); }
BENCHMARK(BM_ListPageScreen);

// The same in the full set: movzx and movsx, a sixteenth of the mix, go through Zydis.
void BM_ListPageByteWindowFull(benchmark::State& bench) { ListPages(bench, 32767, true); }
BENCHMARK(BM_ListPageByteWindowFull);

void BM_ListPageScreenFull(benchmark::State& bench) { ListPages(bench, 45, true); }
BENCHMARK(BM_ListPageScreenFull);

}  // namespace

BENCHMARK_MAIN();
