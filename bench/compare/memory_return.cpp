// Fills a result store as a comparison of two unrelated files does (a line at
// 255 offsets in 256, random bytes), drops it, and prints the process's
// resident memory at each step, in MiB:
//   compare_memory_return LINES_MILLIONS keep|return
// "keep" only frees the store; "return" also hands the freed memory back,
// as the results window does on Back and Cancel.
#include "memory_return.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string_view>

#include "result_store.h"

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_memory_return LINES_MILLIONS keep|return\n");
        return 2;
    }
    const auto lines = static_cast<std::uint64_t>(std::strtoull(argv[1], nullptr, 10)) * 1000000;
    const bool giveBack = std::string_view(argv[2]) == "return";
    const double start = ResidentMiB();

    auto store = std::make_unique<compare::ResultStore>();
    std::mt19937_64 random(7);
    std::uint64_t bits = 0;
    for (std::uint32_t offset = 0; store->Size() < lines; ++offset) {
        if ((offset & 7) == 0) bits = random();
        const auto byte = static_cast<std::uint8_t>(bits >> ((offset & 7) * 8));
        // An equal pair, skipped, at one offset in 256.
        if (byte == 0) continue;
        store->AddLine(offset, byte);
    }
    store->Pack();
    const double filled = ResidentMiB();
    const double storeMiB = static_cast<double>(store->MemoryBytes()) / (1 << 20);

    const auto dropStart = std::chrono::steady_clock::now();
    store.reset();
    if (giveBack) orbelin::ReturnFreedMemory();
    const std::chrono::duration<double, std::milli> dropTime = std::chrono::steady_clock::now() - dropStart;
    const double after = ResidentMiB();
    std::printf(
        "%s: %llu lines, store %.0f MiB; resident: start %.0f MiB, filled %.0f MiB, after %.0f MiB; "
        "dropping took %.0f ms\n",
        giveBack ? "return" : "keep", static_cast<unsigned long long>(lines), storeMiB, start, filled, after,
        dropTime.count());
    return 0;
}
