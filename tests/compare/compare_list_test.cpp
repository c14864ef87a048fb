#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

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
    Fixtures() {
        std::string pattern = (fs::temp_directory_path() / "compare-list-test.XXXXXX").string();
        Dir = mkdtemp(pattern.data());
        Write("base", "ABC");
        Write("other", "AXBC");
        Write("low", std::string("\x00\x81\x80\xE9\x7F\x41", 6));
        Write("high", std::string("\x01\x82\x81\xEA\x70\x41", 6));
        Write("alpha", "\xE1");
        Write("beta", "\xE2");
        fs::create_directory(Dir / "dir");
        EXPECT_EQ(::mkfifo((Dir / "fifo").c_str(), 0644), 0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (Dir / "socket").c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        Sparse("huge", 5 * kGiB, false);
        Sparse("huge-changed", 5 * kGiB, true);
        Sparse("huger", 6 * kGiB, false);
    }
    ~Fixtures() { fs::remove_all(Dir); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }

    void Sparse(const std::string& name, std::uint64_t length, bool changed) const {
        const int fd = ::open((Dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0);
        if (changed) {
            EXPECT_EQ(::pwrite(fd, "\x01", 1, 0x120000000), 1);
        }
        ::close(fd);
    }

    // Replaces {name} with the fixture's path.
    std::string Expand(std::string_view text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t close = text.find('}', i);
            if (text[i] == '{' && close != std::string_view::npos) {
                out += (Dir / std::string(text.substr(i + 1, close - i - 1))).string();
                i = close;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    fs::path Dir;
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

constexpr std::string_view kPastLimit =
    "compare-list: Both files go on past offset FFFF:FFFE, but a range cannot end beyond FFFFFFFF: only offsets "
    "FFFF:F000 to FFFF:FFFE were compared, and the bytes from offset FFFF:FFFF on were not.\n";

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
    {"EndBeyond32Bits", "--to 100000000 {base} {other}", 3, ""},
    {"MissingOther", "{base} {missing}", 2, ""},
    {"MissingBase", "{missing} {base}", 2, ""},
    {"OneFile", "{base}", 2, ""},
    {"UnknownOption", "--fast {base} {other}", 2, ""},
    {"OptionWithoutValue", "{base} {other} --from", 2, ""},
    {"FifoBase", "{fifo} {other}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"FifoBaseWithRange", "--to 3 {fifo} {other}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"FifoOther", "{base} {fifo}", 2, "", "{fifo}: Not a regular file (a FIFO)\n"},
    {"SocketOther", "{base} {socket}", 2, "", "{socket}: Not a regular file (a socket)\n"},
    {"DevZeroBase", "/dev/zero {base}", 2, "", "/dev/zero: Not a regular file (a character device)\n"},
    {"DevZeroOther", "{base} /dev/zero", 2, "", "/dev/zero: Not a regular file (a character device)\n"},
    {"DirectoryOther", "{base} {dir}", 2, "", "{dir}: Is a directory\n"},
    {"PastTheLimit", "--from FFFFF000 {huge} {huge-changed}", 4, "", kPastLimit},
    {"PastTheLimitLengthsDiffer", "--from FFFFF000 {huger} {huge-changed}", 4, "\nEOF met in \n{huge-changed}\n",
     kPastLimit},
    {"EndTypedBelowTheLimit", "--from FFFFF000 --to FFFFFFFE {huge} {huge-changed}", 0, ""},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }

class CompareList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CompareList, PrintsTheListLines) {
    const ListCase& c = GetParam();
    const Fixtures fixtures;
    const std::string errors = (fixtures.Dir / "stderr").string();
    const std::string codePage =
        c.CodePage.empty() ? "env -u ORBELIN_CODEPAGE " : "env ORBELIN_CODEPAGE=" + std::string(c.CodePage) + " ";
    const std::string command =
        codePage + std::string(COMPARE_LIST_PATH) + " " + fixtures.Expand(c.Args) + " 2>" + errors;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.ExitCode);
    EXPECT_EQ(out, fixtures.Expand(c.Stdout));
    std::ifstream errorFile(errors);
    const std::string errorText((std::istreambuf_iterator<char>(errorFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errorText.empty(), c.ExitCode == 0) << errorText;
    EXPECT_NE(errorText.find(fixtures.Expand(c.Stderr)), std::string::npos) << errorText;
    EXPECT_FALSE(fs::exists(fixtures.Dir / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CompareList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace compare::test
