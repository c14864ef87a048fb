// A program's names on first use, as the window reads them for Ctrl+N (the
// file opened with the window's 64 KiB file window, then every table read):
// a generated 30 MB DLL with 10,000 exports, and Debian's i386 libc when it is
// installed. The counters say how many names and the bytes they hold.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "exe_names.h"
#include "file_window.h"

namespace {

// The .text section is 30 MiB (31,457,280 bytes), sits at file offset kHeadersSize and address
// kCodeAddress, and the export and import sections follow it in both the file and the address
// space.
constexpr std::uint32_t kExports = 10000;
constexpr std::uint32_t kImports = 64;
constexpr std::uint32_t kCodeSize = 30u << 20;
constexpr std::uint32_t kHeadersSize = 0x400;
constexpr std::uint32_t kCodeAddress = 0x1000;

// Writes the size low bytes of value little-endian at at, growing bytes first. For example, Put(v,
// 16, 1) leaves 01 00 00 00 at 16..19.
void Put(std::vector<char>& bytes, std::size_t at, std::uint32_t value, int size = 4) {
    if (bytes.size() < at + static_cast<std::size_t>(size)) bytes.resize(at + static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Writes text and a terminating zero, returning the offset just past that zero so successive names
// can be chained.
std::size_t PutText(std::vector<char>& bytes, std::size_t at, const std::string& text) {
    if (bytes.size() < at + text.size() + 1) bytes.resize(at + text.size() + 1);
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    bytes[at + text.size()] = 0;
    return at + text.size() + 1;
}

// Rounds value up to a multiple of to: Align(0x1234, 0x1000) is 0x2000.
std::uint32_t Align(std::uint32_t value, std::uint32_t to) { return (value + to - 1) / to * to; }

// A 32-bit DLL as a linker lays it out: headers, .text of 30 MB, .edata with
// kExports named exports into .text, .idata with kImports imports of one DLL.
class LargeDll {
public:
    // The pid in the file name keeps concurrent runs apart. All three sections are built in memory
    // first, because the headers need their final sizes.
    LargeDll() : mPath(std::filesystem::temp_directory_path() / ("dravel_names_bench." + std::to_string(::getpid()))) {
        // The tables, each section's bytes from its own address.
        const std::uint32_t exportAddress = kCodeAddress + Align(kCodeSize, 0x1000);
        std::vector<char> exports;
        // The .edata layout is the 40-byte directory, then the function addresses at 40, the name
        // pointers at 40,040 and the ordinals at 80,040, with the name texts from 100,040.
        const std::uint32_t functions = 40, names = functions + 4 * kExports, ordinals = names + 4 * kExports;
        std::size_t text = ordinals + 2 * kExports;
        // These are the export directory fields: ordinal base at 16, function and name counts at
        // 20 and 24, and the three array addresses at 28, 32 and 36.
        Put(exports, 16, 1);  // base
        Put(exports, 20, kExports);
        Put(exports, 24, kExports);
        Put(exports, 28, exportAddress + functions);
        Put(exports, 32, exportAddress + names);
        Put(exports, 36, exportAddress + ordinals);
        for (std::uint32_t i = 0; i < kExports; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Function%05u", i);
            // Exports are spread evenly through .text, kCodeSize / kExports = 3145 bytes apart.
            Put(exports, functions + 4 * i, kCodeAddress + i * (kCodeSize / kExports));
            Put(exports, names + 4 * i, exportAddress + static_cast<std::uint32_t>(text));
            Put(exports, ordinals + 2 * i, i, 2);
            text = PutText(exports, text, name);
        }
        // .idata starts at the next 0x1000 boundary after .edata's bytes.
        const std::uint32_t importAddress = exportAddress + Align(static_cast<std::uint32_t>(exports.size()), 0x1000);
        std::vector<char> imports;
        // The one import descriptor fills 0..19, and 20..39 stays zero to end the list. The lookup
        // and slot tables each get kImports + 1 entries, so their last entry is zero: lookup = 40,
        // slots = 300, and the texts start at 560.
        const std::uint32_t lookup = 40, slots = lookup + 4 * (kImports + 1);
        std::size_t strings = slots + 4 * (kImports + 1);
        Put(imports, 0, importAddress + lookup);
        Put(imports, 12, importAddress + static_cast<std::uint32_t>(strings));
        Put(imports, 16, importAddress + slots);
        strings = PutText(imports, strings, "KERNEL32.dll");
        for (std::uint32_t i = 0; i < kImports; ++i) {
            Put(imports, lookup + 4 * i, importAddress + static_cast<std::uint32_t>(strings));
            Put(imports, slots + 4 * i, importAddress + static_cast<std::uint32_t>(strings));
            // Each lookup entry points at a two-byte hint, so the name text is written two bytes
            // further on.
            strings = PutText(imports, strings + 2, "Imported" + std::to_string(i));
        }
        // Grows the buffer with zeros past the last name text.
        Put(imports, strings + 3, 0);

        std::vector<char> headers(kHeadersSize, 0);
        // PutText leaves a zero after "PE", and the next byte was already zero, giving the
        // four-byte signature at 0x40 that the pointer at 0x3C names.
        PutText(headers, 0, "MZ");
        Put(headers, 0x3C, 0x40);
        PutText(headers, 0x40, "PE");
        Put(headers, 0x44, 0x14C, 2);
        Put(headers, 0x46, 3, 2);
        Put(headers, 0x54, 0xE0, 2);
        Put(headers, 0x56, 0x2102, 2);
        Put(headers, 0x58, 0x10B, 2);
        Put(headers, 0x58 + 28, 0x10000000);
        Put(headers, 0x58 + 60, kHeadersSize);
        Put(headers, 0x58 + 92, 16);
        Put(headers, 0x58 + 96, exportAddress);
        Put(headers, 0x58 + 100, static_cast<std::uint32_t>(exports.size()));
        Put(headers, 0x58 + 104, importAddress);
        Put(headers, 0x58 + 108, static_cast<std::uint32_t>(imports.size()));
        // 0x400 plus 30 MiB is already a multiple of 0x200, so the exports can follow .text
        // directly. The imports start at the next 0x200 boundary after them.
        const std::uint32_t exportOffset = kHeadersSize + kCodeSize;
        const std::uint32_t importOffset = exportOffset + Align(static_cast<std::uint32_t>(exports.size()), 0x200);
        struct Section {
            const char* Name;
            std::uint32_t Address, Size, Offset, Flags;
        };
        const Section sections[] = {
            {".text", kCodeAddress, kCodeSize, kHeadersSize, 0x60000020},
            {".edata", exportAddress, static_cast<std::uint32_t>(exports.size()), exportOffset, 0x40000040},
            {".idata", importAddress, static_cast<std::uint32_t>(imports.size()), importOffset, 0xC0000040},
        };
        for (std::size_t i = 0; i < 3; ++i) {
            // The section table starts at 0x138, the optional header's offset 0x58 plus its
            // declared size 0xE0, with 40 bytes per entry.
            const std::size_t at = 0x138 + 40 * i;
            PutText(headers, at, sections[i].Name);
            Put(headers, at + 8, sections[i].Size);
            Put(headers, at + 12, sections[i].Address);
            Put(headers, at + 16, Align(sections[i].Size, 0x200));
            Put(headers, at + 20, sections[i].Offset);
            Put(headers, at + 36, sections[i].Flags);
        }

        std::ofstream file(mPath, std::ios::binary);
        file.write(headers.data(), static_cast<std::streamsize>(headers.size()));
        // Each section's written length matches the raw size in its header: 0x90 bytes for .text,
        // and the tables padded with zeros to 0x200.
        const std::vector<char> code(kCodeSize, '\x90');
        file.write(code.data(), static_cast<std::streamsize>(code.size()));
        exports.resize(Align(static_cast<std::uint32_t>(exports.size()), 0x200));
        file.write(exports.data(), static_cast<std::streamsize>(exports.size()));
        imports.resize(Align(static_cast<std::uint32_t>(imports.size()), 0x200));
        file.write(imports.data(), static_cast<std::streamsize>(imports.size()));
    }
    ~LargeDll() {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    std::string Path() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

// The bytes the names hold: the vector and the texts too long for their strings' own room.
std::size_t NameBytes(const std::vector<dravel::ExeName>& names) {
    // Counts the vector's whole capacity, plus the heap buffer of each text whose capacity exceeds
    // an empty string's inline room, with one byte added for its terminator.
    std::size_t bytes = names.capacity() * sizeof(dravel::ExeName);
    for (const dravel::ExeName& name : names) {
        if (name.Text.capacity() > std::string().capacity()) bytes += name.Text.capacity() + 1;
    }
    return bytes;
}

void ReadNames(benchmark::State& bench, const std::string& path) {
    std::size_t count = 0, bytes = 0, fileSize = 0;
    // Each iteration opens the file anew, so the time covers opening and reading every table. The
    // counters keep the last iteration's values.
    for (auto _ : bench) {
        dravel::FileWindow file;
        orbelin::FileFailure failure;
        if (!file.Open(path, dravel::kPageWindowSize, failure)) {
            bench.SkipWithError((path + " cannot be read: " + failure.Reason).c_str());
            break;
        }
        const dravel::ExeNames names(file);
        count = names.All().size();
        bytes = NameBytes(names.All());
        fileSize = file.Length();
    }
    bench.counters["names"] = static_cast<double>(count);
    bench.counters["name_bytes"] = static_cast<double>(bytes);
    bench.counters["file_bytes"] = static_cast<double>(fileSize);
}

void BM_NamesOfLargeDll(benchmark::State& bench) {
    // Static, so the 30 MB file is written once however often the benchmark calls this, and
    // removed at exit.
    static const LargeDll dll;
    ReadNames(bench, dll.Path());
}
BENCHMARK(BM_NamesOfLargeDll)->Unit(benchmark::kMillisecond);

void BM_NamesOfI386Libc(benchmark::State& bench) {
    // Tries the two usual i386 libc paths and reads the first that exists.
    for (const char* path : {"/usr/lib/i386-linux-gnu/libc.so.6", "/usr/lib32/libc.so.6"}) {
        if (std::filesystem::exists(path)) return ReadNames(bench, path);
    }
    bench.SkipWithError("no i386 libc on this machine (apt-get install libc6-i386)");
}
BENCHMARK(BM_NamesOfI386Libc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
