/*
 * Tests hex and text pattern parsing and ByteFinder's stepwise file search. Parsed patterns are
 * turned back into text, so each case compares one string. Searches go through Find, which starts
 * a finder and steps it until it stops running. It checks that each running step advances by
 * exactly its budget, and maps the outcome to a position or a negative code. Further tests place
 * matches across the chunk edge, apply a byte limit, and search a missing file, a file shrunk
 * mid-search, and the end of a sparse file just under 4 GiB.
 */
#include "byte_finder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "hex_text.h"
#include "test_files.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// The pattern back as text: "8B ?? 08".
std::string PatternText(const std::optional<FindPattern>& pattern) {
    // No pattern prints as "(none)", so the failing parse cases compare as text too.
    if (!pattern) return "(none)";
    std::string text;
    for (std::size_t i = 0; i < pattern->Size(); ++i) {
        if (i > 0) text += ' ';
        // Any marks a wildcard place; its Bytes entry is not shown.
        if (pattern->Any[i]) {
            text += "??";
        } else {
            orbelin::AppendHexByte(text, pattern->Bytes[i]);
        }
    }
    return text;
}

struct ParseCase {
    const char* Name;
    const char* Typed;
    const char* Expected;
};

// clang-format off
constexpr ParseCase kParseCases[] = {
    {"Spaced", "8B 45 08", "8B 45 08"},
    {"Joined", "8b4508", "8B 45 08"},
    {"Wildcards", " E8 ?? ??\t?? ?? ", "E8 ?? ?? ?? ??"},
    {"WildcardsJoined", "8B??08", "8B ?? 08"},
    {"Empty", "", "(none)"},
    {"OnlySpaces", "   ", "(none)"},
    {"LoneDigit", "8B 4", "(none)"},
    {"SplitPair", "8 B", "(none)"},
    {"OneQuestionMark", "8B ?5", "(none)"},
    {"NotHex", "8B GG", "(none)"},
    {"Prefix", "0x8B", "8B"},
    {"PrefixPerGroup", "0x8B45 0X08 ??", "8B 45 08 ??"},
    {"PrefixAlone", "0x", "(none)"},
    {"PrefixThenSpace", "0x 8B", "(none)"},
    {"PrefixInsideGroup", "8B0x45", "(none)"},
};
// clang-format on

class ParseHexPatternTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHexPatternTest, ReadsPairsAndWildcards) {
    EXPECT_EQ(PatternText(ParseHexPattern(GetParam().Typed)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ParseHexPatternTest, ::testing::ValuesIn(kParseCases), CaseName<ParseCase>);

// Each character becomes its byte in the named code page. A character the page lacks, an empty
// text, or a lone E9 byte that is not a whole UTF-8 character gives none.
TEST(TextPattern, TakesTheBytesOfTheCodePage) {
    const orbelin::CodePage greek("windows-1253");
    EXPECT_EQ(PatternText(TextPattern("Αθήνα 1", greek)), "C1 E8 DE ED E1 20 31");
    EXPECT_EQ(PatternText(TextPattern("Café", orbelin::CodePage("windows-1252"))), "43 61 66 E9");
    // é is not in the Greek code page, and nothing is not a text to find.
    EXPECT_EQ(PatternText(TextPattern("Café", greek)), "(none)");
    EXPECT_EQ(PatternText(TextPattern("", greek)), "(none)");
    EXPECT_EQ(PatternText(TextPattern("\xE9", greek)), "(none)");
}

class FinderFiles : public ::testing::Test {
protected:
    std::string Write(const std::vector<std::uint8_t>& bytes) {
        // Each call writes a new numbered file in the fixture's folder, so paths from earlier
        // calls keep their contents.
        const std::string path = (mFolder / ("file" + std::to_string(mCount++))).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Where the pattern is first found at or after from, stepping budget
    // bytes at a time; -1 when it is not.
    static std::int64_t Find(const std::string& path, const std::string& hex, std::uint64_t from,
                             std::uint64_t budget = UINT64_MAX, std::uint64_t limit = UINT64_MAX) {
        ByteFinder finder;
        orbelin::FileFailure failure;
        const std::optional<FindPattern> pattern = ParseHexPattern(hex);
        // -2 means the pattern did not parse or Start failed, -3 a running step that moved the
        // wrong distance, and -4 a final status other than Found or NotFound.
        if (!pattern || !finder.Start(path, *pattern, from, limit, failure)) return -2;
        std::uint64_t last = finder.Position();
        while (finder.Step(budget) == FindStatus::Running) {
            // Each step moves on by its budget, no more, no less.
            if (finder.Position() != last + budget) return -3;
            last = finder.Position();
        }
        // On Found, Position is where the match starts.
        if (finder.Status() == FindStatus::Found) return static_cast<std::int64_t>(finder.Position());
        return finder.Status() == FindStatus::NotFound ? -1 : -4;
    }

    orbelin::test::TempFolder mFolder{"byte-finder"};
    int mCount = 0;
};

struct FindCase {
    const char* Name;
    const char* Data;
    const char* Pattern;
    std::uint64_t From;
    // Expected uses Find's codes: a position, or -1 for not found.
    std::int64_t Expected;
};

// clang-format off
constexpr FindCase kFindCases[] = {
    {"AtTheStart",            "8B 45 08 90",          "8B 45",       0, 0},
    {"Middle",                "90 90 8B 45 08 90",    "8B 45 08",    0, 2},
    {"Wildcard",              "8B 4D 08 8B 45 09",    "8B ?? 09",    0, 3},
    {"WildcardFirst",         "01 02 03 04",          "?? 03",       0, 1},
    {"OnlyWildcards",         "01 02 03",             "?? ??",       1, 1},
    {"OnlyWildcardsTooLong",  "01 02 03",             "?? ?? ??",    1, -1},
    {"AnchorSeenButRestNot",  "E8 01 00 00 E8 01 02", "E8 01 ?? 02", 0, -1},
    {"AnchorRepeats",         "E8 E8 E8 01",          "E8 ?? 01",    0, 1},
    {"FromPassesAMatch",      "8B 45 8B 45",          "8B 45",       1, 2},
    {"FromOnTheMatch",        "8B 45 8B 45",          "8B 45",       2, 2},
    {"AtTheEnd",              "90 90 C3",             "C3",          0, 2},
    {"RunsPastTheEnd",        "90 90 C3",             "C3 90",       0, -1},
    {"NoMatch",               "90 90 90",             "91",          0, -1},
    {"FromPastTheEnd",        "90 90 90",             "90",          3, -1},
    {"EmptyFile",             "",                     "90",          0, -1},
    // Sixty bytes whose first and last bytes match the pattern's, then the match.
    // Zeros, where the pattern's first and last bytes match at every place.
    {"ZerosThenTheOneOther", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 02", "00 01 00", 0, 29},
    {"NearMisses", "8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 00 C3 8B 45 C3 90", "8B 45 C3", 0, 60},
};
// clang-format on

class FindTest : public FinderFiles, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindsTheFirstMatchFromTheStart) {
    const FindCase& c = GetParam();
    const std::string path = Write(orbelin::HexBytes(c.Data));
    // For example, OnlyWildcardsTooLong from 1 needs places 1 to 3 of a three-byte file, so -1.
    // RunsPastTheEnd needs one byte past the last C3.
    EXPECT_EQ(Find(path, c.Pattern, c.From), c.Expected);
    // The same one, a byte a step.
    EXPECT_EQ(Find(path, c.Pattern, c.From, 1), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, FindTest, ::testing::ValuesIn(kFindCases), CaseName<FindCase>);

TEST_F(FinderFiles, TextInTheCodePage) {
    std::vector<std::uint8_t> bytes(100, 0);
    const std::string greek = "\xC1\xE8\xDE\xED\xE1";  // Αθήνα in windows-1253
    // The Greek bytes start at 60 among zeros.
    std::copy(greek.begin(), greek.end(), bytes.begin() + 60);
    const std::string path = Write(bytes);
    ByteFinder finder;
    orbelin::FileFailure failure;
    ASSERT_TRUE(finder.Start(path, *TextPattern("Αθήνα", orbelin::CodePage("windows-1253")), 0, UINT64_MAX, failure));
    // One unlimited step reaches the match.
    EXPECT_EQ(finder.Step(UINT64_MAX), FindStatus::Found);
    EXPECT_EQ(finder.Position(), 60u);
}

// Matches that straddle the edge between two reads, with the anchor on
// either side of it or across it, whole or in slices of odd sizes.
TEST_F(FinderFiles, MatchAcrossTheEdgeOfARead) {
    // The data spans two read edges and 100 more bytes.
    constexpr std::size_t kEdge = ByteFinder::kChunkSize;
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(kEdge * 2 + 100);
    // No 0xCC in the noise, so the only match is the one put there.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 0xCC);
    const char* pattern = "CC ?? CD CE CF ?? D0";
    // Starts where the seven-byte match ends at the first edge, crosses it at several points,
    // starts on it, crosses the second edge, and ends at the file's end.
    for (const std::size_t at : {kEdge - 7, kEdge - 6, kEdge - 3, kEdge - 1, kEdge, kEdge * 2 - 2, bytes.size() - 7}) {
        std::vector<std::uint8_t> data = bytes;
        const std::vector<std::uint8_t> match = orbelin::HexBytes("CC 11 CD CE CF 22 D0");
        std::copy(match.begin(), match.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
        const std::string path = Write(data);
        SCOPED_TRACE(at);
        EXPECT_EQ(Find(path, pattern, 0), static_cast<std::int64_t>(at));
        EXPECT_EQ(Find(path, pattern, 0, 333333), static_cast<std::int64_t>(at));
        // Starting one byte in passes the only match.
        EXPECT_EQ(Find(path, pattern, at + 1), -1);
        // Cut just before the match ends, it is not there.
        EXPECT_EQ(Find(path, pattern, 0, UINT64_MAX, at + 6), -1);
        EXPECT_EQ(Find(path, pattern, 0, UINT64_MAX, at + 7), static_cast<std::int64_t>(at));
    }
}

TEST_F(FinderFiles, MissingFileFails) {
    ByteFinder finder;
    orbelin::FileFailure failure;
    const std::string path = (mFolder / "missing").string();
    // A missing file fails at Start with its path and a reason, and a later Step reports
    // FileError.
    EXPECT_FALSE(finder.Start(path, *ParseHexPattern("90"), 0, UINT64_MAX, failure));
    EXPECT_EQ(failure.Path, path);
    EXPECT_FALSE(failure.Reason.empty());
    EXPECT_EQ(finder.Step(100), FindStatus::FileError);
}

// A file that lost its end after the search began ends where it ends now.
TEST_F(FinderFiles, FileShrunkDuringTheSearch) {
    // The pattern 90 91 never matches the all-90 data.
    const std::string path = Write(std::vector<std::uint8_t>(3 * ByteFinder::kChunkSize, 0x90));
    ByteFinder finder;
    orbelin::FileFailure failure;
    ASSERT_TRUE(finder.Start(path, *ParseHexPattern("90 91"), 0, UINT64_MAX, failure));
    EXPECT_EQ(finder.Step(ByteFinder::kChunkSize), FindStatus::Running);
    // The file is cut to one chunk plus ten bytes after the first chunk has been searched.
    std::filesystem::resize_file(path, ByteFinder::kChunkSize + 10);
    EXPECT_EQ(finder.Step(UINT64_MAX), FindStatus::NotFound);
    // The search stops at kChunkSize + 9, one byte before the new end.
    EXPECT_EQ(finder.Position(), ByteFinder::kChunkSize + 9);
}

// The last bytes of the largest file that can be listed, sparse.
TEST_F(FinderFiles, LastBytesOfAFileOfFourGibibytesLessOne) {
    // The file is 0xFFFFFFFF bytes long, and DE AD BE EF fills places 0xFFFFFFFB to 0xFFFFFFFE.
    const std::string path = (mFolder / "large").string();
    const std::vector<std::uint8_t> tail = orbelin::HexBytes("DE AD BE EF");
    ASSERT_TRUE(orbelin::test::MakeSparseFile(path, 0xFFFFFFFFu, {}));
    ASSERT_TRUE(orbelin::test::WriteAt(path, 0xFFFFFFFFu - tail.size(),
                                       std::string_view(reinterpret_cast<const char*>(tail.data()), tail.size())));

    // The search starts three chunks before the end.
    const std::uint64_t nearEnd = 0xFFFFFFFFu - 3 * ByteFinder::kChunkSize;
    // The tail starts at 0xFFFFFFFB, and EF alone sits at 0xFFFFFFFE. The five-byte pattern would
    // need a byte past the end, and starting at the length itself finds nothing.
    EXPECT_EQ(Find(path, "DE AD ?? EF", nearEnd), 0xFFFFFFFF - 4);
    EXPECT_EQ(Find(path, "EF", nearEnd), 0xFFFFFFFF - 1);
    EXPECT_EQ(Find(path, "DE AD BE EF 00", nearEnd), -1);
    EXPECT_EQ(Find(path, "EF", 0xFFFFFFFFu - 1), 0xFFFFFFFF - 1);
    EXPECT_EQ(Find(path, "EF", 0xFFFFFFFFu), -1);
}

}  // namespace
}  // namespace dravel::test
