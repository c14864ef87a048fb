// Follow and Back in the window, offscreen, on a 3.9 GiB file: Enter on a call
// lists from its target almost 2 GiB away, Back lists the page it left with
// its row selected again. The file is sparse, with a stretch of compiler-like
// code every 244 MiB and a call near the start of each to a stretch half the
// file away, so it costs no disk and sits in the page cache.
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "code_mix.h"
#include "hex_text.h"
#include "main_form.h"

namespace {

constexpr std::uint64_t kFileSize = std::uint64_t{3900} << 20;
constexpr std::uint64_t kStretch = std::uint64_t{1} << 20;
constexpr int kStretches = 16;
// Where each stretch's call is, and where the calls land in the stretch half the file on.
constexpr std::uint64_t kCallAt = 0x100;
constexpr std::uint64_t kLandAt = 0x8000;

std::uint64_t StretchStart(int i) { return (kFileSize / kStretches) * static_cast<std::uint64_t>(i); }
std::uint32_t CallOffset(int i) { return static_cast<std::uint32_t>(StretchStart(i) + kCallAt); }

// An install folder as the host lays it out, input.txt naming the large file.
class Install {
public:
    Install() : mRoot(std::filesystem::temp_directory_path() / ("dravel_follow_bench." + std::to_string(::getpid()))) {
        std::filesystem::create_directories(mRoot / "DRV");
        std::filesystem::copy_file(ORBELIN_LANG_DIR "/English.lng", mRoot / "English.lng");
        std::ofstream(mRoot / "language.ini", std::ios::binary) << "\"English\"\r\n";
        const std::filesystem::path target = mRoot / "large.bin";
        std::ofstream(mRoot / "DRV" / "input.txt", std::ios::binary) << "\"" << target.string() << "\"\r\n";
        std::ofstream file(target, std::ios::binary);
        std::vector<char> code = dravel::bench::MakeCode<char>(kStretch);
        for (int i = 0; i < kStretches; ++i) {
            const std::uint64_t from = CallOffset(i) + 5;
            const std::uint64_t to = StretchStart((i + kStretches / 2) % kStretches) + kLandAt;
            const auto displacement = static_cast<std::uint32_t>(to - from);
            std::vector<char> stretch = code;
            stretch[kCallAt] = '\xE8';
            for (int b = 0; b < 4; ++b) stretch[kCallAt + 1 + b] = static_cast<char>(displacement >> (8 * b));
            file.seekp(static_cast<std::streamoff>(StretchStart(i)));
            file.write(stretch.data(), static_cast<std::streamsize>(stretch.size()));
        }
        file.close();
        std::filesystem::resize_file(target, kFileSize);
    }
    ~Install() {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    QString ProgramDir() const { return QString::fromStdString((mRoot / "DRV").string()); }

private:
    std::filesystem::path mRoot;
};

// The window with its first page listed.
struct Window {
    Window() : Form(Files.ProgramDir()) {
        Form.show();
        Form.activateWindow();
        while (!Form.Decoder().State().ListingShown) QCoreApplication::processEvents();
        if (Form.Decoder().State().FileLength != kFileSize) std::abort();
        Grid = Form.findChild<QTableView*>("GR");
    }
    // The page from stretch i's call, which is its first row, selected.
    void ShowCall(int i) {
        Form.GoTo(CallOffset(i));
        if (FirstOffset() != CallOffset(i) || Grid->model()->index(0, 2).data().toString() != "call") std::abort();
        Grid->selectRow(0);
        Grid->viewport()->repaint();
    }
    std::uint32_t FirstOffset() const {
        return orbelin::ParseOffsetText(Grid->model()->index(0, 0).data().toString().toStdString()).value_or(0);
    }
    // Enter on the call, the page drawn.
    void Follow() {
        Form.Follow(0);
        Grid->viewport()->repaint();
    }
    void Back() {
        Form.Back();
        Grid->viewport()->repaint();
    }
    Install Files;
    dravel::MainForm Form;
    QTableView* Grid = nullptr;
};

// Made in main, after the application and gone before it.
Window* gWindow = nullptr;

Window& TheWindow() { return *gWindow; }

// Enter on the call: its target's page, drawn.
void BM_Follow(benchmark::State& bench) {
    Window& window = TheWindow();
    int next = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        window.ShowCall(next++ % kStretches);
        bench.ResumeTiming();
        window.Follow();
    }
    if (window.FirstOffset() % (kFileSize / kStretches) != kLandAt) std::abort();
}
BENCHMARK(BM_Follow)->Unit(benchmark::kMillisecond);

// Enter on the call and Back to its page with the call selected, each drawn.
void BM_FollowAndBack(benchmark::State& bench) {
    Window& window = TheWindow();
    int next = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        const int i = next++ % kStretches;
        window.ShowCall(i);
        bench.ResumeTiming();
        window.Follow();
        window.Back();
        bench.PauseTiming();
        if (window.FirstOffset() != CallOffset(i) || window.Grid->currentIndex().row() != 0) std::abort();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = window.Grid->model()->rowCount();
}
BENCHMARK(BM_FollowAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Window window;
    gWindow = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
