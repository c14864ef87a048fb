/*
 * Checks the names that ReadExeNames finds in ELF and PE files, each an offset into the file with
 * a text. Lines turns every reading into "offset<tab>text" strings, so that whole sets can be
 * compared. On non-Windows hosts they are compared with what readelf and objdump print for the
 * same files. For damaged or cut copies of the seeds they are checked against lines that must stay
 * or go. Further tests check the ordinals of exports and imports, and that ExeNames answers Find
 * by exact text from one list read once.
 */
#include "exe_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "exe_files.h"
#include "hex_text.h"

namespace dravel::test {
namespace {

using dravel::test::PrintTo;

// The trailing slash lets seed file names be appended directly, as in kSeeds + kDll.
const std::string kSeeds = ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/";

// A file that cannot be opened yields an empty vector, as an empty file does; the peer test takes
// empty as "not on this machine" and the other tests assert against it.
std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names as dravel-list prints them: "0000:1A2F<tab>name".
std::set<std::string> Lines(const std::vector<ExeName>& names) {
    std::set<std::string> lines;
    // A set sorts the lines and keeps one copy of duplicates, which is what the set_difference
    // calls and the count checks below rely on.
    for (const ExeName& name : names) lines.insert(orbelin::OffsetText(name.Offset) + "\t" + name.Text);
    return lines;
}

// Takes the bytes by value so they can be moved into the FileWindow rather than copied again.
std::vector<ExeName> Read(std::vector<std::uint8_t> bytes) {
    FileWindow file;
    file.Assign(std::move(bytes));
    return ReadExeNames(file);
}

#ifndef _WIN32
// Returns the command's standard output one line per entry, each keeping its trailing newline (the
// import block's end test compares a line with "\n"); a line longer than 4095 characters arrives
// as several entries, and a failed popen gives no lines.
std::vector<std::string> Run(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) lines.emplace_back(line);
    ::pclose(pipe);
    return lines;
}

// What readelf and objdump name in an ELF file: defined function symbols
// (without their versions) and objdump's name@plt entries.
std::set<std::string> ElfNamesByPeers(const std::string& path) {
    // Keyed by section index, so the Ndx column of a symbol line finds the section that holds it.
    struct Section {
        unsigned Address, Offset, Size;
    };
    std::map<int, Section> sections;
    for (const std::string& line : Run("readelf -SW '" + path + "'")) {
        int index = 0;
        char name[128], type[64];
        Section s{};
        const char* close = std::strchr(line.c_str(), ']');
        // Header lines and others fail either the " [%d]" match or the five fields after the ']'
        // and are skipped.
        if (std::sscanf(line.c_str(), " [%d]", &index) == 1 && close != nullptr &&
            std::sscanf(close + 1, "%127s %63s %x %x %x", name, type, &s.Address, &s.Offset, &s.Size) == 5) {
            sections[index] = s;
        }
    }
    std::set<std::string> names;
    for (const std::string& line : Run("readelf -sW '" + path + "'")) {
        unsigned number = 0, value = 0, size = 0;
        char type[32], bind[32], visibility[32], index[32], name[1024];
        // Symbol lines with no name have only seven fields and are skipped.
        if (std::sscanf(line.c_str(), " %u: %x %u %31s %31s %31s %31s %1023s", &number, &value, &size, type, bind,
                        visibility, index, name) != 8) {
            continue;
        }
        if (std::strcmp(type, "FUNC") != 0 && std::strcmp(type, "IFUNC") != 0) continue;
        // Undefined symbols are dropped, as are those whose index, read through atoi, has no
        // parsed section.
        if (std::strcmp(index, "UND") == 0 || sections.count(std::atoi(index)) == 0) continue;
        const Section& s = sections[std::atoi(index)];
        // Keeps the text before the first '@', so a versioned "name@@VERSION" compares as "name".
        const std::string text(name, std::strcspn(name, "@"));
        // A symbol value is an address, turned into a file offset through its section: with a
        // section at address 0x2000 and offset 0x1000, a value 0x21BD gives 0x11BD, printed
        // "0000:11BD".
        names.insert(orbelin::OffsetText(s.Offset + (value - s.Address)) + "\t" + text);
    }
    // -F makes objdump print each symbol's file offset; stderr is discarded because a file may
    // lack some of these sections.
    for (const std::string& line : Run("objdump -dF -j .plt -j .plt.got -j .plt.sec '" + path + "' 2>/dev/null")) {
        unsigned address = 0, offset = 0;
        char name[1024];
        // Not the PLT's first stub, which objdump calls by the next entry ("puts@plt-0x10"), nor the
        // entries of IRELATIVE relocations, which name no symbol ("*ABS*+0x9e7f0@plt").
        if (std::sscanf(line.c_str(), "%x <%1023[^>]> (File Offset: 0x%x):", &address, name, &offset) != 3) continue;
        const std::string_view text = name;
        // Only entries ending in "@plt" count, and they keep that suffix, as kPrintf's
        // "printf@plt" does.
        if (text.size() > 4 && text.substr(text.size() - 4) == "@plt" && text.substr(0, 5) != "*ABS*") {
            names.insert(orbelin::OffsetText(offset) + "\t" + name);
        }
    }
    return names;
}

// What objdump -p names in a PE file: exports by name (or #ordinal) at their
// code, imports as DLL!name (or DLL!#ordinal) at their import address slots.
std::set<std::string> PeNamesByObjdump(const std::string& path) {
    // The field order differs from the ELF Section; sections are found by VMA range, which for PE
    // includes the image base.
    struct Section {
        unsigned Address, Size, Offset;
    };
    std::vector<Section> sections;
    // Rows read as index, name, size, VMA, LMA and file offset; the header and flag lines do not
    // give six numbers.
    for (const std::string& line : Run("objdump -h '" + path + "'")) {
        int index = 0;
        char name[64];
        unsigned size = 0, vma = 0, lma = 0, offset = 0;
        if (std::sscanf(line.c_str(), " %d %63s %x %x %x %x", &index, name, &size, &vma, &lma, &offset) == 6) {
            sections.push_back({vma, size, offset});
        }
    }
    // Set while objdump -p is read below; the lambda captures it by reference, so each call uses
    // the ImageBase line already seen, which objdump prints before the export and import tables.
    unsigned imageBase = 0;
    // Maps an RVA to the text of its file offset: with image base 0x10000000 and a section at VMA
    // 0x10001000, offset 0x400, RVA 0x1008 gives "0000:0408". An RVA in no section gives
    // "outside", which no offset text equals, so the set comparison reports it. The >= test comes
    // first so the unsigned subtraction cannot wrap.
    const auto fileOffset = [&](unsigned address) {
        for (const Section& s : sections) {
            if (address + imageBase >= s.Address && address + imageBase - s.Address < s.Size) {
                return orbelin::OffsetText(s.Offset + (address + imageBase - s.Address));
            }
        }
        return std::string("outside");
    };

    std::set<std::string> names;
    // Which table the current line of objdump -p belongs to; table headers switch it, and an
    // Imports block ends at a blank line.
    enum class Block { None, Functions, Names, Imports } block = Block::None;
    std::map<int, std::pair<unsigned, unsigned>> functions;  // index: ordinal, address
    // Indexes that got a name, so that only the others are listed by ordinal at the end.
    std::set<int> named;
    std::string library;
    // Every line with six hex columns is taken as a row of the import directory, whose last column
    // is the DLL's first thunk; the row just before a "DLL Name:" line is that DLL's, so lastThunk
    // becomes firstThunk there. slot counts that DLL's imports.
    unsigned firstThunk = 0, lastThunk = 0, slot = 0;
    for (const std::string& line : Run("objdump -p '" + path + "'")) {
        const char* text = line.c_str();
        int index = 0;
        unsigned a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        char name[1024];
        std::sscanf(text, "ImageBase %x", &imageBase);
        if (std::strstr(text, "Export Address Table --") != nullptr) block = Block::Functions;
        if (std::strstr(text, "[Ordinal/Name Pointer] Table") != nullptr) block = Block::Names;
        if (std::sscanf(text, " %x %x %x %x %x %x", &a, &b, &c, &d, &e, &f) == 6) lastThunk = f;
        if (std::sscanf(text, " DLL Name: %1023s", name) == 1) {
            // continue keeps the DLL Name line from being read as an import entry.
            block = Block::Imports, library = name, firstThunk = lastThunk, slot = 0;
            continue;
        }
        // fgets keeps the newline, so an empty line arrives as "\n"; it ends only an import block.
        if (line == "\n") block = block == Block::Imports ? Block::None : block;
        // In rows like " [   0] +base[   1] 1000", a is the ordinal and b the RVA.
        if (block == Block::Functions && std::sscanf(text, " [%d] +base[%u] %x", &index, &a, &b) == 3) {
            functions[index] = {a, b};
        } else if (block == Block::Names && std::sscanf(text, " [%d] %1023s", &index, name) == 2) {
            names.insert(fileOffset(functions[index].second) + "\t" + name);
            named.insert(index);
        } else if (block == Block::Imports && std::sscanf(text, " %x %u %1023s", &a, &b, name) == 3) {
            const std::string member = std::strcmp(name, "<none>") == 0 ? "#" + std::to_string(b) : name;
            // Each import is named at its 4-byte slot in the import address table: the second of a
            // DLL lies at firstThunk + 4, as kCreateFile at A58 and kGetTickCount at A5C.
            names.insert(fileOffset(firstThunk + 4 * slot++) + "\t" + library + "!" + member);
        }
    }
    // Exports with no name come out as "#ordinal" at their code, like the "#7" checked further
    // down.
    for (const auto& [index, function] : functions) {
        if (named.count(index) == 0) names.insert(fileOffset(function.second) + "\t#" + std::to_string(function.first));
    }
    return names;
}
#endif

struct PeerCase {
    const char* Name;
    std::string Path;
    // Chooses PeNamesByObjdump when set, ElfNamesByPeers otherwise.
    bool Pe;
    std::size_t AtLeast;  // names, so that an empty reading by the peers fails too
};

// The last case is a system library; the test skips it where the file is absent.
const PeerCase kPeerCases[] = {
    {"elf", kSeeds + "names_i386.elf", false, 15},
    {"elf_pie", kSeeds + "names_i386_pie.elf", false, 15},
    {"mingw_dll", kSeeds + "names_mingw.dll", true, 7},
    {"debian_libc", "/usr/lib32/libc.so.6", false, 2000},
};

class ExeNamesPeers : public testing::TestWithParam<PeerCase> {};

TEST_P(ExeNamesPeers, AgreeWithReadelfAndObjdump) {
#ifdef _WIN32
    GTEST_SKIP() << "readelf and objdump are the build system's";
#else
    const PeerCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = ReadWhole(c.Path);
    if (bytes.empty()) GTEST_SKIP() << c.Path << " is not on this machine";
    // The peers read the file by path, while ReadExeNames gets the bytes read beforehand.
    const std::set<std::string> expected = c.Pe ? PeNamesByObjdump(c.Path) : ElfNamesByPeers(c.Path);
    EXPECT_GE(expected.size(), c.AtLeast);
    const std::set<std::string> found = Lines(Read(bytes));
    std::vector<std::string> missing, extra;
    // Both sets iterate sorted, as set_difference needs: missing holds lines the peers print that
    // were not found, extra the reverse.
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    // Comparing with empty vectors makes a failure print the lines that differ.
    EXPECT_EQ(missing, std::vector<std::string>());
    EXPECT_EQ(extra, std::vector<std::string>());
#endif
}

INSTANTIATE_TEST_SUITE_P(Files, ExeNamesPeers, testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Damaged tables give fewer names, only names of places inside the file, and
// keep the names that the damage does not touch.
struct DamageCase {
    const char* Name;
    const char* File;
    // Applied to the seed's bytes before they are read.
    std::function<void(std::vector<std::uint8_t>&)> Change;
    // Lines that must appear exactly once after the change; Lost lines must not appear at all.
    std::vector<std::string> Kept;
    std::vector<std::string> Lost;
};

// names_mingw.dll: the export directory at 800 (its address table at 828, name
// pointers at 844, name ordinals at 850), import descriptors at A00 (partner.dll)
// and A14 (KERNEL32.dll), the zero one at A28, KERNEL32's lookup table at A44.
constexpr const char* kDll = "names_mingw.dll";
// names_i386_pie.elf: section headers at 366C, 40 bytes each; .rel.plt is
// section 10, .symtab 27, its names .strtab 28.
constexpr const char* kElf = "names_i386_pie.elf";
constexpr std::size_t kElfSection = 0x366C;
// 0x366C + 400 = 0x37FC; the case writing at kRelPlt + 24 changes .rel.plt's sh_link, the index of
// the symbol table its entries refer to.
constexpr std::size_t kRelPlt = kElfSection + 40 * 10;
// 0x366C + 1080 = 0x3AA4. In a 32-bit ELF section header, +16 is sh_offset, +20 sh_size and +24
// sh_link, the fields the cases overwrite. Offset 32 of the file header is e_shoff.
constexpr std::size_t kSymtab = kElfSection + 40 * 27;

// Expected lines in Lines' format: the first five from kDll, kTwice and kPrintf from kElf.
const char* const kAdd = "0000:0400\tAdd";
const char* const kCallPartner = "0000:0458\tCallPartner";
const char* const kPartner = "0000:0A50\tpartner.dll!#5";
const char* const kCreateFile = "0000:0A58\tKERNEL32.dll!CreateFileW";
const char* const kGetTickCount = "0000:0A5C\tKERNEL32.dll!GetTickCount";
const char* const kTwice = "0000:11BD\tTwice";
const char* const kPrintf = "0000:1040\tprintf@plt";

// Returns a change that writes value into size bytes at offset through Put. The PE offsets in
// kDamageCases fall on header fields: the export directory at 800 has its function count at 814,
// name count at 818 and address-table pointer at 81C. An import descriptor holds its lookup table
// at +0, its name at +0xC and its first thunk at +0x10, so A0C is partner.dll's name, and A14 and
// A24 are KERNEL32's lookup table and slots.
std::function<void(std::vector<std::uint8_t>&)> Set(std::size_t offset, std::uint32_t value, int size = 4) {
    return [=](std::vector<std::uint8_t>& b) { Put(b, offset, value, size); };
}

// Truncates the bytes to size, which can leave tables partly past the new end.
std::function<void(std::vector<std::uint8_t>&)> Cut(std::size_t size) {
    return [=](std::vector<std::uint8_t>& b) { b.resize(size); };
}

// clang-format off
const DamageCase kDamageCases[] = {
    {"export_count_huge", kDll, Set(0x814, 0xFFFFFFFF), {kAdd, kCallPartner, kCreateFile}, {}},
    {"export_addresses_outside_the_file", kDll, Set(0x81C, 0xFFFFFF00), {kCreateFile}, {kAdd, "0000:0400\t#1"}},
    {"export_name_outside_the_file", kDll, Set(0x844, 0xFFFFFF00), {"0000:0400\t#1", kCallPartner}, {kAdd}},
    {"export_name_count_huge", kDll, Set(0x818, 0xFFFFFFFF), {kAdd, kCallPartner}, {}},
    {"export_ordinal_past_the_table", kDll, Set(0x850, 0xFFFF, 2), {"0000:0400\t#1", kCallPartner}, {kAdd}},
    {"export_forwarded", kDll, Set(0x828, 0x3040), {kCallPartner}, {kAdd, "0000:0400\t#1"}},
    {"cut_in_the_export_addresses", kDll, Cut(0x830), {"0000:0400\t#1", "0000:0409\t#2"}, {kAdd, kPartner}},
    // The names of the imports and their libraries lie from A64 on.
    {"cut_in_the_import_names", kDll, Cut(0xA70), {kAdd, kCallPartner},
     {kPartner, kCreateFile, "0000:0A58\tKERNEL32.dll!CreateFile"}},
    {"import_library_name_outside_the_file", kDll, Set(0xA0C, 0xFFFFFF00), {kCreateFile}, {kPartner}},
    {"import_lookup_table_outside_the_file", kDll, Set(0xA14, 0xFFFFFF00), {kPartner}, {kCreateFile, kGetTickCount}},
    {"import_name_outside_the_file", kDll, Set(0xA44, 0x7FFFFF00), {kGetTickCount}, {kCreateFile}},
    {"import_slots_outside_the_file", kDll, Set(0xA24, 0xFFFFFF00), {kPartner}, {kCreateFile}},
    // KERNEL32's lookup table is the descriptor table itself.
    {"import_lookup_table_loops_back", kDll, Set(0xA14, 0x4000), {kPartner}, {kCreateFile}},
    // No zero descriptor: the walk runs on through the rest of .idata.
    {"import_descriptors_without_end", kDll,
     [](auto& b) { std::copy(b.begin() + 0xA14, b.begin() + 0xA28, b.begin() + 0xA28); },
     {kPartner, kCreateFile}, {}},
    {"elf_sections_outside_the_file", kElf, Set(32, 0xFFFFFF00), {}, {kTwice, kPrintf}},
    {"elf_symbols_outside_the_file", kElf, Set(kSymtab + 16, 0xFFFFFF00), {kPrintf}, {kTwice}},
    {"elf_symbols_size_huge", kElf, Set(kSymtab + 20, 0xFFFFFFF0), {kTwice, kPrintf}, {}},
    {"elf_symbols_name_their_own_table", kElf, Set(kSymtab + 24, 27), {kPrintf}, {kTwice}},
    {"elf_plt_symbols_outside_the_sections", kElf, Set(kRelPlt + 24, 0xFFFF), {kTwice}, {kPrintf}},
    {"elf_symbol_names_outside_the_file", kElf, Set(kElfSection + 40 * 28 + 16, 0xFFFFFF00), {kPrintf}, {kTwice}},
};
// clang-format on

class ExeNamesDamaged : public testing::TestWithParam<DamageCase> {};

// Each damage case's seed must exist, unlike the peer cases.
TEST_P(ExeNamesDamaged, KeepWhatIsSound) {
    const DamageCase& c = GetParam();
    std::vector<std::uint8_t> bytes = ReadWhole(kSeeds + c.File);
    ASSERT_FALSE(bytes.empty());
    c.Change(bytes);
    const std::vector<ExeName> names = Read(bytes);
    // Whatever the damage, every offset must lie inside the changed bytes.
    for (const ExeName& name : names) EXPECT_LT(name.Offset, bytes.size()) << name.Text;
    const std::set<std::string> lines = Lines(names);
    for (const std::string& kept : c.Kept) EXPECT_EQ(lines.count(kept), 1u) << kept;
    for (const std::string& lost : c.Lost) EXPECT_EQ(lines.count(lost), 0u) << lost;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExeNamesDamaged, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Cuts of the compiled files: only places inside what is left, and no name
// that the whole file does not have (but #ordinal for an export whose name is
// cut off).
TEST(ExeNamesCut, NamesOnlyWhatIsLeft) {
    // Reads every prefix of both seeds in steps of 7 bytes, from the empty one up.
    for (const char* file : {kDll, kElf}) {
        const std::vector<std::uint8_t> whole = ReadWhole(kSeeds + file);
        ASSERT_FALSE(whole.empty());
        const std::set<std::string> all = Lines(Read(whole));
        for (std::size_t size = 0; size < whole.size(); size += 7) {
            for (const ExeName& name : Read({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)})) {
                // ASSERT stops at the first bad cut rather than reporting every later one.
                ASSERT_LT(name.Offset, size) << file << " cut at " << size;
                const bool known = all.count(orbelin::OffsetText(name.Offset) + "\t" + name.Text) == 1;
                // A name that the whole file lacks at that offset is allowed only as an
                // "#ordinal".
                ASSERT_TRUE(known || name.Text[0] == '#') << name.Text;
            }
        }
    }
}

// Exports carry their ordinals; imports by ordinal too.
TEST(ExeNamesOrdinals, OfExportsAndImports) {
    const std::vector<ExeName> names = Read(ReadWhole(kSeeds + kDll));
    // Keyed by text; byText[...] on a text never found inserts a default pair, which fails the
    // comparison.
    std::map<std::string, std::pair<NameKind, std::optional<std::uint32_t>>> byText;
    for (const ExeName& name : names) byText[name.Text] = {name.Kind, name.Ordinal};
    using Expected = std::pair<NameKind, std::optional<std::uint32_t>>;
    EXPECT_EQ(byText["Add"], Expected(NameKind::Export, 1));
    EXPECT_EQ(byText["CallPartner"], Expected(NameKind::Export, 3));
    // An export with no name, listed by its ordinal.
    EXPECT_EQ(byText["#7"], Expected(NameKind::Export, 7));
    EXPECT_EQ(byText["partner.dll!#5"], Expected(NameKind::Import, 5));
    // An import by name carries no ordinal.
    EXPECT_EQ(byText["KERNEL32.dll!CreateFileW"], Expected(NameKind::Import, std::nullopt));
}

// Read once, on first need.
TEST(ExeNamesLazy, FindsByExactText) {
    FileWindow file;
    file.Assign(ReadWhole(kSeeds + kElf));
    const ExeNames names(file);
    ASSERT_NE(names.Find("main"), nullptr);
    EXPECT_EQ(names.Find("main")->Offset, 0x120Du);
    // Find matches the whole text, not a prefix.
    EXPECT_EQ(names.Find("mai"), nullptr);
    EXPECT_EQ(names.Find("memcpy@plt")->Offset, 0x1050u);
    // Both calls return the same list object, so the names are held once.
    EXPECT_EQ(&names.All(), &names.All());
}

}  // namespace
}  // namespace dravel::test
