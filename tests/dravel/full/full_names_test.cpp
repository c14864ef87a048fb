#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "exe_names.h"
#include "full_set.h"
#include "hex_text.h"
#include "row_harness.h"
#include "tool_run.h"

// Names after the full set's targets and memory operands, on the compiled
// programs of exe_seeds (made by tests/dravel/exe_names/make_names.sh).
namespace dravel::test {
namespace {

std::string SeedPath(std::string_view name) {
    return std::string(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/") + std::string(name);
}

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A program listed in the full set with its names.
class NamedListing {
public:
    explicit NamedListing(std::string_view name)
        : mDecoder(ReadWhole(SeedPath(name))), mNames(mDecoder.State().FileData) {
        mFull.UseNames(&mNames);
    }

    // Every row from the start, by offset.
    std::map<std::uint32_t, Row> Rows() {
        RowCollector collector;
        mFull.ListAll(0, collector);
        std::map<std::uint32_t, Row> rows;
        for (Row& row : collector.Rows) rows.emplace(static_cast<std::uint32_t>(row.Offset), std::move(row));
        return rows;
    }
    // The rows from start, as a listing from a go-to or a name shows them.
    std::vector<Row> RowsFrom(std::uint32_t start, int count) {
        RowCollector collector;
        mDecoder.State().VisibleRows = static_cast<std::int16_t>(count);
        mFull.ListPage(start, collector);
        return std::move(collector.Rows);
    }
    const ExeNames& Names() const { return mNames; }
    ExeHeader Header() const { return ReadExeHeader(mDecoder.State().FileData); }
    FullSet& Full() { return mFull; }
    bool Loaded() const { return mDecoder.State().FileLength > 0; }

private:
    ReadyDecoder mDecoder;
    ExeNames mNames;
    FullSet mFull{mDecoder};
};

struct NamedRowCase {
    const char* File;
    std::uint32_t Offset;
    std::string_view Bytes, Mnemonic, Operands;
};

// Each checked by hand against objdump -d -M intel (which writes <name> after
// a call's target) and, for import slots, objdump -p's import tables.
const NamedRowCase kNamedRows[] = {
    // call rel32 to a PLT entry and to a function; jmp rel8 (the period's row, its trailing space gone).
    {"names_i386.elf", 0x11B3, "E898FEFFFF", "call", "00001050 <memcpy@plt>"},
    {"names_i386.elf", 0x1198, "E8E9FFFFFF", "call", "00001186 <Twice>"},
    {"names_i386.elf", 0x1184, "EB8A", "jmp", "00001110 <register_tm_clones>"},
    // A target inside a function: no name (objdump: <_init+0x1b>).
    {"names_i386.elf", 0x1017, "7402", "jz", "0000101B "},
    // The PLT jumps through a slot of .got.plt, which has no name of its own.
    {"names_i386.elf", 0x1050, "FF2508C00408", "jmp", "dword ptr [0804C008]"},
    {"names_i386_pie.elf", 0x1203, "E848FEFFFF", "call", "00001050 <memcpy@plt>"},
    {"names_i386_pie.elf", 0x11B4, "E957FFFFFF", "jmp", "00001110 <register_tm_clones>"},
    // Calls through the import address table, by name and by ordinal.
    {"names_mingw.dll", 0x443, "FF1558401C6C", "call", "dword ptr [6C1C4058] <KERNEL32.dll!CreateFileW>"},
    {"names_mingw.dll", 0x46D, "FF155C401C6C", "call", "dword ptr [6C1C405C] <KERNEL32.dll!GetTickCount>"},
    {"names_mingw.dll", 0x484, "FF2550401C6C", "jmp", "dword ptr [6C1C4050] <partner.dll!#5>"},
    // A call to the jmp above: the thunk has no name.
    {"names_mingw.dll", 0x463, "E81C000000", "call", "00000484"},
};

void PrintTo(const NamedRowCase& c, std::ostream* out) { *out << c.File << " at " << std::hex << c.Offset; }

class FullNamedRows : public testing::TestWithParam<NamedRowCase> {};

TEST_P(FullNamedRows, ShowTheNameAfterTheOperand) {
    const NamedRowCase& c = GetParam();
    NamedListing listing(c.File);
    ASSERT_TRUE(listing.Loaded()) << c.File;
    const std::vector<Row> rows = listing.RowsFrom(c.Offset, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Bytes, c.Bytes);
    EXPECT_EQ(rows[0].Mnemonic, c.Mnemonic);
    EXPECT_EQ(rows[0].Operands, c.Operands);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullNamedRows, testing::ValuesIn(kNamedRows), [](const auto& info) {
    std::string name = info.param.File;
    for (char& c : name) c = c == '.' ? '_' : c;
    return name + "_" + std::to_string(info.param.Offset);
});

std::optional<std::string> RunPeer(const std::string& command) {
    const orbelin::test::ToolRun run = orbelin::test::RunTool(command, testing::TempDir() + "peer.err");
    if (run.Status != 0) return std::nullopt;
    return run.Out;
}

// Every branch objdump -d -M intel writes with a name: the row at its offset
// ends in the same name; where objdump names a place inside a function
// (<name+0x1b>), the row shows none.
TEST(FullNamesPeer, BranchTargetsAsObjdumpNamesThem) {
    for (const char* file : {"names_i386.elf", "names_i386_pie.elf"}) {
        const std::optional<std::string> dump = RunPeer("objdump -d -M intel " + SeedPath(file));
        if (!dump) GTEST_SKIP() << "no objdump";
        NamedListing listing(file);
        const ExeHeader header = listing.Header();
        int named = 0, inside = 0;
        std::istringstream lines(*dump);
        for (std::string line; std::getline(lines, line);) {
            unsigned address = 0;
            const std::size_t open = line.rfind('<'), close = line.rfind('>');
            if (std::sscanf(line.c_str(), " %x:", &address) != 1 || open == std::string::npos ||
                close != line.size() - 1 ||
                (line.find("\tcall") == std::string::npos && line.find("\tj") == std::string::npos)) {
                continue;
            }
            const std::string name = line.substr(open + 1, close - open - 1);
            const std::optional<std::uint32_t> offset = header.FileOffset(address);
            ASSERT_TRUE(offset) << line;
            const std::vector<Row> rows = listing.RowsFrom(*offset, 1);
            ASSERT_EQ(rows.size(), 1u) << line;
            if (name.find('+') != std::string::npos) {
                EXPECT_EQ(rows[0].Operands.find('<'), std::string::npos) << line;
                ++inside;
            } else {
                const std::string shown = " <" + name + ">";
                const std::string& operands = rows[0].Operands;
                EXPECT_TRUE(operands.size() >= shown.size() &&
                            operands.compare(operands.size() - shown.size(), shown.size(), shown) == 0)
                    << line << "\nshown: " << operands;
                ++named;
            }
        }
        EXPECT_GE(named, 10) << file;
        EXPECT_GE(inside, 3) << file;
    }
}

// Every call and jmp through a slot of objdump -p's import tables shows the
// slot's DLL and name (or ordinal).
TEST(FullNamesPeer, ImportSlotsAsObjdumpReadsThem) {
    const std::optional<std::string> tables = RunPeer("objdump -p " + SeedPath("names_mingw.dll"));
    if (!tables) GTEST_SKIP() << "no objdump";
    std::map<std::uint32_t, std::string> slots;
    unsigned imageBase = 0, firstThunk = 0, index = 0;
    std::string library;
    std::istringstream lines(*tables);
    for (std::string line; std::getline(lines, line);) {
        unsigned columns[6];
        char member[128];
        unsigned hint = 0, entry = 0;
        if (std::sscanf(line.c_str(), "ImageBase %x", &imageBase) == 1) continue;
        if (std::sscanf(line.c_str(), " %x %x %x %x %x %x", &columns[0], &columns[1], &columns[2], &columns[3],
                        &columns[4], &columns[5]) == 6) {
            firstThunk = columns[5], index = 0;
        } else if (line.find("DLL Name: ") != std::string::npos) {
            library = line.substr(line.find("DLL Name: ") + 10);
        } else if (!library.empty() && line.size() > 1 && line[0] == '\t' &&
                   std::sscanf(line.c_str(), " %x %u %127s", &entry, &hint, member) == 3) {
            const std::string text = std::string(member) == "<none>" ? "#" + std::to_string(hint) : member;
            slots[imageBase + firstThunk + 4 * index++] = library + "!" + text;
        }
    }
    ASSERT_EQ(slots.size(), 3u) << *tables;
    NamedListing listing("names_mingw.dll");
    int checked = 0;
    for (const auto& [offset, row] : listing.Rows()) {
        unsigned address = 0;
        char close = 0;
        if ((row.Mnemonic != "call" && row.Mnemonic != "jmp") ||
            std::sscanf(row.Operands.c_str(), "dword ptr [%8x%c", &address, &close) != 2 || close != ']' ||
            slots.count(address) == 0) {
            continue;
        }
        EXPECT_EQ(row.Operands.substr(row.Operands.find(']') + 1), " <" + slots[address] + ">");
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// Enter's target on full-set rows: relative branches with the prefixes the
// full set shows, the slot a call or jmp goes through, and a data operand only
// at a name.
TEST(FullNamesFollow, TargetsOfRows) {
    NamedListing dll("names_mingw.dll");
    ASSERT_TRUE(dll.Loaded());
    const auto target = [&](std::uint32_t offset, std::vector<std::uint8_t> bytes) {
        return dll.Full().FollowTarget(offset, bytes);
    };
    const std::optional<std::uint32_t> none;
    // call dword ptr [6C1C4058]: the slot of KERNEL32.dll!CreateFileW, at file offset A58.
    EXPECT_EQ(target(0x443, {0xFF, 0x15, 0x58, 0x40, 0x1C, 0x6C}), 0xA58u);
    EXPECT_EQ(dll.Names().At(0xA58)->Text, "KERNEL32.dll!CreateFileW");
    // jmp dword ptr [slot] and a far jmp to an address of .text.
    EXPECT_EQ(target(0x484, {0xFF, 0x25, 0x50, 0x40, 0x1C, 0x6C}), 0xA50u);
    EXPECT_EQ(target(0x10, {0xEA, 0x43, 0x10, 0x1C, 0x6C, 0x00, 0x00}), 0x443u);
    // mov esi,dword ptr [slot]: at a name; mov eax,[an address of .rdata with none]: nothing.
    EXPECT_EQ(target(0x10, {0x8B, 0x35, 0x58, 0x40, 0x1C, 0x6C}), 0xA58u);
    EXPECT_EQ(target(0x10, {0xA1, 0x00, 0x20, 0x1C, 0x6C}), none);
    // call through an address outside the image, and through a register.
    EXPECT_EQ(target(0x10, {0xFF, 0x15, 0x00, 0x00, 0x00, 0x10}), none);
    EXPECT_EQ(target(0x10, {0xFF, 0xD6}), none);
    // Relative: rel32, 66 (16 bits, cut to 16), a segment prefix on jz, bnd, and past the end.
    EXPECT_EQ(target(0x463, {0xE8, 0x1C, 0x00, 0x00, 0x00}), 0x484u);
    EXPECT_EQ(target(0x400, {0x66, 0xE8, 0x10, 0x00}), 0x414u);
    EXPECT_EQ(target(0x400, {0x64, 0x74, 0x10}), 0x413u);
    EXPECT_EQ(target(0x400, {0xF2, 0xE9, 0x10, 0x00, 0x00, 0x00}), 0x416u);
    EXPECT_EQ(target(0x400, {0xE9, 0x00, 0x00, 0x10, 0x00}), none);
    // Not one whole instruction.
    EXPECT_EQ(target(0x443, {0xFF, 0x15, 0x58, 0x40, 0x1C}), none);
}

// Every cut of the DLL, its tables and code cut short: the rows name only
// names of what is left, and Enter from each goes inside it.
TEST(FullNamesCut, NamesOnlyWhatIsLeft) {
    const std::vector<std::uint8_t> whole = ReadWhole(SeedPath("names_mingw.dll"));
    ASSERT_FALSE(whole.empty());
    int named = 0;
    for (std::size_t size = 0; size <= whole.size(); size += 7) {
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        ReadyDecoder decoder(bytes);
        const ExeNames names(decoder.State().FileData);
        FullSet full(decoder);
        full.UseNames(&names);
        RowCollector collector;
        full.ListAll(0x400, collector);
        for (const Row& row : collector.Rows) {
            const std::size_t open = row.Operands.find(" <");
            if (open != std::string::npos) {
                const std::string text = row.Operands.substr(open + 2, row.Operands.size() - open - 3);
                EXPECT_NE(names.Find(text), nullptr) << size << ": " << row.Operands;
                ++named;
            }
            const std::vector<std::uint8_t> rowBytes = orbelin::HexBytes(row.Bytes);
            EXPECT_LT(full.FollowTarget(static_cast<std::uint32_t>(row.Offset), rowBytes).value_or(0),
                      std::max<std::size_t>(size, 1));
        }
    }
    EXPECT_GT(named, 0);
}

// A file that is no program: no names, no row changed.
TEST(FullNamesPlain, BytesWithoutHeadersListAsBefore) {
    const std::vector<std::uint8_t> bytes = {0xE8, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x15,
                                             0x00, 0x00, 0x00, 0x00, 0x74, 0xF3};
    ReadyDecoder decoder(bytes);
    ExeNames names(decoder.State().FileData);
    FullSet named(decoder);
    named.UseNames(&names);
    RowCollector withNames;
    named.ListAll(0, withNames);
    ReadyDecoder plainDecoder(bytes);
    FullSet plain(plainDecoder);
    RowCollector without;
    plain.ListAll(0, without);
    ASSERT_EQ(withNames.Rows.size(), without.Rows.size());
    for (std::size_t i = 0; i < without.Rows.size(); ++i) {
        EXPECT_EQ(withNames.Rows[i].Operands, without.Rows[i].Operands);
    }
    EXPECT_TRUE(names.All().empty());
}

}  // namespace
}  // namespace dravel::test
