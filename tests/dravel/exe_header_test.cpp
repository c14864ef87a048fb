/*
 * Checks ReadExeHeader on PE and ELF images: the kind it reports, the file offsets of the entry
 * point and of the code section, that section's name, and FileOffset's mapping from a loaded
 * address to a file offset. Test files come from TinyPe and TinyElf, altered through Changed or
 * cut short through Cut, and from compiled programs in the source tree. Every truncation of those
 * files is read to show that no offset beyond the data is given, and compiled and installed
 * programs are compared with objdump's and readelf's readings.
 */
#include "exe_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exe_files.h"
#include "tool_run.h"

namespace dravel::test {
namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Wraps the bytes in a FileWindow before the header is read.
ExeHeader Read(std::vector<std::uint8_t> bytes) {
    FileWindow file;
    file.Assign(std::move(bytes));
    return ReadExeHeader(file);
}

// How to build the bytes and what the reader should find; EntryPoint and CodeSection are file
// offsets, empty when there is none.
struct HeaderCase {
    const char* Name;
    std::function<std::vector<std::uint8_t>()> File;
    ExeKind Kind;
    std::optional<std::uint32_t> EntryPoint;
    std::optional<std::uint32_t> CodeSection;
    const char* CodeSectionName;
};

// A file changed by change.
std::function<std::vector<std::uint8_t>()> Changed(std::function<std::vector<std::uint8_t>()> file,
                                                   std::function<void(std::vector<std::uint8_t>&)> change) {
    // Both functions are captured by copy, so the result outlives the arguments, and each call
    // builds fresh bytes.
    return [file, change] {
        std::vector<std::uint8_t> bytes = file();
        change(bytes);
        return bytes;
    };
}

std::function<std::vector<std::uint8_t>()> Cut(std::vector<std::uint8_t> (*file)(), std::size_t size) {
    // Keeps the first size bytes.
    return Changed(file, [size](std::vector<std::uint8_t>& bytes) { bytes.resize(size); });
}

const std::optional<std::uint32_t> kNone;
// The file offset of TinyPe's first section header; a second one follows 40 bytes later.
constexpr std::size_t kPeSection = 0x138;

// TinyPe cut into two executable sections: .init (200-20F) and .text (210-3FF),
// with its entry point at address entry (0: none).
std::function<std::vector<std::uint8_t>()> TwoSections(std::uint32_t entry) {
    return Changed(TinyPe, [entry](std::vector<std::uint8_t>& b) {
        // The section count becomes 2 and the entry address is set.
        Put(b, 0x46, 2, 2);
        Put(b, 0x68, entry, 4);
        PutText(b, kPeSection, std::string_view(".init\0\0\0", 8));
        // .init keeps the address and file offset TinyPe gives its section and shrinks to 0x10
        // bytes, 200 to 20F.
        Put(b, kPeSection + 8, 0x10, 4);
        Put(b, kPeSection + 16, 0x10, 4);
        const std::size_t second = kPeSection + 40;
        PutText(b, second, ".text");
        // The second section's 0x1F0 bytes load at 0x1010 from file offset 0x210, so they end at
        // 3FF.
        Put(b, second + 8, 0x1F0, 4);
        Put(b, second + 12, 0x1010, 4);
        Put(b, second + 16, 0x1F0, 4);
        Put(b, second + 20, 0x210, 4);
        Put(b, second + 36, 0x60000020, 4);
    });
}

// Offsets follow from addresses: in TwoSections(0x1020) the entry lies in .text, loaded at 0x1010
// from offset 0x210, so it is at 0x1020 - 0x1010 + 0x210 = 0x220. Kind None means the file is not
// taken as a program; Pe or Elf with empty values means it was recognised but too cut or damaged
// to place the code. pe_unprintable_name shows unprintable bytes as '?' and at most eight
// characters.
const HeaderCase kCases[] = {
    {"tiny_pe", TinyPe, ExeKind::Pe, 0x210, 0x200, ".text"},
    {"tiny_elf", TinyElf, ExeKind::Elf, 0x80, 0, ""},
    // static int twice(int x) { return x + x; }
    // int helper(int x) { return twice(x) + 1; }
    // int start(void) { return helper(20) + 1; }
    // built by i686-w64-mingw32-gcc -O0 -s -nostdlib -fno-asynchronous-unwind-tables -Wl,--entry=_start:
    // the entry point is not the first byte of .text.
    {"mingw", [] { return ReadWhole(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/mingw_start.exe"); }, ExeKind::Pe,
     0x420, 0x400, ".text"},
    {"plain_code", [] { return std::vector<std::uint8_t>(300, 0x90); }, ExeKind::None, kNone, kNone, ""},
    {"empty", [] { return std::vector<std::uint8_t>(); }, ExeKind::None, kNone, kNone, ""},
    // PE: damaged and cut short.
    {"mz_alone", Cut(TinyPe, 2), ExeKind::None, kNone, kNone, ""},
    {"pe_offset_past_the_end", Changed(TinyPe, [](auto& b) { Put(b, 0x3C, 0xFFFFFFF0, 4); }), ExeKind::None, kNone,
     kNone, ""},
    {"pe_64_bit_machine", Changed(TinyPe, [](auto& b) { Put(b, 0x44, 0x8664, 2); }), ExeKind::None, kNone, kNone, ""},
    {"pe_cut_in_the_optional_header", Cut(TinyPe, 0x60), ExeKind::Pe, kNone, kNone, ""},
    {"pe_cut_in_the_section_table", Cut(TinyPe, kPeSection + 20), ExeKind::Pe, kNone, kNone, ""},
    {"pe_cut_in_the_code", Cut(TinyPe, 0x205), ExeKind::Pe, kNone, 0x200, ".text"},
    {"pe_section_past_the_end", Changed(TinyPe, [](auto& b) { Put(b, kPeSection + 20, 0x7FFFFFF0, 4); }), ExeKind::Pe,
     kNone, kNone, ""},
    {"pe_entry_outside_the_sections", Changed(TinyPe, [](auto& b) { Put(b, 0x68, 0x5000, 4); }), ExeKind::Pe, kNone,
     0x200, ".text"},
    {"pe_entry_in_the_headers", Changed(TinyPe, [](auto& b) { Put(b, 0x68, 0x40, 4); }), ExeKind::Pe, 0x40, 0x200,
     ".text"},
    {"pe_no_entry", Changed(TinyPe, [](auto& b) { Put(b, 0x68, 0, 4); }), ExeKind::Pe, kNone, 0x200, ".text"},
    // Not marked executable, but it holds the entry point (and is named .text).
    {"pe_data_section_only", Changed(TinyPe, [](auto& b) { Put(b, kPeSection + 36, 0xC0000040, 4); }), ExeKind::Pe,
     0x210, 0x200, ".text"},
    {"pe_no_code_section",
     Changed(
         TinyPe,
         [](auto& b) { Put(b, kPeSection + 36, 0xC0000040, 4), Put(b, 0x68, 0, 4), PutText(b, kPeSection, ".data"); }),
     ExeKind::Pe, kNone, kNone, ""},
    {"pe_65535_sections", Changed(TinyPe, [](auto& b) { Put(b, 0x46, 0xFFFF, 2); }), ExeKind::Pe, 0x210, 0x200,
     ".text"},
    // The code section holds the entry point; else it is .text; else the first executable one.
    {"pe_entry_in_the_second_section", TwoSections(0x1020), ExeKind::Pe, 0x220, 0x210, ".text"},
    {"pe_entry_in_a_section_not_named_text", TwoSections(0x1004), ExeKind::Pe, 0x204, 0x200, ".init"},
    {"pe_no_entry_takes_text", TwoSections(0), ExeKind::Pe, kNone, 0x210, ".text"},
    {"pe_no_entry_nor_text", Changed(TwoSections(0), [](auto& b) { PutText(b, kPeSection + 40, ".code"); }),
     ExeKind::Pe, kNone, 0x200, ".init"},
    {"pe_unprintable_name", Changed(TinyPe, [](auto& b) { PutText(b, kPeSection, "\x01t\xFFxtabcd"); }), ExeKind::Pe,
     0x210, 0x200, "?t?xtabc"},
    // ELF: damaged and cut short.
    {"elf_64_bit", Changed(TinyElf, [](auto& b) { b[4] = 2; }), ExeKind::None, kNone, kNone, ""},
    {"elf_big_endian", Changed(TinyElf, [](auto& b) { b[5] = 2; }), ExeKind::None, kNone, kNone, ""},
    {"elf_other_machine", Changed(TinyElf, [](auto& b) { Put(b, 18, 0x3E, 2); }), ExeKind::None, kNone, kNone, ""},
    {"elf_cut_in_the_header", Cut(TinyElf, 40), ExeKind::None, kNone, kNone, ""},
    {"elf_cut_in_the_segments", Cut(TinyElf, 70), ExeKind::Elf, kNone, kNone, ""},
    {"elf_entry_past_the_file", Cut(TinyElf, 0x80), ExeKind::Elf, kNone, 0, ""},
    {"elf_segments_past_the_end", Changed(TinyElf, [](auto& b) { Put(b, 28, 0xFFFFFFF0, 4); }), ExeKind::Elf, kNone,
     kNone, ""},
    {"elf_65535_segments", Changed(TinyElf, [](auto& b) { Put(b, 44, 0xFFFF, 2); }), ExeKind::Elf, 0x80, 0, ""},
    {"elf_short_segment_entries", Changed(TinyElf, [](auto& b) { Put(b, 42, 8, 2); }), ExeKind::Elf, kNone, kNone, ""},
    {"elf_sections_past_the_end",
     Changed(TinyElf, [](auto& b) { Put(b, 32, 0xFFFFFF00, 4), Put(b, 48, 0xFFFF, 2), Put(b, 50, 3, 2); }),
     ExeKind::Elf, 0x80, 0, ""},
};

class ExeHeaderRead : public testing::TestWithParam<HeaderCase> {};

TEST_P(ExeHeaderRead, FindsTheCode) {
    const HeaderCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = c.File();
    // Only the "empty" case may have no bytes, so a seed file that reads as nothing cannot pass
    // unnoticed.
    ASSERT_TRUE(!bytes.empty() || std::string(c.Name) == "empty");
    const ExeHeader header = Read(bytes);
    EXPECT_EQ(header.Kind, c.Kind);
    EXPECT_EQ(header.EntryPoint, c.EntryPoint);
    EXPECT_EQ(header.CodeSection, c.CodeSection);
    EXPECT_EQ(header.CodeSectionName, c.CodeSectionName);
}

INSTANTIATE_TEST_SUITE_P(Files, ExeHeaderRead, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every cut of the hand-made and compiled files: whatever is found lies inside what is left.
TEST(ExeHeaderCut, FindsOnlyOffsetsInsideTheFile) {
    for (const auto& file :
         {TinyPe(), TinyElf(), ReadWhole(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/mingw_start.exe")}) {
        ASSERT_FALSE(file.empty());
        // Every length from 0 up to the whole file, both included.
        for (std::size_t size = 0; size <= file.size(); ++size) {
            const ExeHeader header = Read({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)});
            // value_or(0) counts an absent value as 0, and max(size, 1) lets that pass for the
            // zero-length file, where nothing can lie inside.
            EXPECT_LT(header.EntryPoint.value_or(0), std::max<std::size_t>(size, 1));
            EXPECT_LT(header.CodeSection.value_or(0), std::max<std::size_t>(size, 1));
        }
    }
}

// Address is a loaded address; Offset is what FileOffset should give for it, empty when no file
// byte is loaded there.
struct AddressCase {
    const char* Name;
    std::function<std::vector<std::uint8_t>()> File;
    std::uint32_t Address;
    std::optional<std::uint32_t> Offset;
};

// TinyPe loaded at 400000: .text at 401000 (100 bytes of its 200 raw ones), headers (200) at 400000.
std::vector<std::uint8_t> BasedPe() {
    // Sets the image base read at 0x74 to 0x400000.
    return Changed(TinyPe, [](auto& b) { Put(b, 0x74, 0x400000, 4); })();
}

// 0x4010FF lies 0xFF into .text, which starts at file offset 0x200, so it maps to 0x2FF; 0x401100
// is past the 0x100 loaded bytes. The headers map only their 0x200 bytes, and addresses are
// absolute, so 0x1000 maps nowhere. A file cut to 0x210 bytes keeps 0x20F but not 0x210. TinyElf's
// segment maps 0x08048000 to offset 0, so 0x08048080 is at 0x80, up to 0x8F.
const AddressCase kAddressCases[] = {
    {"pe_section_start", BasedPe, 0x401000, 0x200},
    {"pe_section_last_byte", BasedPe, 0x4010FF, 0x2FF},
    {"pe_past_the_virtual_size", BasedPe, 0x401100, kNone},
    {"pe_headers", BasedPe, 0x400040, 0x40},
    {"pe_past_the_headers", BasedPe, 0x400200, kNone},
    {"pe_below_the_image_base", BasedPe, 0x3FFFFF, kNone},
    {"pe_relative_address", BasedPe, 0x1000, kNone},
    {"pe_cut_in_the_section", Changed(BasedPe, [](auto& b) { b.resize(0x210); }), 0x40100F, 0x20F},
    {"pe_cut_before_the_byte", Changed(BasedPe, [](auto& b) { b.resize(0x210); }), 0x401010, kNone},
    {"pe_section_past_the_end", Changed(BasedPe, [](auto& b) { Put(b, kPeSection + 20, 0x7FFFFFF0, 4); }), 0x401000,
     kNone},
    // The section's addresses run past 4 GiB: only those below are mapped.
    {"pe_base_near_the_top", Changed(BasedPe, [](auto& b) { Put(b, 0x74, 0xFFFFF000, 4); }), 0xFFFFF040, 0x40},
    {"pe_section_past_4_gib", Changed(BasedPe, [](auto& b) { Put(b, 0x74, 0xFFFFF000, 4); }), 0x00000000, kNone},
    {"pe64_optional_header", Changed(BasedPe, [](auto& b) { Put(b, 0x58, 0x20B, 2); }), 0x401000, kNone},
    {"elf_segment", TinyElf, 0x08048080, 0x80},
    {"elf_segment_last_byte", TinyElf, 0x0804808F, 0x8F},
    {"elf_past_the_file_size", TinyElf, 0x08048090, kNone},
    {"elf_below_the_segment", TinyElf, 0x08047FFF, kNone},
    {"elf_cut", Cut(TinyElf, 0x88), 0x08048088, kNone},
    {"elf_segment_past_the_end", Changed(TinyElf, [](auto& b) { Put(b, 52 + 4, 0xFFFFFF00, 4); }), 0x08048000, kNone},
    {"plain_code", [] { return std::vector<std::uint8_t>(300, 0x90); }, 0x10, kNone},
};

class ExeHeaderAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(ExeHeaderAddress, MapsToTheFileOffset) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(Read(c.File()).FileOffset(c.Address), c.Offset);
}

INSTANTIATE_TEST_SUITE_P(Files, ExeHeaderAddress, testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The compiled programs' loaded sections, as objdump -h places them: the
// first and last byte of each maps to its file offsets.
TEST(ExeHeaderAddressPeer, SectionsAsObjdumpPlacesThem) {
    // For each compiled program, objdump's section table is the reference.
    for (const char* name : {"names_i386.elf", "names_i386_pie.elf", "names_mingw.dll"}) {
        const std::string path = std::string(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/") + name;
        const orbelin::test::ToolRun objdump =
            orbelin::test::RunTool("objdump -h " + path, testing::TempDir() + "objdump.err");
        if (objdump.Status != 0) GTEST_SKIP() << "objdump cannot read " << name << ": " << objdump.Err;
        const ExeHeader header = Read(ReadWhole(path));
        std::istringstream lines(objdump.Out);
        int checked = 0;
        for (std::string line, flags; std::getline(lines, line);) {
            unsigned index = 0, size = 0, address = 0, load = 0, at = 0;
            char section[64];
            // A section line holds the index, name, size, address, load address and file offset,
            // with the flags on the next line; only non-empty sections marked LOAD and CONTENTS
            // have bytes in the file to map.
            if (std::sscanf(line.c_str(), "%u %63s %x %x %x %x", &index, section, &size, &address, &load, &at) != 6 ||
                !std::getline(lines, flags) || flags.find("LOAD") == std::string::npos ||
                flags.find("CONTENTS") == std::string::npos || size == 0) {
                continue;
            }
            EXPECT_EQ(header.FileOffset(address), at) << name << " " << section;
            // address + size - 1 is the section's last byte, so both ends of every section are
            // checked.
            EXPECT_EQ(header.FileOffset(address + size - 1), at + size - 1) << name << " " << section;
            ++checked;
        }
        // More than three checked sections shows the parsing found the table rather than skipping
        // every line.
        EXPECT_GT(checked, 3) << name;
    }
}

// A real program from Debian's i386 packages, against readelf's reading of it.
TEST(ExeHeaderReal, DebianLibrary) {
    const char* const path = "/usr/lib32/libc.so.6";
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    if (bytes.empty()) GTEST_SKIP() << path << " is not on this machine";
    const orbelin::test::ToolRun readelf =
        orbelin::test::RunTool(std::string("readelf -hSW ") + path, testing::TempDir() + "readelf.err");
    // Under Wine the library can be read but readelf, a tool of the build system, cannot be started.
    if (readelf.Status == -1) GTEST_SKIP() << "readelf cannot be started here";
    ASSERT_EQ(readelf.Status, 0) << readelf.Err;
    unsigned entry = 0, offset = 0;
    char name[64] = {};
    bool codeFound = false;
    std::istringstream lines(readelf.Out);
    for (std::string line; std::getline(lines, line);) {
        // Tried on every line; only the file header's entry line matches, and that header comes
        // before the section lines.
        std::sscanf(line.c_str(), " Entry point address: %x", &entry);
        // The code section is the one holding the entry point (.text, not the .plt before it).
        unsigned address = 0, at = 0, size = 0;
        char section[64], type[32];
        const std::size_t close = line.find(']');
        // After the "]" of its index, a section line holds the name, type, address, offset and
        // size; entry - address < size tests containment without adding address and size. NOBITS
        // sections have no bytes in the file and are passed over, and the first section holding
        // the entry wins.
        if (!codeFound && close != std::string::npos &&
            std::sscanf(line.c_str() + close + 1, "%63s %31s %x %x %x", section, type, &address, &at, &size) == 5 &&
            entry >= address && entry - address < size && std::strcmp(type, "NOBITS") != 0) {
            codeFound = true;
            offset = at;
            std::strcpy(name, section);
        }
    }
    ASSERT_TRUE(codeFound);
    ASSERT_NE(entry, 0u);
    const ExeHeader header = Read(bytes);
    EXPECT_EQ(header.Kind, ExeKind::Elf);
    // The library's segments load at the addresses of their file offsets.
    EXPECT_EQ(header.EntryPoint, entry);
    EXPECT_EQ(header.CodeSection, offset);
    EXPECT_EQ(header.CodeSectionName, name);
}

}  // namespace
}  // namespace dravel::test
