#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "byte_scan.h"
#include "code_page.h"
#include "compare_run.h"
#include "offset_range.h"
#include "result_line.h"
#include "result_store.h"

namespace fs = std::filesystem;
using namespace orbelin;

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// The equal-stretch scan on data already in cache.
void BM_FirstDifference(benchmark::State& state) {
    const auto a = RandomBytes(1 << 20, 1);
    const auto b = a;
    for (auto _ : state) benchmark::DoNotOptimize(FirstDifference(a.data(), b.data(), a.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(a.size()));
}
BENCHMARK(BM_FirstDifference);

class NullSink final : public ResultSink {
public:
    bool AddLine(std::uint32_t offset, std::uint8_t byte) override {
        benchmark::DoNotOptimize(offset);
        benchmark::DoNotOptimize(byte);
        return true;
    }
};

// Whole runs over two 64 MiB files (page cache) that differ at one offset
// in every range(0) bytes: 0 means identical.
void BM_CompareRun(benchmark::State& state) {
    const std::size_t size = std::size_t{64} << 20;
    const auto step = static_cast<std::size_t>(state.range(0));
    const bool smart = state.range(1) != 0;
    std::string pattern = (fs::temp_directory_path() / "compare-bench.XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    auto base = RandomBytes(size, 2);
    auto other = base;
    if (step != 0) {
        for (std::size_t i = step / 2; i < size; i += step) other[i] ^= 0x5A;
    }
    std::ofstream(dir / "base", std::ios::binary).write(reinterpret_cast<const char*>(base.data()), size);
    std::ofstream(dir / "other", std::ios::binary).write(reinterpret_cast<const char*>(other.data()), size);
    const CompareRequest request{(dir / "base").string(), (dir / "other").string(), "0", DefaultRangeEnd(size), smart,
                                 false};
    for (auto _ : state) {
        NullSink sink;
        CompareRun run;
        benchmark::DoNotOptimize(CompareFiles(request, sink, run));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    fs::remove_all(dir);
}
BENCHMARK(BM_CompareRun)->Args({0, 0})->Args({10000, 0})->Args({100, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void BM_StoreLines(benchmark::State& state) {
    for (auto _ : state) {
        ResultStore store;
        for (std::uint32_t i = 0; i < (1u << 20); ++i) store.AddLine(i, static_cast<std::uint8_t>(i));
        benchmark::DoNotOptimize(store.Size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_StoreLines);

void BM_WriteLines(benchmark::State& state) {
    const LineFormatter formatter(CodePage("windows-1252"));
    std::vector<char> out(LineFormatter::kMaxLineSize * 4096);
    for (auto _ : state) {
        std::size_t used = 0;
        for (std::uint32_t i = 0; i < 4096; ++i) used += formatter.Write(out.data() + used, i * 7, static_cast<std::uint8_t>(i));
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(used);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_WriteLines);

}  // namespace

BENCHMARK_MAIN();
