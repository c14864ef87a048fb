/*
 * Runs the built listing program as a child process on small files written to the test's temporary
 * directory, and checks its standard output, exit status and standard error. Each paging case
 * gives the options placed before the file and two expected outputs, picked by whether the 90-9F
 * row decoder lists rows. Each page ends with a line of "=", a tab and eight hex digits. Usage
 * cases check that each bad command line gives exit status 2, no standard output and one line on
 * standard error starting "dravel-list: ". A separate test checks that a page also ends at a byte
 * window.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "case_printing.h"
#include "listing_fixture.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// What one run produced; Status stays -1 when popen fails or the child did not exit normally.
struct ListRun {
    std::string Out, Err;
    int Status = -1;
};

// Appends chunks until fread returns zero, which happens at end of file and on a read error alike.
std::string ReadAll(std::FILE* file) {
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    return text;
}

// A path of this test's own, so that tests run in parallel do not share files.
std::string TestPath(std::string_view suffix) {
    // Parameterized test names contain '/', so it is replaced to keep the result a single file
    // name inside TempDir.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return testing::TempDir() + "dravel_list_" + name + std::string(suffix);
}

std::string WriteFile(const std::vector<std::uint8_t>& bytes) {
    const std::string path = TestPath(".bin");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

ListRun RunList(const std::string& args) {
    const std::string errPath = TestPath(".stderr");
    // The command goes through the shell with args pasted in as given. Standard error is
    // redirected to a per-test file, because popen captures standard output only.
    const std::string command = std::string(DRAVEL_LIST_PATH) + " " + args + " 2>" + errPath;
    ListRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    run.Out = ReadAll(pipe);
    const int status = pclose(pipe);
    // A child ended by a signal also reports -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE* err = std::fopen(errPath.c_str(), "r")) {
        run.Err = ReadAll(err);
        std::fclose(err);
    }
    return run;
}

// Expected rows of PagingFile: segment:offset, the bytes in hex, the mnemonic and the operands,
// separated by tabs. The far call at 1 is seven bytes, so the next row is at 8. No row appears for
// the cut-off call at 000B.
constexpr std::string_view kRow0 = "0000:0000\t90\tnop\t\n";
constexpr std::string_view kRow1 = "0000:0001\t9A001040001B00\tcall\t001B:00401000\n";
constexpr std::string_view kRow8 = "0000:0008\t93\txchg\teax,ebx\n";
constexpr std::string_view kRow9 = "0000:0009\t90\tnop\t\n";
constexpr std::string_view kRowA = "0000:000A\t99\tcdq\t\n";

// Decoded is expected when NinetyRowsDecoded is true, Undecoded otherwise.
struct ListCase {
    std::string_view Name;
    std::string_view Args;  // before the file
    std::string Decoded;    // once the 90-9F rows are built
    std::string Undecoded;
};

// Each page-end line carries where the next page starts. In TwoRowPages, rows 0 and 1 end with
// 00000008 and rows 8 and 9 end with 0000000A. Row A then reaches the end of the data, so its page
// ends with its own start 0000000A, and page four lists row A again. Without --pages one page is
// listed, and --page-rows -1 acts as one row per page. With the 90-9F rows not built, every page
// lists nothing and ends with 00000000.
const ListCase kListCases[] = {
    {"Continuous", "", std::string(kRow0) + std::string(kRow1) + std::string(kRow8) + std::string(kRow9) +
                           std::string(kRowA),
     ""},
    {"ContinuousFromStart", "--start 8", std::string(kRow8) + std::string(kRow9) + std::string(kRowA), ""},
    {"ContinuousFromHexStart", "--start 0x0A", std::string(kRowA), ""},
    {"StartPastTheEnd", "--start FFFFFFFF", "", ""},
    {"TwoRowPages", "--page-rows 2 --pages 4",
     std::string(kRow0) + std::string(kRow1) + "=\t00000008\n" + std::string(kRow8) + std::string(kRow9) +
         "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n" + std::string(kRowA) + "=\t0000000A\n",
     "=\t00000000\n=\t00000000\n=\t00000000\n=\t00000000\n"},
    {"OnePageByDefault", "--page-rows 3", std::string(kRow0) + std::string(kRow1) + std::string(kRow8) + "=\t00000009\n",
     "=\t00000000\n"},
    {"NegativeRowsGiveOneRow", "--pages 3 --page-rows -1",
     std::string(kRow0) + "=\t00000001\n" + std::string(kRow1) + "=\t00000008\n" + std::string(kRow8) +
         "=\t00000009\n",
     "=\t00000000\n=\t00000000\n=\t00000000\n"},
};

class DravelListTest : public testing::TestWithParam<ListCase> {};

// Every case lists the same file, with its Args placed before the path.
TEST_P(DravelListTest, PrintsRowsAndPageEnds) {
    const ListCase& c = GetParam();
    const std::string path = WriteFile(PagingFile());
    const ListRun run = RunList(std::string(c.Args) + " " + path);
    EXPECT_EQ(run.Status, 0);
    // Which expectation applies is decided by probing a Decoder in this process.
    EXPECT_EQ(run.Out, NinetyRowsDecoded() ? c.Decoded : c.Undecoded);
    EXPECT_EQ(run.Err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListTest, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.Name); });

// 1005 nop bytes and a row count too large to end a page. The first page ends after row 03E7 (999)
// with marker 03E8 (1000), so a page covers 1000 bytes at most. The second page runs to the last
// byte, 03EC (1004), and its marker stays at its own start, 03E8.
TEST(DravelListWindow, PageEndsAfterTheByteWindow) {
    const std::string path = WriteFile(std::vector<std::uint8_t>(1005, 0x90));
    const ListRun run = RunList("--page-rows 32767 --pages 2 " + path);
    EXPECT_EQ(run.Status, 0);
    const bool decoded = NinetyRowsDecoded();
    const std::string firstEnd = "0000:03E7\t90\tnop\t\n=\t000003E8\n";
    const std::string secondPage = "0000:03EC\t90\tnop\t\n=\t000003E8\n";
    if (decoded) {
        // Makes sure the output is long enough for the substr below.
        ASSERT_GT(run.Out.size(), firstEnd.size() + secondPage.size());
        EXPECT_NE(run.Out.find(firstEnd), std::string::npos);
        EXPECT_EQ(run.Out.substr(run.Out.size() - secondPage.size()), secondPage);
    } else {
        // With no rows listed, the window alone still ends the first page at 03E8.
        EXPECT_EQ(run.Out, "=\t000003E8\n=\t000003E8\n");
    }
}

struct UsageCase {
    std::string_view Name;
    std::string_view Args;
};

// "{file}" and "{dir}" are replaced by the written file's path and the temporary directory.
// 100000000 hex needs more than 32 bits, and 40000 is past the 32767 that the window test accepts.
constexpr UsageCase kUsageCases[] = {
    {"NoFile", ""},
    {"TwoFiles", "{file} {file}"},
    {"MissingFile", "{file}.missing"},
    {"Directory", "{dir}"},
    {"UnknownOption", "--rows 2 {file}"},
    {"StartWithoutValue", "{file} --start"},
    {"StartNotHex", "--start 12G {file}"},
    {"StartTooLarge", "--start 100000000 {file}"},
    {"PagesWithoutPageRows", "--pages 2 {file}"},
    {"PagesZero", "--page-rows 2 --pages 0 {file}"},
    {"PageRowsNotNumber", "--page-rows x {file}"},
    {"PageRowsTooLarge", "--page-rows 40000 {file}"},
    {"StartWithPageRows", "--start 0 --page-rows 2 {file}"},
    {"RepeatedOption", "--start 0 --start 1 {file}"},
};

class DravelListUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(DravelListUsage, PrintsOneLineAndExitsTwo) {
    const std::string path = WriteFile(PagingFile());
    std::string args(GetParam().Args);
    // Loops until no placeholder is left; 6 and 5 are the lengths of "{file}" and "{dir}".
    for (std::size_t at; (at = args.find("{file}")) != std::string::npos;) args.replace(at, 6, path);
    for (std::size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, testing::TempDir());
    const ListRun run = RunList(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    ASSERT_FALSE(run.Err.empty());
    // rfind starting at position 0 matches only a prefix.
    EXPECT_EQ(run.Err.rfind("dravel-list: ", 0), 0u) << run.Err;
    // The first newline is the last character, so there is exactly one line, and it is ended.
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, DravelListUsage, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace dravel::test
