#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "byte_scan.h"
#include "code_page.h"
#include "compare_run.h"
#include "offset_range.h"
#include "result_line.h"
#include "result_store.h"

namespace fs = std::filesystem;
namespace compare::bench {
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

constexpr std::size_t kFileSize = std::size_t{64} << 20;

// Two 64 MiB files (page cache) in a fresh folder: random bytes, and a copy
// that differs at one offset in every step bytes (0: identical), or, with
// unrelated, other random bytes.
class FilePair {
public:
    FilePair(std::size_t step, bool unrelated) {
        std::string pattern = (fs::temp_directory_path() / "compare-bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw fs::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
        mDir = pattern;
        const auto base = RandomBytes(kFileSize, 2);
        auto other = unrelated ? RandomBytes(kFileSize, 3) : base;
        if (step != 0) {
            for (std::size_t i = step / 2; i < kFileSize; i += step) other[i] ^= 0x5A;
        }
        std::ofstream(mDir / "base", std::ios::binary).write(reinterpret_cast<const char*>(base.data()), kFileSize);
        std::ofstream(mDir / "other", std::ios::binary).write(reinterpret_cast<const char*>(other.data()), kFileSize);
    }
    ~FilePair() { fs::remove_all(mDir); }

    CompareRequest Request(bool smart, bool reverse) const {
        return {(mDir / "base").string(), (mDir / "other").string(), "0", DefaultRangeEnd(kFileSize), smart, reverse};
    }

private:
    fs::path mDir;
};

// Whole runs over two files that differ at one offset in every range(0)
// bytes: 0 means identical.
void BM_CompareRun(benchmark::State& state) {
    const FilePair files(static_cast<std::size_t>(state.range(0)), false);
    const CompareRequest request = files.Request(state.range(1) != 0, false);
    for (auto _ : state) {
        NullSink sink;
        CompareRun run;
        benchmark::DoNotOptimize(CompareFiles(request, sink, run));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(BM_CompareRun)->Args({0, 0})->Args({10000, 0})->Args({100, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the results window holds for a run: bytes per result line as the
// store counts them (bytes_per_line) and as the heap grew (heap_per_line,
// allocator overhead included). range(0) as in BM_CompareRun, range(1)
// unrelated random files, range(2) a reverse run.
void BM_StoreRun(benchmark::State& state) {
    const FilePair files(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const CompareRequest request = files.Request(false, state.range(2) != 0);
    std::size_t lines = 0;
    std::size_t storeBytes = 0;
    std::size_t heapBytes = 0;
    for (auto _ : state) {
        const std::size_t heapBefore = HeapInUse();
        ResultStore store;
        CompareRun run;
        benchmark::DoNotOptimize(CompareFiles(request, store, run));
        store.Pack();
        heapBytes = HeapInUse() - heapBefore;
        lines = store.Size();
        storeBytes = store.MemoryBytes();
    }
    const auto perLine = [&](std::size_t bytes) { return lines > 0 ? static_cast<double>(bytes) / lines : 0.0; };
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes_per_line"] = perLine(storeBytes);
    state.counters["heap_per_line"] = perLine(heapBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(BM_StoreRun)
    ->ArgNames({"step", "unrelated", "reverse"})
    ->Args({0, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({100, 0, 0})
    ->Args({0, 1, 0})
    ->Args({10000, 0, 1})
    ->Args({100, 0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_StoreLines(benchmark::State& state) {
    for (auto _ : state) {
        ResultStore store;
        for (std::uint32_t i = 0; i < (1u << 20); ++i) store.AddLine(i, static_cast<std::uint8_t>(i));
        benchmark::DoNotOptimize(store.Size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_StoreLines);

// Lines looked up in random order, as a view scrolled anywhere asks for
// them: 16 M lines in runs of about 100 (range(0) = 1) or all single.
void BM_StoreLookup(benchmark::State& state) {
    const bool runs = state.range(0) != 0;
    ResultStore store;
    for (std::uint32_t i = 0; i < (1u << 24); ++i)
        store.AddLine(runs ? i + i / 100 : i * 3, static_cast<std::uint8_t>(i));
    store.Pack();
    std::mt19937_64 rng(5);
    std::vector<std::size_t> rows(4096);
    for (auto& row : rows) row = rng() % store.Size();
    for (auto _ : state) {
        for (std::size_t row : rows) {
            benchmark::DoNotOptimize(store.Offset(row));
            benchmark::DoNotOptimize(store.Byte(row));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_StoreLookup)->ArgName("runs")->Arg(1)->Arg(0);

// Going to an offset in the results (Ctrl+G), at random offsets: 2 billion
// lines in runs of 1000 offsets with a gap after each (range(0) = 1; built
// once, about 20 s), or 16 M lines of one offset each, 3 apart.
void BM_StoreGoTo(benchmark::State& state) {
    const bool runs = state.range(0) != 0;
    // Built once: the benchmark calls this again as it settles the iterations.
    static std::unique_ptr<ResultStore> built[2];
    if (!built[runs]) {
        const std::uint64_t lines = runs ? 2'000'000'000 : std::uint64_t{1} << 24;
        built[runs] = std::make_unique<ResultStore>();
        for (std::uint64_t i = 0; i < lines; ++i) {
            built[runs]->AddLine(static_cast<std::uint32_t>(runs ? i + i / 1000 : i * 3), 0x41);
        }
        built[runs]->Pack();
    }
    const ResultStore& store = *built[runs];
    const std::uint32_t last = store.Offset(store.Size() - 1);
    std::mt19937_64 rng(9);
    std::vector<std::uint32_t> offsets(4096);
    for (auto& offset : offsets) offset = static_cast<std::uint32_t>(rng() % (std::uint64_t{last} + 1));
    for (auto _ : state) {
        for (const std::uint32_t offset : offsets) benchmark::DoNotOptimize(store.FirstAtOrAfter(offset));
    }
    state.counters["lines"] = static_cast<double>(store.Size());
    state.counters["store_MB"] = static_cast<double>(store.MemoryBytes()) / 1e6;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(offsets.size()));
}
BENCHMARK(BM_StoreGoTo)->ArgName("runs")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WriteLines(benchmark::State& state) {
    const LineFormatter formatter(orbelin::CodePage("windows-1252"));
    std::vector<char> out(LineFormatter::kMaxLineSize * 4096);
    for (auto _ : state) {
        std::size_t used = 0;
        for (std::uint32_t i = 0; i < 4096; ++i)
            used += formatter.Write(out.data() + used, i * 7, static_cast<std::uint8_t>(i));
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(used);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_WriteLines);

}  // namespace
}  // namespace compare::bench

BENCHMARK_MAIN();
