/*
 * Runs the dravel-list program on files written for each test and checks its exit status, standard
 * output and standard error word for word. Table-driven suites cover continuous and paged
 * listings, starts past the end, starts found in headers or names, usage errors, help, a failed
 * write, unreadable paths and non-ASCII paths. Every input goes through TestPath, so its file name
 * carries the suite and test name and parallel runs do not share files. The large-file tests
 * compare the tool with the in-memory decoder through LineRecorder, which prints page ends in the
 * tool's own "=\tXXXXXXXX" form.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "dravel_test_support.h"
#include "exe_files.h"
#include "listing_fixture.h"
#include "row_harness.h"
#include "test_files.h"
#include "tool_run.h"

namespace dravel::test {
namespace {

using test::PrintTo;

using ListRun = orbelin::test::ToolRun;

// A path of this test's own, so that tests run in parallel do not share files.
std::string TestPath(std::string_view suffix) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised suites get names such as "Cases/DravelListTest", so each slash is replaced to
    // keep the result a single file name inside TempDir.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return testing::TempDir() + "dravel_list_" + name + std::string(suffix);
}

std::string WriteFile(const std::vector<std::uint8_t>& bytes) {
    const std::string path = TestPath(".bin");
    // The temporary stream is destroyed, which flushes and closes it, at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

ListRun RunList(const std::string& args) {
    // The arguments follow the tool's path after one space, so callers give options and file in
    // the order the tool should see them; the standard error file is also named per test.
    return orbelin::test::RunTool(std::string(DRAVEL_LIST_PATH) + " " + args, TestPath(".stderr"));
}

// A row is the offset as four hex digits, a colon and four more, then a tab, the instruction bytes
// in hex, a tab, the mnemonic, a tab and the operands; a row with no operands still ends in a tab.
constexpr std::string_view kRow0 = "0000:0000\t90\tnop\t\n";
// This row holds seven bytes, so the next row is at 0000:0008, which is why starts and page ends
// below jump from 1 to 8.
constexpr std::string_view kRow1 = "0000:0001\t9A001040001B00\tcall\t001B:00401000\n";
constexpr std::string_view kRow8 = "0000:0008\t93\txchg\teax,ebx\n";
constexpr std::string_view kRow9 = "0000:0009\t90\tnop\t\n";
constexpr std::string_view kRowA = "0000:000A\t99\tcdq\t\n";

// One run over PagingFile: the options, given before the path, and the whole standard output
// expected. Starts are read as hex, and the "0x" prefix and the listing form "0000:000A" are
// accepted too.
struct ListCase {
    std::string_view Name;
    std::string_view Args;  // before the file
    std::string Out;
};

// A page end is "=", a tab and the eight-digit offset where the next page starts. In TwoRowPages
// the third page holds only the last row, A, and every page end from then on names A again: a page
// that reaches the end of the data gives its own start as the next one, so further pages repeat
// it. Without --pages one page is listed, so --page-rows 3 gives rows 0, 1 and 8 and an end naming
// 9; a row count of -1 lists one row a page.
const ListCase kListCases[] = {
    {"Continuous", "",
     std::string(kRow0) + std::string(kRow1) + std::string(kRow8) + std::string(kRow9) + std::string(kRowA)},
    {"ContinuousFromStart", "--start 8", std::string(kRow8) + std::string(kRow9) + std::string(kRowA)},
    {"ContinuousFromHexStart", "--start 0x0A", std::string(kRowA)},
    {"ContinuousFromListingForm", "--start 0000:000A", std::string(kRowA)},
    {"TwoRowPages", "--page-rows 2 --pages 4",
     std::string(kRow0) + std::string(kRow1) + "=\t00000008\n" + std::string(kRow8) + std::string(kRow9) +
         "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n"},
    {"OnePageByDefault", "--page-rows 3",
     std::string(kRow0) + std::string(kRow1) + std::string(kRow8) + "=\t00000009\n"},
    {"NegativeRowsGiveOneRow", "--pages 3 --page-rows -1",
     std::string(kRow0) + "=\t00000001\n" + std::string(kRow1) + "=\t00000008\n" + std::string(kRow8) +
         "=\t00000009\n"},
    {"OptionsEnd", "--start 8 --", std::string(kRow8) + std::string(kRow9) + std::string(kRowA)},
    // The full set lists these rows as the period set does, and pages alike.
    {"FullSet", "--full",
     std::string(kRow0) + std::string(kRow1) + std::string(kRow8) + std::string(kRow9) + std::string(kRowA)},
    {"FullSetFromStart", "--start 8 --full", std::string(kRow8) + std::string(kRow9) + std::string(kRowA)},
    {"FullSetPages", "--full --page-rows 2 --pages 4",
     std::string(kRow0) + std::string(kRow1) + "=\t00000008\n" + std::string(kRow8) + std::string(kRow9) +
         "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n"},
};

class DravelListTest : public testing::TestWithParam<ListCase> {};

// Every case lists the same PagingFile; "OptionsEnd" checks that "--" ending the options before
// the path changes nothing.
TEST_P(DravelListTest, PrintsRowsAndPageEnds) {
    const ListCase& c = GetParam();
    const std::string path = WriteFile(PagingFile());
    const ListRun run = RunList(std::string(c.Args) + " " + path);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, "");
}

// Each case's Name becomes its test name, so names must be distinct and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DravelListTest, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.Name); });

TEST(DravelListWindow, PageEndsAfterTheByteWindow) {
    // 1005 one-byte rows with room for 32767 rows a page, yet the first page ends after the row at
    // 03E7 and names 03E8 next: a page stops after 1000 bytes (0 to 3E7), not after its row count.
    // The second page runs from 03E8 to the last byte, 03EC, and, having reached the end, names
    // its own start 03E8 again.
    const std::string path = WriteFile(std::vector<std::uint8_t>(1005, 0x90));
    const ListRun run = RunList("--page-rows 32767 --pages 2 " + path);
    EXPECT_EQ(run.Status, 0);
    const std::string firstEnd = "0000:03E7\t90\tnop\t\n=\t000003E8\n";
    const std::string secondPage = "0000:03EC\t90\tnop\t\n=\t000003E8\n";
    // Checked first so that the substr below cannot be asked for a position before the start of
    // the output.
    ASSERT_GT(run.Out.size(), firstEnd.size() + secondPage.size());
    EXPECT_NE(run.Out.find(firstEnd), std::string::npos);
    EXPECT_EQ(run.Out.substr(run.Out.size() - secondPage.size()), secondPage);
}

// Length is the size of a file filled with nop bytes; Status is the exit status expected.
struct PastEndCase {
    std::string_view Name;
    std::size_t Length;  // of a file of nop bytes
    std::string_view Start;
    int Status;
    std::string_view Err;  // after "dravel-list: FILE: "
};

// Starts are hex and are echoed in the listing form, so "FFFFFFFF" is reported as FFFF:FFFF. An
// 11-byte file has its last byte at 0000:000A: A lists one row and B is refused with status 3. In
// an empty file only start 0 is accepted, and it lists nothing.
const PastEndCase kPastEndCases[] = {
    {"LastByte", 11, "A", 0, ""},
    {"JustPastTheLastByte", 11, "B", 3, "--start 0000:000B is past the end of the data: the last byte is at 0000:000A"},
    {"FarPast", 11, "FFFFFFFF", 3, "--start FFFF:FFFF is past the end of the data: the last byte is at 0000:000A"},
    {"EmptyFile", 0, "1", 3, "--start 0000:0001 is past the end of the data: the file is empty"},
    {"StartOfAnEmptyFile", 0, "0", 0, ""},
};

class DravelListPastEnd : public testing::TestWithParam<PastEndCase> {};

// A start with no row after it is refused, with its own status, rather than
// listing nothing as if that were the whole listing.
TEST_P(DravelListPastEnd, RefusesAStartWithNoDataAfterIt) {
    const PastEndCase& c = GetParam();
    const std::string path = WriteFile(std::vector<std::uint8_t>(c.Length, 0x90));
    const ListRun run = RunList("--start " + std::string(c.Start) + " " + path);
    EXPECT_EQ(run.Status, c.Status);
    if (c.Status == 0) {
        // LastByte is the only case with data and status 0; it starts at the last byte and so
        // lists exactly one nop row.
        EXPECT_EQ(run.Out, c.Length == 0 ? "" : "0000:000A\t90\tnop\t\n");
        EXPECT_EQ(run.Err, "");
    } else {
        EXPECT_EQ(run.Out, "");
        // A refusal names the tool, then the file, then the reason, all on one line.
        EXPECT_EQ(run.Err, "dravel-list: " + path + ": " + std::string(c.Err) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListPastEnd, testing::ValuesIn(kPastEndCases),
                         [](const testing::TestParamInfo<PastEndCase>& info) { return std::string(info.param.Name); });

// A start taken from a program's headers or names: File builds the bytes, and FirstLine is the
// first listed row without its newline when Status is 0, else the whole reason.
struct PlaceCase {
    std::string_view Name;
    std::vector<std::uint8_t> (*File)();
    std::string_view Start;
    int Status;
    std::string_view FirstLine;  // on standard output, or the reason on standard error
};

// TinyPe with the four bytes at 0x68 set to zero, which the PeWithoutEntry case expects to leave
// "no entry point inside the file".
std::vector<std::uint8_t> PeWithoutEntry() {
    std::vector<std::uint8_t> bytes = TinyPe();
    Put(bytes, 0x68, 0, 4);
    return bytes;
}

std::vector<std::uint8_t> Committed(const char* name) {
    // Reads one of the compiled programs kept in the source tree under tests/dravel/exe_seeds.
    std::ifstream file(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> MingwDll() { return Committed("names_mingw.dll"); }
std::vector<std::uint8_t> PieElf() { return Committed("names_i386_pie.elf"); }

// clang-format off
const PlaceCase kPlaceCases[] = {
    {"PeEntry", TinyPe, "entry", 0, "0000:0210\t90\tnop\t"},
    {"PeCode", TinyPe, "code", 0, "0000:0200\t90\tnop\t"},
    {"ElfEntry", TinyElf, "entry", 0, "0000:0080\tB801000000\tmov\teax,00000001"},
    {"ElfCode", TinyElf, "code", 0, "0000:0000\t7F45\tjnle\t00000047 "},
    {"PeWithoutEntry", PeWithoutEntry, "entry", 2, "no entry point inside the file"},
    {"NotAProgram", PagingFile, "code", 2, "not a 32-bit PE or ELF program"},
    {"Export", MingwDll, "CallPartner", 0, "0000:0458\t53\tpush\tebx"},
    {"ExportByOrdinal", MingwDll, "\"#7\"", 0, "0000:0450\t8B442404\tmov\teax,dword ptr [esp+04]"},
    {"ImportSlot", MingwDll, "\"KERNEL32.dll!CreateFileW\"", 0, "0000:0A58\t64\tfs:\t"},
    {"PltEntry", PieElf, "memcpy@plt", 0, "0000:1050\tFFA314000000\tjmp\tdword ptr [ebx+00000014]"},
    {"NameNotExact", MingwDll, "CreateFile", 2, "no name 'CreateFile'"},
    {"NameOfNoProgram", PagingFile, "main", 2, "no name 'main'"},
};
// clang-format on

class DravelListPlace : public testing::TestWithParam<PlaceCase> {};

// "entry" and "code" start where the headers say; any other word is looked up as a name, which
// must match whole, so "CreateFile" does not find "KERNEL32.dll!CreateFileW". A file that is no
// program gives "not a 32-bit PE or ELF program" for "code" but "no name 'main'" for a name. The
// "#7" and "dll!name" forms are wrapped in escaped quotes so each reaches the tool as one word.
TEST_P(DravelListPlace, StartsWhereTheHeadersSay) {
    const PlaceCase& c = GetParam();
    const std::string path = WriteFile(c.File());
    const ListRun run = RunList("--start " + std::string(c.Start) + " " + path);
    EXPECT_EQ(run.Status, c.Status);
    if (c.Status == 0) {
        // Only the first line is compared, since the listing runs on after it.
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), c.FirstLine);
        EXPECT_EQ(run.Err, "");
    } else {
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "dravel-list: " + path + ": " + std::string(c.FirstLine) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListPlace, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.Name); });

// --full shows a name after the operands of a row that refers to one; the period set does not.
TEST(DravelListNames, FullSetRowsShowThem) {
    const std::string path = WriteFile(MingwDll());
    const ListRun full = RunList("--full --start OpenFor " + path);
    ASSERT_EQ(full.Status, 0) << full.Err;
    // With --full the row at 0443 ends in a space and the import's name in angle brackets.
    EXPECT_NE(full.Out.find("0000:0443\tFF1558401C6C\tcall\tdword ptr [6C1C4058] <KERNEL32.dll!CreateFileW>\n"),
              std::string::npos)
        << full.Out;
    const ListRun period = RunList("--start OpenFor " + path);
    ASSERT_EQ(period.Status, 0) << period.Err;
    EXPECT_NE(period.Out.find("0000:0443\tFF1558401C6C\tcall\tdword ptr [6C1C4058]\n"), std::string::npos)
        << period.Out;
    // No '<' anywhere in the output shows the period set adds a name to no row at all.
    EXPECT_EQ(period.Out.find('<'), std::string::npos);
}

// --names: the offset, a tab and the name, one a line, in the order of the offsets.
TEST(DravelListNames, PrintsOffsetAndName) {
    // Exports appear by name and by ordinal ("#7"), imports as the library, "!" and a name or an
    // ordinal, all sorted by offset.
    const ListRun run = RunList("--names " + WriteFile(MingwDll()));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out,
              "0000:0400\tAdd\n"
              "0000:0409\tOpenFor\n"
              "0000:0450\t#7\n"
              "0000:0458\tCallPartner\n"
              "0000:0A50\tpartner.dll!#5\n"
              "0000:0A58\tKERNEL32.dll!CreateFileW\n"
              "0000:0A5C\tKERNEL32.dll!GetTickCount\n");
    EXPECT_EQ(run.Err, "");
}

TEST(DravelListNames, RefusesAFileThatIsNoProgram) {
    const std::string path = WriteFile(PagingFile());
    // The file comes before --names here, so options are also accepted after the file.
    const ListRun run = RunList(path + " --names");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "dravel-list: " + path + ": not a 32-bit PE or ELF program\n");
}

struct UsageCase {
    std::string_view Name;
    std::string_view Args;
};

// "{file}" stands for the test's written file. Repeating an option is refused even with the same
// value, --pages needs --page-rows, --start cannot go with --page-rows, and --names takes neither.
// 40000 rows is over the limit that accepts 32767 in the window test, and StartTooLarge's nine hex
// digits do not fit in 32 bits.
constexpr UsageCase kUsageCases[] = {
    {"NoFile", ""},
    {"TwoFiles", "{file} {file}"},
    {"UnknownOption", "--rows 2 {file}"},
    {"UnknownShortOption", "-s 2 {file}"},
    {"StartWithoutValue", "{file} --start"},
    {"StartNotHex", "--start 12G {file}"},
    {"StartTooLarge", "--start 100000000 {file}"},
    {"PagesWithoutPageRows", "--pages 2 {file}"},
    {"PagesZero", "--page-rows 2 --pages 0 {file}"},
    {"PageRowsNotNumber", "--page-rows x {file}"},
    {"PageRowsTooLarge", "--page-rows 40000 {file}"},
    {"StartWithPageRows", "--start 0 --page-rows 2 {file}"},
    {"RepeatedOption", "--start 0 --start 1 {file}"},
    {"RepeatedSameValue", "--page-rows 2 {file} --page-rows 2"},
    {"OptionAfterOptionsEnd", "-- {file} --start 1"},
    {"NamesWithStart", "--names --start 0 {file}"},
    {"NamesWithPageRows", "{file} --names --page-rows 2"},
};

// The exact usage text, newline included, shared by the usage-error and help tests.
constexpr std::string_view kUsageLine =
    "usage: dravel-list [--start HEX|entry|code|NAME] FILE | dravel-list --page-rows R [--pages N] FILE | "
    "dravel-list --names FILE\n";

class DravelListUsage : public testing::TestWithParam<UsageCase> {};

// One line that says what is wrong, then the usage, and status 2.
TEST_P(DravelListUsage, SaysTheProblemAndTheUsageAndExitsTwo) {
    const std::string path = WriteFile(PagingFile());
    std::string args(GetParam().Args);
    // Each "{file}" (six characters) is replaced in turn by the path, so TwoFiles passes the same
    // file twice.
    for (std::size_t at; (at = args.find("{file}")) != std::string::npos;) args.replace(at, 6, path);
    const ListRun run = RunList(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    ASSERT_FALSE(run.Err.empty());
    // rfind from position 0 can only match at the start, so this checks that the error begins with
    // the tool's name.
    EXPECT_EQ(run.Err.rfind("dravel-list: ", 0), 0u) << run.Err;
    const std::size_t lineEnd = run.Err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << run.Err;
    // Everything after the first newline must be the usage line alone, so the problem is told in
    // exactly one line.
    EXPECT_EQ(run.Err.substr(lineEnd + 1), kUsageLine) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListUsage, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

// Asked for, the usage goes to standard output and is no error, whatever else the line holds.
TEST(DravelListHelp, GoesToStandardOutput) {
    // The third set also holds --start and names a file that does not exist, yet help still wins
    // with status 0 and nothing on standard error.
    for (const std::string args : {"-h", "--help", "--start 8 --help no-such-file"}) {
        SCOPED_TRACE(args);
        const ListRun run = RunList(args);
        EXPECT_EQ(run.Status, 0);
        // Standard output begins with the usage line and goes on to describe the exit statuses.
        EXPECT_EQ(run.Out.rfind(kUsageLine, 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find("exit status:"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

TEST(DravelListOutput, AFullDeviceExitsOne) {
    // Skipped, with the reason, where the platform has no full device.
    if (!orbelin::test::FullDeviceMissing().empty()) GTEST_SKIP() << orbelin::test::FullDeviceMissing();
    // The redirection is part of the command line, so every write of the listing fails for lack of
    // space and the tool must report that with status 1.
    const ListRun run = RunList(WriteFile(PagingFile()) + " >/dev/full");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "dravel-list: cannot write the output: No space left on device\n");
}

// Path is either a real path used as it stands or one of the "{...}" kinds MakePath creates;
// Reason follows "dravel-list: PATH: ".
struct UnreadableCase {
    std::string_view Name;
    std::string_view Path;
    std::string_view Reason;
};

// Refused at once: a FIFO without a writer must not hang the open.
constexpr UnreadableCase kUnreadableCases[] = {
    {"MissingFile", "{missing}", "No such file or directory"},
    {"Directory", "{dir}", "Is a directory"},
    {"Fifo", "{fifo}", "Not a regular file (a FIFO)"},
    {"Socket", "{socket}", "Not a regular file (a socket)"},
    {"CharacterDevice", orbelin::test::kCharacterDevice, "Not a regular file (a character device)"},
    {"FourGibibytes", "{big}", "the file is 4 GiB or larger, beyond what eight-digit offsets can show"},
};

// Makes the path each case needs and, after the test, removes any file it made for it.
class DravelListUnreadable : public testing::TestWithParam<UnreadableCase> {
protected:
    void TearDown() override {
        // Only the FIFO, the socket and the 4 GiB file set mMade; the {missing} path and the
        // temporary directory are never removed.
        if (!mMade.empty()) std::filesystem::remove(mMade);
    }

    std::string MakePath(std::string_view kind) {
        // A case giving a real path, such as the character device, is used unchanged.
        if (kind.front() != '{') return std::string(kind);
        if (kind == "{missing}") return TestPath(".missing");
        if (kind == "{dir}") return testing::TempDir();
        mMade = TestPath(".special");
        // Removed first so a file left by an earlier run cannot stop the new one from being made.
        std::filesystem::remove(mMade);
        if (kind == "{fifo}" || kind == "{socket}") {
            const auto special =
                kind == "{fifo}" ? orbelin::test::SpecialKind::Fifo : orbelin::test::SpecialKind::Socket;
            mMissing = orbelin::test::SpecialKindMissing(special);
            // Where the platform cannot make this kind, the empty path makes the test skip with
            // mMissing as the reason.
            if (!mMissing.empty()) return {};
            mSpecial.emplace(special, mMade);
            EXPECT_TRUE(mSpecial->Made()) << mSpecial->Problem();
            return mSpecial->Path();
        }
        // Sparse: no disk space, and refused before anything is read.
        std::ofstream(mMade, std::ios::binary);
        // Exactly 2^32 bytes, the smallest size refused as too large for eight-digit offsets.
        std::filesystem::resize_file(mMade, std::uint64_t{1} << 32);
        return mMade;
    }

    // The path made here; mSpecial holds the FIFO or socket object, and mMissing the reason such a
    // file cannot be made here.
    std::string mMade;
    std::optional<orbelin::test::SpecialFile> mSpecial;
    std::string_view mMissing;
};

TEST_P(DravelListUnreadable, NamesTheFileAndTheReason) {
    const std::string path = MakePath(GetParam().Path);
    if (path.empty()) GTEST_SKIP() << mMissing;
    const ListRun run = RunList(path);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "dravel-list: " + path + ": " + std::string(GetParam().Reason) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListUnreadable, testing::ValuesIn(kUnreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                             return std::string(info.param.Name);
                         });

// A path beyond ASCII reaches the tool whole (on Windows through the wide
// command line) and is opened by its UTF-8 name.
TEST(DravelListPaths, NamesBeyondAsciiAreListed) {
    const orbelin::test::TempFolder folder("dravel-list-paths");
    // Both the folder and the file name hold non-ASCII letters, given as UTF-8 through u8string.
    const std::filesystem::path dir = folder.Path() / std::u8string(u8"H\u00F4te-\u0391\u03B8");
    std::filesystem::create_directory(dir);
    const std::filesystem::path file = dir / std::u8string(u8"caf\u00E9.bin");
    const std::vector<std::uint8_t> bytes = PagingFile();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::u8string name = file.u8string();
    // The UTF-8 bytes are copied one for one into the command line, so the tool receives the name
    // in UTF-8.
    const ListRun run = RunList("--start 8 " + std::string(name.begin(), name.end()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, std::string(kRow8) + std::string(kRow9) + std::string(kRowA));
}

// The lines dravel-list prints, made here from the bytes in memory.
class LineRecorder : public LineCollector {
public:
    // Collects the decoder's rows as text, tab-separated like the tool's rows.
    LineRecorder() : LineCollector('\t') {}
    // Adds the tool's page-end line, giving the next page's start as eight uppercase hex digits.
    void EndPage(const DecoderState& s) {
        // "=\t", eight digits, a newline and the terminator take 12 of the 16 bytes.
        char text[16];
        std::snprintf(text, sizeof text, "=\t%08X\n", static_cast<unsigned>(s.NextPageStart));
        Text += text;
    }
};

// Tens of megabytes of listing: on a difference, show where it starts.
void ExpectSameListing(const std::string& printed, const std::string& expected) {
    if (printed == expected) return;
    // mismatch stops at the end of the shorter string, so the position found lies within both
    // strings and the substr calls below cannot throw.
    const auto differ = std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end()).first;
    const std::ptrdiff_t at = differ - printed.begin();
    // Shows 300 characters of each listing, starting 200 before the difference or at the start
    // when it is nearer.
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - 200));
    ADD_FAILURE() << "listings differ at character " << at << " of " << printed.size() << " printed, "
                  << expected.size() << " expected\nprinted:  " << printed.substr(from, 300)
                  << "\nexpected: " << expected.substr(from, 300);
}

// Longer than dravel-list's read window, so that its listing crosses windows.
TEST(DravelListLargeFile, ListsAsTheWholeFileInMemory) {
    // A fixed seed, so every run writes and lists the same bytes.
    std::mt19937 random(7);
    // (9 << 20) / 8 is 1179648 bytes, about 1.1 MiB.
    std::vector<std::uint8_t> bytes((std::size_t{9} << 20) / 8);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    const std::string path = WriteFile(bytes);
    ReadyDecoder decoder(bytes);

    LineRecorder continuous;
    // The whole listing from offset 0 is compared with the tool run without options.
    decoder.ListAll(0, continuous);
    const ListRun all = RunList(path);
    EXPECT_EQ(all.Status, 0);
    ExpectSameListing(all.Out, continuous.Text);

    // The window's pages: the start-up page, then key a.
    constexpr int kPages = 1200;
    LineRecorder pages;
    // The same row count that the tool is given through --page-rows below.
    decoder.State().VisibleRows = 32767;
    decoder.ListPage(0, pages);
    pages.EndPage(decoder.State());
    for (int page = 1; page < kPages; ++page) {
        decoder.NextPage(pages);
        pages.EndPage(decoder.State());
    }
    // With pages of at most 1000 bytes, as the window test shows, 1200 pages can reach about
    // 1,200,000 bytes; this checks that paging actually got past 1,048,576.
    ASSERT_GT(decoder.State().NextPageStart, std::uint32_t{1} << 20);
    const ListRun paged = RunList("--page-rows 32767 --pages " + std::to_string(kPages) + " " + path);
    EXPECT_EQ(paged.Status, 0);
    ExpectSameListing(paged.Out, pages.Text);
    std::filesystem::remove(path);
}

TEST(DravelListLargeFile, ListsTheLastBytesOfTheLargestFile) {
    const std::string path = TestPath(".bin");
    {
        // The truncating open makes an empty file that resize_file grows to 0xFFFFFFFF bytes, one
        // short of 4 GiB, without writing them; the streams close at the end of the block, before
        // the tool runs.
        std::ofstream(path, std::ios::binary | std::ios::trunc);
        std::filesystem::resize_file(path, 0xFFFFFFFFu);
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        // The nine bytes fill FFFFFFF6 to FFFFFFFE, the file's last byte.
        file.seekp(0xFFFFFFF6);
        file.write("\x90\xB8\x01\x02\x03\x04\xE8\x01\x02", 9);
    }
    const ListRun run = RunList("--start FFFFFFF0 " + path);
    // Removed straight after the run, so the large file is gone before any check can fail.
    std::filesystem::remove(path);
    EXPECT_EQ(run.Status, 0);
    // The call cut off by the end of the data ends the listing.
    EXPECT_EQ(run.Out,
              "FFFF:FFF0\t0000\tadd\tbyte ptr [eax],al\n"
              "FFFF:FFF2\t0000\tadd\tbyte ptr [eax],al\n"
              "FFFF:FFF4\t0000\tadd\tbyte ptr [eax],al\n"
              "FFFF:FFF6\t90\tnop\t\n"
              "FFFF:FFF7\tB801020304\tmov\teax,04030201\n");
    // The last row, at FFF7, covers five bytes up to FFFB; the three bytes FFFC to FFFE give
    // neither a row nor a message.
    EXPECT_EQ(run.Err, "");
}

}  // namespace
}  // namespace dravel::test
