// Times one search through a whole file, for find_speed.sh:
//
//   dravel_find_bench hex FILE "8B 45 ?? 08"   the finder, hex bytes
//   dravel_find_bench text FILE "some text"    the finder, a text (windows-1252)
//   dravel_find_bench memmem FILE "8B 45 08"   the limit: reads as the finder
//                                              does and runs memmem on each read
//
// Prints the first match (or "none"), the seconds taken and the bytes per
// second over the bytes searched.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "byte_finder.h"
#include "code_page.h"
#include "file_bytes.h"
#include "hex_text.h"

namespace {

// Whole steps of the window's size, as the window takes them.
constexpr std::uint64_t kStepBytes = std::uint64_t{8} << 20;

std::optional<std::uint64_t> FindWithFinder(const std::string& path, dravel::FindPattern pattern,
                                            std::uint64_t& searched) {
    dravel::ByteFinder finder;
    orbelin::FileFailure failure;
    if (!finder.Start(path, std::move(pattern), 0, UINT64_MAX, failure)) return std::nullopt;
    while (finder.Step(kStepBytes) == dravel::FindStatus::Running) {}
    searched = finder.Position();
    if (finder.Status() != dravel::FindStatus::Found) return std::nullopt;
    return finder.Position();
}

// Reads a chunk at a time, keeping the last size - 1 bytes of each for the
// next, and runs memmem over each.
std::optional<std::uint64_t> FindWithMemmem(const std::string& path, const std::vector<std::uint8_t>& needle,
                                            std::uint64_t& searched) {
    orbelin::ReadOnlyFile file;
    orbelin::FileFailure failure;
    if (!file.Open(path, failure) || needle.empty()) return std::nullopt;
    std::vector<std::uint8_t> buffer(dravel::ByteFinder::kChunkSize + needle.size() - 1);
    std::uint64_t position = 0;
    for (;;) {
        std::size_t got = 0;
        if (!file.ReadAt(position, buffer.data(), buffer.size(), got, failure) || got < needle.size()) break;
        const void* hit = ::memmem(buffer.data(), got, needle.data(), needle.size());
        if (hit != nullptr) {
            searched = position + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - buffer.data());
            return searched;
        }
        position += got - (needle.size() - 1);
    }
    searched = file.Length();
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s hex|text|memmem FILE PATTERN\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    const std::string typed = argv[3];
    std::optional<dravel::FindPattern> pattern =
        mode == "text" ? dravel::TextPattern(typed, orbelin::CodePage("windows-1252")) : dravel::ParseHexPattern(typed);
    if (!pattern || (mode != "hex" && mode != "text" && mode != "memmem")) {
        std::fprintf(stderr, "%s: bad mode or pattern\n", argv[0]);
        return 2;
    }
    std::uint64_t searched = 0;
    const auto begin = std::chrono::steady_clock::now();
    const std::optional<std::uint64_t> match =
        mode == "memmem" ? FindWithMemmem(path, pattern->Bytes, searched) : FindWithFinder(path, *pattern, searched);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%s %.3f s %.2f GB/s\n",
                match ? orbelin::OffsetText(static_cast<std::uint32_t>(*match)).c_str() : "none", seconds,
                static_cast<double>(searched) / seconds / 1e9);
    return 0;
}
