// The pager on a 3.9 GiB file: a go-to's page, page back where no page was
// kept (the resync), End, and the memory the page history holds however long
// the user pages. The file is sparse, with stretches of compiler-like code
// written into it, so it costs no disk and sits in the page cache.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "code_mix.h"
#include "decoder.h"
#include "file_window.h"
#include "hex_text.h"
#include "pager.h"

namespace {

constexpr std::uint64_t kFileSize = std::uint64_t{3900} << 20;
constexpr std::uint64_t kStretch = std::uint64_t{1} << 20;
constexpr int kStretches = 16;

// Where stretch i of code lies in the file.
std::uint64_t StretchStart(int i) { return (kFileSize / kStretches) * static_cast<std::uint64_t>(i); }

class LargeFile {
public:
    LargeFile() : mPath(std::filesystem::temp_directory_path() / ("dravel_pager_bench." + std::to_string(::getpid()))) {
        std::ofstream file(mPath, std::ios::binary);
        const std::vector<char> code = dravel::bench::MakeCode<char>(kStretch);
        for (int i = 0; i < kStretches; ++i) {
            file.seekp(static_cast<std::streamoff>(StretchStart(i)));
            file.write(code.data(), static_cast<std::streamsize>(code.size()));
        }
        file.close();
        std::filesystem::resize_file(mPath, kFileSize);
    }
    ~LargeFile() {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

const LargeFile& File() {
    static const LargeFile file;
    return file;
}

// Touches every text, as the grid's model would when it copies them.
class NullSink final : public dravel::RowSink {
public:
    void AddRow(dravel::ListedRow row) override {
        mChars += row.Bytes().size() + row.Mnemonic().size() + row.Operands().size();
    }
    std::size_t mChars = 0;
};

// A decoder on the file as the window has it: 64 KiB file window, a screen of rows.
struct Opened {
    Opened() : Pager(Decoder) {
        orbelin::FileFailure failure;
        if (!Decoder.OpenFile(File().Path().string(), dravel::kPageWindowSize, failure)) std::abort();
        Decoder.FillRegisterTables();
        Decoder.State().VisibleRows = 45;
    }
    dravel::Decoder Decoder;
    dravel::Pager Pager;
};

// Offsets inside the stretches of code, in a fixed random order: each lands
// in another stretch than the one before, so the file window moves.
std::vector<std::uint32_t> Targets() {
    std::mt19937 random(99);
    std::vector<std::uint32_t> targets;
    for (int i = 0; i < 4096; ++i) {
        const int stretch = i % kStretches;
        targets.push_back(static_cast<std::uint32_t>(StretchStart(stretch) + 4096 + random() % (kStretch - 8192)));
    }
    return targets;
}

void BM_GoTo(benchmark::State& bench) {
    Opened opened;
    const std::vector<std::uint32_t> targets = Targets();
    NullSink sink;
    std::size_t next = 0;
    for (auto _ : bench) {
        opened.Pager.GoTo(targets[next++ % targets.size()], sink);
    }
    benchmark::DoNotOptimize(sink.mChars);
}
BENCHMARK(BM_GoTo)->Unit(benchmark::kMicrosecond);

// Page back after a go-to: no page kept, so the pager resyncs.
void BM_PageBackResync(benchmark::State& bench) {
    Opened opened;
    const std::vector<std::uint32_t> targets = Targets();
    NullSink sink;
    std::size_t next = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        opened.Pager.GoTo(targets[next++ % targets.size()], sink);
        bench.ResumeTiming();
        opened.Pager.PreviousPage(sink);
    }
    benchmark::DoNotOptimize(sink.mChars);
}
BENCHMARK(BM_PageBackResync)->Unit(benchmark::kMicrosecond);

// A go-to and the page back together, as a user does them.
void BM_GoToThenPageBack(benchmark::State& bench) {
    Opened opened;
    const std::vector<std::uint32_t> targets = Targets();
    NullSink sink;
    std::size_t next = 0;
    for (auto _ : bench) {
        opened.Pager.GoTo(targets[next++ % targets.size()], sink);
        opened.Pager.PreviousPage(sink);
    }
    benchmark::DoNotOptimize(sink.mChars);
}
BENCHMARK(BM_GoToThenPageBack)->Unit(benchmark::kMicrosecond);

// End on the 3.9 GiB file (its last bytes are a hole: zeros).
void BM_LastPage(benchmark::State& bench) {
    Opened opened;
    NullSink sink;
    for (auto _ : bench) {
        opened.Pager.GoTo(0, sink);
        opened.Pager.LastPage(sink);
    }
    benchmark::DoNotOptimize(sink.mChars);
}
BENCHMARK(BM_LastPage)->Unit(benchmark::kMicrosecond);

// Key a a million times: the history's bytes stay at its bound.
void BM_HistoryMemory(benchmark::State& bench) {
    Opened opened;
    NullSink sink;
    std::size_t most = 0;
    for (auto _ : bench) {
        opened.Pager.FirstPage(sink);
        for (int page = 0; page < 1000000; ++page) {
            opened.Pager.NextPage(sink);
            most = std::max(most, opened.Pager.HistoryBytes());
        }
    }
    bench.counters["history_bytes"] = static_cast<double>(most);
    bench.counters["pages_kept"] = static_cast<double>(opened.Pager.HistoryPages());
    benchmark::DoNotOptimize(sink.mChars);
}
BENCHMARK(BM_HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
