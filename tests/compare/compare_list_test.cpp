#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The fixtures: the smart-mode example (an inserted X), bytes that need a
// stand-in in the character column, and a name that does not exist.
struct Fixtures {
    Fixtures() {
        std::string pattern = (fs::temp_directory_path() / "compare-list-test.XXXXXX").string();
        Dir = mkdtemp(pattern.data());
        Write("base", "ABC");
        Write("other", "AXBC");
        Write("low", std::string("\x00\x81\x80\xE9\x7F\x41", 6));
        Write("high", std::string("\x01\x82\x81\xEA\x70\x41", 6));
    }
    ~Fixtures() { fs::remove_all(Dir); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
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
};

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
    {"StartAfterEnd", "--from 10 --to 8 {base} {other}", 3, ""},
    {"StartBeyondBoth", "--from 5 {base} {other}", 3, ""},
    {"EndBeyond32Bits", "--to 100000000 {base} {other}", 3, ""},
    {"MissingOther", "{base} {missing}", 2, ""},
    {"MissingBase", "{missing} {base}", 2, ""},
    {"OneFile", "{base}", 2, ""},
    {"UnknownOption", "--fast {base} {other}", 2, ""},
    {"OptionWithoutValue", "{base} {other} --from", 2, ""},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }

class CompareList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CompareList, PrintsTheListLines) {
    const ListCase& c = GetParam();
    const Fixtures fixtures;
    const std::string errors = (fixtures.Dir / "stderr").string();
    const std::string command = std::string(COMPARE_LIST_PATH) + " " + fixtures.Expand(c.Args) + " 2>" + errors;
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
    EXPECT_FALSE(fs::exists(fixtures.Dir / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CompareList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
