/*
 * Runs the compare-list tool as its own process and checks its exit status, standard output and
 * standard error. Fixtures makes every input in a temporary folder. Expand turns each {name} in a
 * row's arguments and expected texts into a real path, so one ListCase table covers option
 * parsing, the list format, code pages, special files and the 32-bit offset limit. In these rows,
 * status 0 is success and 1 an output that cannot be written. Status 2 is a usage or open error, 3
 * a start past the end or past both files, and 4 a stop at the limit.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "test_files.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace compare::test {

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The fixtures: the smart-mode example (an inserted X), bytes that need a
// stand-in in the character column, a byte that reads "á" in windows-1252 and
// "α" in windows-1253, a name that does not exist, files that
// are not regular files, and sparse files of 5 GiB and more that differ
// only at offset 120000000h, past what a range can reach.
struct Fixtures {
    // Each test builds its own Fixtures, so the files are made fresh and are removed along with
    // Folder.
    Fixtures() {
        Write("base", "ABC");
        Write("other", "AXBC");
        // Given a length so the leading zero byte is kept.
        Write("low", std::string("\x00\x81\x80\xE9\x7F\x41", 6));
        Write("high", std::string("\x01\x82\x81\xEA\x70\x41", 6));
        Write("alpha", "\xE1");
        Write("beta", "\xE2");
        Write("caf\xC3\xA9", "ABC");
        Write("\xCE\xB1\xCE\xB2\xCE\xB3", "AXBC");
        fs::create_directory(Dir / "dir");
        EXPECT_TRUE(mFifo.Made()) << mFifo.Problem();
        // A socket must be made unless SpecialKindMissing says the system cannot make one.
        EXPECT_TRUE(mSocket.Made() || !orbelin::test::SpecialKindMissing(orbelin::test::SpecialKind::Socket).empty())
            << mSocket.Problem();
        // Both lengths go past 0xFFFFFFFF, and huge-changed differs from huge only at 0x120000000,
        // where no range can reach.
        Sparse("huge", 5 * kGiB, false);
        Sparse("huge-changed", 5 * kGiB, true);
        Sparse("huger", 6 * kGiB, false);
    }
    // name is UTF-8.
    static fs::path Name(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Dir / Name(name), std::ios::binary) << bytes;
    }

    void Sparse(const std::string& name, std::uint64_t length, bool changed) const {
        if (changed) {
            EXPECT_TRUE(orbelin::test::MakeSparseFile(Dir / name, length, {{0x120000000, 0x01}}));
        } else {
            EXPECT_TRUE(orbelin::test::MakeSparseFile(Dir / name, length));
        }
    }

    // Replaces {name} with the fixture's path (in UTF-8) and {device} with the
    // system's character device.
    std::string Expand(std::string_view text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // close is searched for from i at each character, so a '{' with no later '}' is copied
            // as plain text.
            const std::size_t close = text.find('}', i);
            if (text[i] == '{' && close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                const std::u8string path = (Dir / Name(name)).u8string();
                // device and fifo are not files in Dir and take the helpers' paths instead.
                if (name == "device") {
                    out += orbelin::test::kCharacterDevice;
                } else if (name == "fifo") {
                    out += mFifo.Path();
                } else {
                    out += std::string(path.begin(), path.end());
                }
                // Leaves i on the '}', so the loop's ++i resumes after it.
                i = close;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    orbelin::test::TempFolder Folder{"compare-list-test"};
    // Refers into Folder, which must be declared first; mFifo and mSocket, declared after it, are
    // made inside Dir.
    const fs::path& Dir = Folder.Path();
    const orbelin::test::SpecialFile mFifo{orbelin::test::SpecialKind::Fifo, Dir / "fifo"};
    const orbelin::test::SpecialFile mSocket{orbelin::test::SpecialKind::Socket, Dir / "socket"};
};

struct ListCase {
    std::string_view Name;
    std::string_view Args;
    int ExitCode;
    std::string_view Stdout;
    // What standard error must hold, where a case says.
    std::string_view Stderr = {};
    // ORBELIN_CODEPAGE for the run; unset where a case names none.
    std::string_view CodePage = {};
};

// With --from FFFFF000 on the huge files, compare-list gets to FFFF:FFFE and stops with status 4;
// the difference at 0x120000000 is never listed.
constexpr std::string_view kPastLimit =
    "compare-list: Both files go on past offset FFFF:FFFE, but a range cannot end beyond FFFFFFFF: only offsets "
    "FFFF:F000 to FFFF:FFFE were compared, and the bytes from offset FFFF:FFFF on were not.\n";

// After the line that says what is wrong.
constexpr std::string_view kUsageError =
    "\nusage: compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER\n";

// A line is the offset, four spaces, the first file's byte in hex, three spaces and its character,
// with '.' for the control and undefined bytes here. When the lengths differ, a blank line
// follows, then EOF met in, with the shorter file's path on the next line, which is why
// OtherShorter still names base. Identical files print nothing. With no code page set, the
// character column matches the windows-1252 row.
constexpr ListCase kListCases[] = {
    {"Plain", "{base} {other}", 0, "0000:0001    42   B\n0000:0002    43   C\n\nEOF met in \n{base}\n"},
    {"Smart", "--smart {base} {other}", 0, "0000:0001    58   X\n\nEOF met in \n{base}\n"},
    {"Reverse", "--reverse {base} {other}", 0, "0000:0000    41   A\n\nEOF met in \n{base}\n"},
    {"SmartReverse", "--smart --reverse {other} {base}", 0, "0000:0000    41   A\n\nEOF met in \n{base}\n"},
    {"TypedRange", "--from 1 --to 2 {base} {other}", 0, "0000:0001    42   B\n\nEOF met in \n{base}\n"},
    {"OtherShorter", "{other} {base}", 0, "0000:0001    58   X\n0000:0002    42   B\n\nEOF met in \n{base}\n"},
    {"Identical", "{base} {base}", 0, ""},
    {"CharacterColumn", "{low} {high}", 0,
     "0000:0000    00   .\n0000:0001    81   .\n0000:0002    80   \xE2\x82\xAC\n"
     "0000:0003    E9   \xC3\xA9\n0000:0004    7F   .\n"},
    {"CharacterColumnDefaultCodePage", "{alpha} {beta}", 0, "0000:0000    E1   \xC3\xA1\n"},
    {"CharacterColumnWindows1252", "{alpha} {beta}", 0, "0000:0000    E1   \xC3\xA1\n", "", "windows-1252"},
    {"CharacterColumnWindows1253", "{alpha} {beta}", 0, "0000:0000    E1   \xCE\xB1\n", "", "windows-1253"},
    {"StartAfterEnd", "--from 10 --to 8 {base} {other}", 3, ""},
    {"StartBeyondBoth", "--from 5 {base} {other}", 3, ""},
    {"EndBeyond32Bits", "--to 100000000 {base} {other}", 2, "", kUsageError},
    {"RangeInEitherWrittenForm", "--from 0000:0001 --to 0x2 {base} {other}", 0,
     "0000:0001    42   B\n\nEOF met in \n{base}\n"},
    {"OffsetNotWhole", "--from 0x4G {base} {other}", 2, "", "compare-list: bad --from value '0x4G'\n"},
    {"MissingOther", "{base} {missing}", 2, ""},
    {"MissingBase", "{missing} {base}", 2, ""},
    {"OneFile", "{base}", 2, "", kUsageError},
    {"ThreeFiles", "{base} {other} {base}", 2, "", kUsageError},
    {"UnknownOption", "--fast {base} {other}", 2, "", kUsageError},
    {"OptionWithoutValue", "{base} {other} --from", 2, "", kUsageError},
    {"RepeatedOption", "--smart {base} --smart {other}", 2, "", "compare-list: --smart is given twice\n"},
    {"RepeatedValueOption", "--from 0 --from 0 {base} {other}", 2, "", "compare-list: --from is given twice\n"},
    {"OptionsEnd", "--smart -- {base} {other}", 0, "0000:0001    58   X\n\nEOF met in \n{base}\n"},
    {"OptionAfterOptionsEnd", "-- {base} {other} --smart", 2, "", kUsageError},
    {"OutputCannotBeWritten", "{base} {other} >/dev/full", 1, "",
     "compare-list: cannot write the output: No space left on device\n"},
    {"FifoBase", "{fifo} {other}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"FifoBaseWithRange", "--to 3 {fifo} {other}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"FifoOther", "{base} {fifo}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"SocketOther", "{base} {socket}", 2, "", "{socket}: Not a regular file (a socket)\n"},
    {"DevZeroBase", "{device} {base}", 2, "", "{device}: Not a regular file (a character device)\n"},
    {"DevZeroOther", "{base} {device}", 2, "", "{device}: Not a regular file (a character device)\n"},
    {"DirectoryOther", "{base} {dir}", 2, "", "{dir}: Is a directory\n"},
    {"PastTheLimit", "--from FFFFF000 {huge} {huge-changed}", 4, "", kPastLimit},
    {"PastTheLimitLengthsDiffer", "--from FFFFF000 {huger} {huge-changed}", 4, "\nEOF met in \n{huge-changed}\n",
     kPastLimit},
    {"EndTypedBelowTheLimit", "--from FFFFF000 --to FFFFFFFE {huge} {huge-changed}", 0, ""},
    {"NamesBeyondAscii", "--smart {caf\xC3\xA9} {\xCE\xB1\xCE\xB2\xCE\xB3}", 0,
     "0000:0001    58   X\n\nEOF met in \n{caf\xC3\xA9}\n"},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }

class CompareList : public ::testing::TestWithParam<ListCase> {};

using orbelin::test::ToolRun;

// compare-list with args, standard error kept in dir; the code page unset
// where none is given.
ToolRun RunCompareList(const std::string& args, const fs::path& dir, std::string_view codePage = {}) {
    const std::string errors = (dir / "stderr").string();
    const std::optional<std::string> value =
        codePage.empty() ? std::nullopt : std::optional<std::string>(std::string(codePage));
    // The command is one string, and the OutputCannotBeWritten row needs its >/dev/full
    // redirection to take effect.
    return orbelin::test::RunTool(std::string(COMPARE_LIST_PATH) + " " + args, errors, {{"ORBELIN_CODEPAGE", value}});
}

TEST_P(CompareList, PrintsTheListLines) {
    const ListCase& c = GetParam();
    const std::string_view noFull = orbelin::test::FullDeviceMissing();
    // Rows needing /dev/full or a socket are skipped, with the helpers' reason, where the helpers
    // report them missing.
    if (c.Args.find("/dev/full") != std::string_view::npos && !noFull.empty()) GTEST_SKIP() << noFull;
    const std::string_view noSocket = orbelin::test::SpecialKindMissing(orbelin::test::SpecialKind::Socket);
    if (c.Args.find("{socket}") != std::string_view::npos && !noSocket.empty()) GTEST_SKIP() << noSocket;
    const Fixtures fixtures;
    const ToolRun run = RunCompareList(fixtures.Expand(c.Args), fixtures.Dir, c.CodePage);

    EXPECT_EQ(run.Status, c.ExitCode);
    EXPECT_EQ(run.Out, fixtures.Expand(c.Stdout));
    // Standard error is empty exactly when the status is 0. A row with no Stderr expands to an
    // empty string, which find always locates, so the next check then passes.
    EXPECT_EQ(run.Err.empty(), c.ExitCode == 0) << run.Err;
    EXPECT_NE(run.Err.find(fixtures.Expand(c.Stderr)), std::string::npos) << run.Err;
    // No run may create the missing file it was given.
    EXPECT_FALSE(fs::exists(fixtures.Dir / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CompareList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Asked for, the usage goes to standard output and is no error, whatever else the line holds.
TEST(CompareListHelp, GoesToStandardOutput) {
    const Fixtures fixtures;
    // The third line shows that help wins over other options and over a file that does not exist.
    for (const std::string args : {"-h", "--help", "--smart --help no-such-file"}) {
        SCOPED_TRACE(args);
        const ToolRun run = RunCompareList(args, fixtures.Dir);
        EXPECT_EQ(run.Status, 0);
        // rfind at position 0 checks that the output starts with the usage line.
        EXPECT_EQ(run.Out.rfind("usage: compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER\n", 0),
                  0u)
            << run.Out;
        EXPECT_NE(run.Out.find("exit status:"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

}  // namespace

}  // namespace compare::test
