#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "decoder.h"
#include "full_set.h"
#include "hex_text.h"

namespace {

// Encodings in the proportions a compiler's i386 output roughly has: moves
// through ebp/esp with 8-bit displacements, SIB forms, pushes, calls, jcc.
// clang-format off
constexpr std::array<std::string_view, 40> kMix = {
    "55", "89E5", "57", "56", "53", "83EC1C", "8B4508", "8B550C", "8B4C2414", "8B442418",
    "89442404", "890424", "E8FCFFFFFF", "85C0", "7412", "75F0", "EB08", "0F8410000000",
    "8D048500104000", "8B0C8D00104000", "8B848C10010000", "C744240800000000", "31C0", "31D2", "01D0", "29C8",
    "83C001", "83F8FF", "39C2", "0FB64508", "0FBE0C18", "8D7600", "90", "C9", "C3", "5B", "5E", "5F", "5D",
    "A100104000",
};
// clang-format on

std::vector<std::uint8_t> MakeCode(std::size_t size) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, kMix.size() - 1);
    std::vector<std::uint8_t> code;
    code.reserve(size + 16);
    while (code.size() < size) {
        const std::vector<std::uint8_t> instruction = orbelin::HexBytes(kMix[pick(random)]);
        code.insert(code.end(), instruction.begin(), instruction.end());
    }
    return code;
}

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
    decoder.SetFileData(MakeCode(1 << 20));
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
