/*
 * Tests a file comparison engine by writing small files into a temporary folder, building a
 * CompareRequest and driving a CompareRun, either through CompareFiles or through Start followed
 * by Step calls, then checking what reached the sink. A bracket markup gives both the file bytes
 * and the lines a run must list, and a plain byte-by-byte reference run supplies the expected
 * lines for random larger data. Further tables cover hex offset parsing, range checks, failing
 * special files, the 32-bit offset limit, line formatting per code page, and the packing and
 * offset search of ResultStore. Each test makes its own TempDir, and its files are named base and
 * other.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "byte_scan.h"
#include "code_page.h"
#include "compare_run.h"
#include "offset_range.h"
#include "result_line.h"
#include "result_store.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace compare::test {

namespace {

// One listed line, an offset and its byte. The defaulted equality lets whole vectors of recorded
// and expected lines be compared with EXPECT_EQ.
struct Line {
    std::uint32_t Offset;
    std::uint8_t Byte;
    bool operator==(const Line&) const = default;
};

// Found by gtest through argument-dependent lookup to print a failing Line, for example {1A2F,
// 41}. Eight hex digits plus the byte and punctuation fit easily in 32 chars.
void PrintTo(const Line& line, std::ostream* os) {
    char text[32];
    std::snprintf(text, sizeof text, "{%X, %02X}", line.Offset, line.Byte);
    *os << text;
}

// A sink that keeps every line it is offered, in order. It always returns true, so it takes every
// line the run hands it.
class Recorder final : public ResultSink {
public:
    bool AddLine(std::uint32_t offset, std::uint8_t byte) override {
        Lines.push_back({offset, byte});
        return true;
    }
    std::vector<Line> Lines;
};

class TempDir {
public:
    // Writes in binary mode, so bytes such as newlines land unchanged. The temporary stream closes
    // at the end of the statement, so the file is complete before the path is returned.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string path = (Path / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A file of the given length that holds zeros (a hole, so it takes no
    // room) except for the bytes set that lie within it.
    std::string Sparse(const std::string& name, std::uint64_t length,
                       std::initializer_list<std::pair<std::uint64_t, std::uint8_t>> bytes = {}) const {
        // A failure to make the file is recorded through EXPECT_TRUE, but the path is still
        // returned and the test carries on.
        const std::string path = (Path / name).string();
        EXPECT_TRUE(orbelin::test::MakeSparseFile(path, length, bytes));
        return path;
    }

    // Sorted so that two listings compare equal whatever order the directory iterator yields.
    // Tests take one before and one after a run to show nothing was created.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(Path)) entries.push_back(entry.path());
        std::sort(entries.begin(), entries.end());
        return entries;
    }

private:
    orbelin::test::TempFolder mFolder{"compare-test"};

public:
    // Declared after mFolder, so this reference binds only once the folder is built. Members are
    // initialised in declaration order, whatever their access.
    const fs::path& Path = mFolder.Path();
};

// Markup: the file's bytes are the characters outside the brackets; the
// bracketed ones are the bytes the run lists from that file.
std::string Bytes(std::string_view markup) {
    // For example, "ab[cd]ef" gives the six bytes "abcdef".
    std::string bytes;
    for (char c : markup) {
        if (c != '[' && c != ']') bytes += c;
    }
    return bytes;
}

// Only file bytes advance the offset, so brackets never shift it. For example, "ab[cd]ef" gives
// {2,'c'} and {3,'d'}.
std::vector<Line> Marked(std::string_view markup) {
    std::vector<Line> lines;
    bool inside = false;
    std::uint32_t offset = 0;
    for (char c : markup) {
        if (c == '[') {
            inside = true;
        } else if (c == ']') {
            inside = false;
        } else {
            if (inside) lines.push_back({offset, static_cast<std::uint8_t>(c)});
            ++offset;
        }
    }
    return lines;
}

// The four combinations of two request flags. IsSmart and IsReverse split a mode back into those
// flags.
enum class RunMode { Plain, Smart, Reverse, SmartReverse };

bool IsSmart(RunMode mode) { return mode == RunMode::Smart || mode == RunMode::SmartReverse; }
bool IsReverse(RunMode mode) { return mode == RunMode::Reverse || mode == RunMode::SmartReverse; }

// Plain and reverse runs list the base file's bytes, smart runs the other
// file's, so the brackets of that file give the expected lines. From and To
// left empty take the window's defaults: 0 and the base file's length.
struct EngineCase {
    std::string_view Name;
    RunMode Mode;
    std::string_view Base;
    std::string_view Other;
    std::string_view From;
    std::string_view To;
    std::string_view Shorter;  // "base", "other" or "" for equal lengths
};

// Example, SmartSkipsInsertedByte: base ABC, other AXBC. In round 0 the two A bytes are equal, so
// both files advance. In round 1, B differs from X, so X at other offset 1 is listed and the base
// holds. In round 2, B equals B. The rounds stop at the base length of 3, and the closing lines
// name base.
constexpr EngineCase kEngineCases[] = {
    {"IdenticalListsNothing", RunMode::Plain, "abcdef", "abcdef", "", "", ""},
    {"DifferenceAtOffsetZero", RunMode::Plain, "[a]bc", "[x]bc", "", "", ""},
    {"DifferencesInTheMiddle", RunMode::Plain, "ab[cd]ef", "ab[xy]ef", "", "", ""},
    {"BaseShorterComparesBaseLength", RunMode::Plain, "0123456[7]89", "0123456x89ab", "", "", "base"},
    {"OtherShorterClipsTheEnd", RunMode::Plain, "0123[4]5", "0123x", "", "", "other"},
    {"TypedRangeInsideBoth", RunMode::Plain, "012[3]4[5]6789", "0x2x4x6x8x", "2", "6", ""},
    {"EndBeyondBothIsClipped", RunMode::Plain, "ab[c]", "abx", "0", "FFFF", ""},
    {"StartBeyondShorterIsEmpty", RunMode::Plain, "abcdef", "xyz", "4", "6", "other"},
    {"StartAtEndIsEmpty", RunMode::Plain, "abcd", "wxyz", "4", "4", ""},
    {"EmptyFiles", RunMode::Plain, "", "", "", "", ""},
    {"ReverseListsEqualBytes", RunMode::Reverse, "a[b]c[d]", "xbyd", "", "", ""},
    {"ReverseOfIdenticalListsAll", RunMode::Reverse, "[abc]", "abc", "", "", ""},
    {"SmartSkipsInsertedByte", RunMode::Smart, "ABC", "A[X]BC", "", "", "base"},
    {"SmartInsertionRunsAhead", RunMode::Smart, "abcdef", "ab[XYZ]cd", "", "", "base"},
    {"SmartFromTypedStart", RunMode::Smart, "xxABC", "xxA[Q]BC", "2", "", "base"},
    {"SmartIdenticalListsNothing", RunMode::Smart, "abcdef", "abcdef", "", "", ""},
    {"SmartBaseByteHoldsOnMismatch", RunMode::Smart, "aab", "a[b]a", "", "", ""},
    {"SmartReverseHoldsOnEqual", RunMode::SmartReverse, "AAB", "[AA]x", "", "", ""},
    {"SmartReverseMovesBothOnDifference", RunMode::SmartReverse, "abc", "x[b]y", "", "", ""},
};

// Prints only the case name when gtest reports a failing parameter.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.Name; }

class EngineTable : public ::testing::TestWithParam<EngineCase> {};

// Runs one table case and checks every output of the run. Start may already finish, for example
// when the range is empty; otherwise Step is called until the status leaves Running. The expected
// lines come from the brackets of the other file in smart modes and of the base file otherwise.
// When lengths differ, the closing lines must be a blank line, "EOF met in " and the shorter path;
// when they are equal, there are none.
void CheckCase(const EngineCase& c, std::size_t bufferSize, std::uint64_t budget) {
    TempDir dir;
    CompareRequest request =
        DefaultRequest(dir.Write("base", Bytes(c.Base)), dir.Write("other", Bytes(c.Other)), Bytes(c.Base).size());
    if (!c.From.empty()) request.FromText = c.From;
    if (!c.To.empty()) request.ToText = c.To;
    request.Smart = IsSmart(c.Mode);
    request.Reverse = IsReverse(c.Mode);

    CompareRun run(bufferSize);
    Recorder recorder;
    RunStatus status = run.Start(request);
    while (status == RunStatus::Running) status = run.Step(recorder, budget);

    ASSERT_EQ(status, RunStatus::Finished);
    EXPECT_EQ(recorder.Lines, Marked(IsSmart(c.Mode) ? c.Other : c.Base));
    // With Shorter empty this picks OtherPath, but the value is only read when lengths differ.
    const std::string shorter = c.Shorter == "base" ? request.BasePath : request.OtherPath;
    EXPECT_EQ(run.LengthsDiffer(), !c.Shorter.empty());
    if (!c.Shorter.empty()) {
        EXPECT_EQ(run.ShorterPath(), shorter);
    }
    const std::vector<std::string> closing =
        c.Shorter.empty() ? std::vector<std::string>() : std::vector<std::string>({"", "EOF met in ", shorter});
    EXPECT_EQ(ClosingLines(run), closing);
}

// The default buffer, with a budget so large that each Step can go as far as the run allows.
TEST_P(EngineTable, ListsTheMarkedBytes) { CheckCase(GetParam(), FileStream::kDefaultBufferSize, UINT64_MAX); }

// Buffers of a byte or a few and steps of one round put every pair on a
// refill or slice boundary.
TEST_P(EngineTable, SameLinesAcrossBufferAndSliceBoundaries) {
    // Six runs per case. Every buffer and budget pair must give the same lines and closing state
    // as the default run.
    for (std::size_t bufferSize : {1, 2, 3}) {
        for (std::uint64_t budget : {1, 2}) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", budget " + std::to_string(budget));
            CheckCase(GetParam(), bufferSize, budget);
        }
    }
}

// The generator names each instance after the case, for example
// Modes/EngineTable.ListsTheMarkedBytes/EmptyFiles.
INSTANTIATE_TEST_SUITE_P(Modes, EngineTable, ::testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Fits is the expected return of ReadHexOffset. Value is checked only when Fits is true.
struct HexCase {
    std::string_view Text;
    bool Fits;
    std::uint32_t Value;
};

// The table shows that leading hex digits are read in either case until the first other char, so
// "1aZ9" gives 1A. Text that starts with no hex digit reads as 0 and still fits, so "0x3" gives 0.
// Leading zeros do not count towards the width, while a value needing more than 32 bits fails.
constexpr HexCase kHexCases[] = {
    {"FFFF", true, 65535},
    {"8000", true, 32768},
    {"0000FFFF", true, 65535},
    {"00000010", true, 16},
    {"1aZ9", true, 0x1A},
    {"ffffffff", true, 0xFFFFFFFF},
    {"0000000000000001", true, 1},
    {"", true, 0},
    {" 3", true, 0},
    {"-1", true, 0},
    {"0x3", true, 0},
    {"G1", true, 0},
    {"100000000", false, 0},
    {"FFFFFFFFF", false, 0},
    {"123456789ABCDEF0", false, 0},
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class HexTable : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTable, ReadsLeadingHexDigits) {
    const HexCase& c = GetParam();
    // Starting at 12345 shows that ReadHexOffset overwrites the value, for example with 0 for the
    // empty text.
    std::uint32_t value = 12345;
    EXPECT_EQ(ReadHexOffset(c.Text, value), c.Fits) << c.Text;
    if (c.Fits) {
        EXPECT_EQ(value, c.Value) << c.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, HexTable, ::testing::ValuesIn(kHexCases));

// RangeError selects whether CompareFiles must return RunStatus::RangeError or Finished.
struct RangeCase {
    std::string_view Name;
    std::uint32_t BaseLength;
    std::uint32_t OtherLength;
    std::string_view From;
    std::string_view To;
    bool RangeError;
};

// A start after the end is an error, and so is a start beyond both lengths: 7 is past both 4 and
// 6. A start past only one file is accepted: 5 is within the 6 of the other file. A start equal to
// both lengths gives an empty range. Text wider than 32 bits fails, and "-1" reads as 0, so it
// passes.
constexpr RangeCase kRangeCases[] = {
    {"StartAfterEnd", 32, 32, "00000010", "00000008", true},
    {"StartBeyondBoth", 4, 6, "00000007", "00000008", true},
    {"StartBeyondOnlyOne", 4, 6, "00000005", "00000008", false},
    {"StartAtBothEnds", 4, 4, "4", "4", false},
    {"StartTooWide", 4, 4, "100000000", "100000000", true},
    {"EndTooWide", 4, 4, "0", "100000000", true},
    {"EndLargest", 4, 4, "0", "FFFFFFFF", false},
    {"SignedLooking", 4, 4, "-1", "4", false},
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }

class RangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTable, ChecksTheRangeBeforeListing) {
    const RangeCase& c = GetParam();
    TempDir dir;
    // Aggregate order is base path, other path, from text and to text. The flags left out keep
    // their default member values.
    CompareRequest request{dir.Write("base", std::string(c.BaseLength, 'a')),
                           dir.Write("other", std::string(c.OtherLength, 'b')), std::string(c.From), std::string(c.To)};
    CompareRun run;
    Recorder recorder;
    EXPECT_EQ(CompareFiles(request, recorder, run), c.RangeError ? RunStatus::RangeError : RunStatus::Finished);
    if (c.RangeError) {
        EXPECT_TRUE(recorder.Lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeTable, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The start of 5 is within the 8-byte base, so the range is accepted. The end is then clipped to
// the 2 bytes of the other file. Rounds of 0 shows the count is not taken as 2 − 5, which in
// 32-bit unsigned arithmetic would be FFFFFFFD.
TEST(CompareRun, EmptyRangeNeverWraps) {
    TempDir dir;
    // A start beyond the shorter file leaves the clipped end below the start.
    CompareRequest request{dir.Write("base", "abcdefgh"), dir.Write("other", "ab"), "5", "8", true, false};
    CompareRun run;
    Recorder recorder;
    EXPECT_EQ(CompareFiles(request, recorder, run), RunStatus::Finished);
    EXPECT_EQ(run.RangeStart(), 5u);
    EXPECT_EQ(run.RangeEnd(), 2u);
    EXPECT_EQ(run.BaseLength(), 8u);
    EXPECT_EQ(run.OtherLength(), 2u);
    EXPECT_EQ(run.Rounds(), 0u);
    EXPECT_TRUE(recorder.Lines.empty());
    EXPECT_TRUE(run.LengthsDiffer());
}

// Only regular files are read; anything else fails at once (no open may
// wait for a FIFO's writer) with a reason, and nothing is created.
struct FileErrorCase {
    std::string_view Name;
    // None: a path where nothing is.
    std::optional<orbelin::test::SpecialKind> Kind;
    std::string_view Reason;
};

// Reason is the exact text the failure must carry.
constexpr FileErrorCase kFileErrorCases[] = {
    {"Missing", std::nullopt, "No such file or directory"},
    {"Directory", orbelin::test::SpecialKind::Folder, "Is a directory"},
    {"Fifo", orbelin::test::SpecialKind::Fifo, "Not a regular file (a FIFO)"},
    {"Socket", orbelin::test::SpecialKind::Socket, "Not a regular file (a socket)"},
    {"DevZero", orbelin::test::SpecialKind::Device, "Not a regular file (a character device)"},
};

void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.Name; }

class FileErrorTable : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrorTable, NamesTheFileAndCreatesNothing) {
    const FileErrorCase& c = GetParam();
    // SpecialKindMissing gives a non-empty text when this kind cannot be made here, and the test
    // is skipped with that text.
    if (c.Kind && !orbelin::test::SpecialKindMissing(*c.Kind).empty()) {
        GTEST_SKIP() << orbelin::test::SpecialKindMissing(*c.Kind);
    }
    TempDir dir;
    const std::string present = dir.Write("present", "abc");
    std::optional<orbelin::test::SpecialFile> made;
    if (c.Kind) {
        made.emplace(*c.Kind, dir.Path / "special");
        ASSERT_TRUE(made->Made()) << made->Problem();
    }
    // For Missing, nothing is made, and the path names an entry that does not exist.
    const std::string special = made ? made->Path() : (dir.Path / "special").string();
    // Taken after the special entry is made, so only what measuring and the runs might add is
    // compared at the end.
    const std::vector<fs::path> before = dir.Entries();

    std::uint64_t length = 7;
    orbelin::FileFailure failure;
    EXPECT_FALSE(MeasureFile(special, length, failure));
    EXPECT_EQ(failure.Path, special);
    EXPECT_EQ(failure.Reason, c.Reason);
    // The special entry is tried as either file. The failure must name it, not the present file,
    // on both sides.
    for (const bool baseSpecial : {true, false}) {
        SCOPED_TRACE(baseSpecial ? "as the base file" : "as the other file");
        CompareRequest request{baseSpecial ? special : present, baseSpecial ? present : special, "0", "3"};
        CompareRun run;
        Recorder recorder;
        EXPECT_EQ(CompareFiles(request, recorder, run), RunStatus::FileError);
        EXPECT_EQ(run.Failure().Path, special);
        EXPECT_EQ(run.Failure().Reason, c.Reason);
        EXPECT_TRUE(recorder.Lines.empty());
    }
    EXPECT_EQ(dir.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileErrorTable, ::testing::ValuesIn(kFileErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file cut short while the run reads it ends the run, named as listed.
TEST(CompareRun, FileCutShortDuringTheRunIsNamed) {
    TempDir dir;
    const std::string other = dir.Write("other", std::string(64, 'b'));
    const CompareRequest request{dir.Write("base", std::string(64, 'a')), other, "0", "40"};
    CompareRun run(16);
    ASSERT_EQ(run.Start(request), RunStatus::Running);
    Recorder recorder;
    ASSERT_EQ(run.Step(recorder, 16), RunStatus::Running);
    fs::resize_file(other, 20);
    EXPECT_EQ(run.Step(recorder, UINT64_MAX), RunStatus::FileError);
    EXPECT_EQ(run.Failure().Path, other);
    EXPECT_EQ(run.Failure().Reason, "The file became shorter while it was read");
    EXPECT_EQ(recorder.Lines.size(), 16u);
}

// The store is built with 3 as its argument, and all 8 byte pairs differ. The run still reports
// Finished, but it is Truncated and the store holds 3 lines.
TEST(CompareRun, FullSinkEndsTheRunEarly) {
    TempDir dir;
    CompareRequest request{dir.Write("base", "aaaaaaaa"), dir.Write("other", "bbbbbbbb"), "0", "8"};
    ResultStore store(3);
    CompareRun run;
    EXPECT_EQ(CompareFiles(request, store, run), RunStatus::Finished);
    EXPECT_TRUE(run.Truncated());
    EXPECT_EQ(store.Size(), 3u);
}

// A full list stops the run at the first line it cannot take, whatever the
// mode, and reports it with that line's offset.
struct StopCase {
    // StoppedAt is the offset of the first line the store refused, in the file that mode lists.
    std::string_view Name;
    RunMode Mode;
    std::string_view Base;
    std::string_view Other;
    std::size_t Limit;
    std::uint32_t StoppedAt;
};

// In Plain, lines fall at 1 to 7; with a limit of 3, the store keeps 1, 2 and 3 and refuses 4. In
// Smart, X, Y and Z fall at other offsets 1 to 3; with a limit of 2, the run refuses offset 3. In
// Reverse, equal bytes fall at 0, 1, 3 and 4; with a limit of 3, it refuses offset 4.
constexpr StopCase kStopCases[] = {
    {"Plain", RunMode::Plain, "aaaaaaaa", "abbbbbbb", 3, 4},
    {"SmartStopsInTheOtherFile", RunMode::Smart, "ABCDEF", "AXYZBCDEF", 2, 3},
    {"Reverse", RunMode::Reverse, "abcdefgh", "abxdefgh", 3, 4},
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.Name; }

class StopTable : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTable, FullListSaysWhereTheRunStopped) {
    const StopCase& c = GetParam();
    TempDir dir;
    // An end of FFFF lies beyond both files and is clipped to their length.
    CompareRequest request{dir.Write("base", c.Base), dir.Write("other", c.Other), "0", "FFFF", IsSmart(c.Mode),
                           IsReverse(c.Mode)};
    ResultStore store(c.Limit);
    CompareRun run;
    ASSERT_EQ(CompareFiles(request, store, run), RunStatus::Finished);
    EXPECT_TRUE(run.Truncated());
    EXPECT_EQ(store.Size(), c.Limit);
    EXPECT_EQ(run.StoppedAt(), c.StoppedAt);
    EXPECT_EQ(WhatWasLeftOut(run), LeftOut::ListFull);
}

INSTANTIATE_TEST_SUITE_P(Modes, StopTable, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// 120000000h is 4.5 GiB, past any 32-bit offset. A byte set there can never be listed, so every
// LimitTable run must list nothing.
constexpr std::uint64_t kPastLimitOffset = 0x120000000;

// Offsets end at FFFFFFFF, so from there on nothing can be listed. The files
// are sparse, zero but for one byte of the other at 120000000h, and the
// ranges start near their end, so no case reads much.
struct LimitCase {
    // LeftOut is whether the run must report bytes it could not reach because of the limit.
    std::string_view Name;
    std::uint64_t BaseLength;
    std::uint64_t OtherLength;
    std::string_view From;
    std::string_view To;
    bool Smart;
    bool LeftOut;
};

// A range reaching FFFFFFFF leaves bytes out when both files hold offset FFFFFFFF. A file of 4 GiB
// does hold it, because its last offset is FFFFFFFF. A file of 4 GiB − 1 ends at FFFFFFFE, so
// nothing is left out. A typed end of FFFFFFFE, or a shorter other file, also means nothing is cut
// by the limit. Where the other file is shorter than 120000000h, the set byte lies outside it and
// is not written.
constexpr LimitCase kLimitCases[] = {
    {"BothPastTheLimit", 5 * kGiB, 5 * kGiB, "FFFFF000", "FFFFFFFF", false, true},
    {"SmartBothPastTheLimit", 5 * kGiB, 5 * kGiB, "FFFFF000", "FFFFFFFF", true, true},
    {"OtherHoldsJustTheLastOffset", 5 * kGiB, 4 * kGiB, "FFFFF000", "FFFFFFFF", false, true},
    {"StartAtTheLimit", 5 * kGiB, 5 * kGiB, "FFFFFFFF", "FFFFFFFF", false, true},
    {"OtherEndsAtTheLimit", 5 * kGiB, 4 * kGiB - 1, "FFFFF000", "FFFFFFFF", false, false},
    {"OnlyBasePastTheLimit", 5 * kGiB, 4096, "0", "FFFFFFFF", false, false},
    {"EndTypedBelowTheLimit", 5 * kGiB, 5 * kGiB, "FFFFF000", "FFFFFFFE", false, false},
    {"ShortRangeTyped", 5 * kGiB, 5 * kGiB, "0", "1000", false, false},
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

class LimitTable : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTable, SaysWhenBytesPastTheLimitWereLeftOut) {
    const LimitCase& c = GetParam();
    TempDir dir;
    const std::string base = dir.Sparse("base", c.BaseLength);
    const std::string other = dir.Sparse("other", c.OtherLength, {{kPastLimitOffset, 0x01}});
    CompareRequest request{base, other, std::string(c.From), std::string(c.To), c.Smart, false};
    CompareRun run;
    Recorder recorder;
    ASSERT_EQ(CompareFiles(request, recorder, run), RunStatus::Finished);
    // Every reachable byte is zero in both files, so no pair differs.
    EXPECT_TRUE(recorder.Lines.empty());
    EXPECT_EQ(run.LeftOutPastLimit(), c.LeftOut);
    EXPECT_EQ(WhatWasLeftOut(run), c.LeftOut ? LeftOut::PastLimit : LeftOut::Nothing);
    // The closing lines still go by the true lengths.
    EXPECT_EQ(run.BaseLength(), c.BaseLength);
    EXPECT_EQ(run.LengthsDiffer(), c.BaseLength != c.OtherLength);
}

INSTANTIATE_TEST_SUITE_P(Ranges, LimitTable, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// DefaultRangeEnd caps 5 GiB at "FFFFFFFF". The notice shows the end is exclusive, since offsets
// up to FFFF:FFFE are compared, and it prints offsets as two 16-bit halves. The same CompareRun is
// then started again with a start of FFFFFFFF. That range is empty, so Start returns Finished at
// once, and the notice says no offsets were compared.
TEST(CompareRun, DefaultRangeOfHugeFilesLeavesTheRestOut) {
    TempDir dir;
    const std::string base = dir.Sparse("base", 5 * kGiB);
    CompareRequest request{base, dir.Sparse("other", 5 * kGiB, {{kPastLimitOffset, 0x01}}), "00000000",
                           DefaultRangeEnd(5 * kGiB)};
    CompareRun run;
    ASSERT_EQ(run.Start(request), RunStatus::Running);
    EXPECT_EQ(run.RangeEnd(), 0xFFFFFFFFu);
    EXPECT_TRUE(run.LeftOutPastLimit());
    EXPECT_EQ(PastLimitNotice(run),
              "Both files go on past offset FFFF:FFFE, but a range cannot end beyond FFFFFFFF: only offsets "
              "0000:0000 to FFFF:FFFE were compared, and the bytes from offset FFFF:FFFF on were not.");

    request.FromText = "FFFFFFFF";
    ASSERT_EQ(run.Start(request), RunStatus::Finished);
    EXPECT_EQ(PastLimitNotice(run),
              "Both files go on past offset FFFF:FFFE, but a range cannot end beyond FFFFFFFF: no offsets were "
              "compared, and the bytes from offset FFFF:FFFF on were not.");
}

// The byte-by-byte steps of the comparison, written out plainly, as the
// oracle for the scanning engine on larger data.
std::vector<Line> ReferenceRun(const std::string& base, const std::string& other, std::uint32_t start,
                               std::uint32_t end, bool smart, bool reverse) {
    // The end is clipped to the shorter file when it lies beyond either one. Each round from start
    // to end compares the two positions. A pair is listed when it differs, or, in reverse, when it
    // is equal. In smart mode a listed pair keeps the base position, while the other position
    // moves every round, so it runs ahead. Example: base aab, other aba, smart: in round 1, a
    // differs from b, so {1,'b'} is listed and the base holds at 1. In round 2, a equals a.
    std::vector<Line> lines;
    if (end > base.size() || end > other.size()) end = static_cast<std::uint32_t>(std::min(base.size(), other.size()));
    std::uint32_t basePos = start;
    std::uint32_t otherPos = start;
    // The round count is end − start whatever the mode. A start at or past the end runs no round,
    // and since otherPos equals the round and basePos never passes it, both indexes stay below the
    // clipped end.
    for (std::uint32_t round = start; round < end; ++round) {
        const bool reported = (base[basePos] == other[otherPos]) == reverse;
        if (reported) {
            lines.push_back(smart ? Line{otherPos, static_cast<std::uint8_t>(other[otherPos])}
                                  : Line{basePos, static_cast<std::uint8_t>(base[basePos])});
        }
        if (!smart || !reported) ++basePos;
        ++otherPos;
    }
    return lines;
}

TEST(CompareRun, MatchesByteStepsOnLargerData) {
    // A fixed seed makes every trial repeat exactly on failure.
    std::mt19937 rng(42);
    TempDir dir;
    for (int trial = 0; trial < 24; ++trial) {
        // Base lengths run from 2000 to 6999. About three bytes in four come from 'a' to 'c', so
        // equal stretches and accidental matches are both common.
        std::string base(2000 + rng() % 5000, '\0');
        for (char& c : base) c = static_cast<char>(rng() % 4 == 0 ? rng() : 'a' + rng() % 3);
        std::string other = base;
        // Runs of changes, insertions and deletions, so both the long equal
        // stretches and the bursts are taken.
        for (int edit = 0; edit < 12; ++edit) {
            // Twelve erasures of at most 150 bytes remove at most 1800 of at least 2000 bytes. The
            // modulo therefore never sees an empty string. An erase past the end simply stops at
            // the end.
            const std::size_t at = rng() % other.size();
            const std::size_t length = 1 + rng() % 150;
            switch (rng() % 3) {
                case 0:
                    for (std::size_t i = at; i < std::min(other.size(), at + length); ++i)
                        other[i] = static_cast<char>(rng());
                    break;
                case 1: other.insert(at, std::string(length, static_cast<char>(rng()))); break;
                default: other.erase(at, length); break;
            }
        }
        // Across every four trials all four smart and reverse combinations occur.
        const bool smart = trial % 2 == 1;
        const bool reverse = trial % 4 >= 2;
        // Every third trial starts at up to 199. The end is at most 99 bytes short of a base of at
        // least 2000, so start always stays below end.
        const auto start = static_cast<std::uint32_t>(trial % 3 == 0 ? rng() % 200 : 0);
        const auto end = static_cast<std::uint32_t>(base.size() - rng() % 100);
        // The from text is set to "0" here and then replaced by the start written in hex below.
        // DefaultRangeEnd gives the end as eight hex digits.
        CompareRequest request{dir.Write("base", base),
                               dir.Write("other", other),
                               std::to_string(0),
                               DefaultRangeEnd(end),
                               smart,
                               reverse};
        char startText[16];
        std::snprintf(startText, sizeof startText, "%X", start);
        request.FromText = startText;

        // A small odd buffer puts refills at offsets unlike those of the default buffer. Both must
        // match the reference.
        for (std::size_t bufferSize : {std::size_t{97}, FileStream::kDefaultBufferSize}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", buffer " + std::to_string(bufferSize));
            CompareRun run(bufferSize);
            Recorder recorder;
            ASSERT_EQ(CompareFiles(request, recorder, run), RunStatus::Finished);
            EXPECT_EQ(recorder.Lines, ReferenceRun(base, other, start, end, smart, reverse));
        }
    }
}

TEST(ByteScan, FindsTheFirstDifferenceAndEqualityAtEveryPlace) {
    std::vector<std::uint8_t> a(300);
    // Bytes are i·7 modulo 256, so neighbours differ and no two arrays match by accident.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t at = 0; at <= a.size(); ++at) {
        std::vector<std::uint8_t> same = a;
        // Flipping the top bit makes at the only difference. At 300 nothing changes, and the
        // result must be the length, 300.
        if (at < a.size()) same[at] ^= 0x80;
        EXPECT_EQ(FirstDifference(a.data(), same.data(), a.size()), at);

        std::vector<std::uint8_t> different(a.size());
        // Adding 1 modulo 256 never leaves a byte equal, so the byte restored at at is the only
        // equal pair.
        for (std::size_t i = 0; i < a.size(); ++i) different[i] = static_cast<std::uint8_t>(a[i] + 1);
        if (at < a.size()) different[at] = a[at];
        EXPECT_EQ(FirstEqual(a.data(), different.data(), a.size()), at);
    }
    EXPECT_EQ(FirstDifference(a.data(), a.data(), 0), 0u);
}

struct LineCase {
    std::string_view CodePageName;
    std::uint32_t Offset;
    std::uint8_t Byte;
    std::string_view Text;
};

// Lines are "hhhh:llll", four spaces, two hex digits, three spaces, then the char in UTF-8, so
// 10000h prints as 0001:0000. Control bytes and bytes a page leaves unmapped, such as 81 and 9D
// here, print as '.'. A space prints as itself.
constexpr LineCase kLineCases[] = {
    {"windows-1252", 0x1A2F, 0x41, "0000:1A2F    41   A"},
    {"windows-1252", 0, 0x00, "0000:0000    00   ."},
    {"windows-1252", 0xFFFFFFFF, 0x0A, "FFFF:FFFF    0A   ."},
    {"windows-1252", 0x10000, 0x0D, "0001:0000    0D   ."},
    {"windows-1252", 5, 0x7F, "0000:0005    7F   ."},
    {"windows-1252", 5, 0x81, "0000:0005    81   ."},
    {"windows-1252", 5, 0x9D, "0000:0005    9D   ."},
    {"windows-1252", 5, 0x80, "0000:0005    80   \xE2\x82\xAC"},
    {"windows-1252", 5, 0xE9, "0000:0005    E9   \xC3\xA9"},
    {"windows-1252", 5, 0x20, "0000:0005    20    "},
    {"windows-1253", 5, 0xC1, "0000:0005    C1   \xCE\x91"},
    {"windows-1253", 5, 0xAA, "0000:0005    AA   ."},
    {"ISO-8859-7", 5, 0x85, "0000:0005    85   ."},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.CodePageName << " byte " << int{c.Byte}; }

class LineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTable, FormatsOffsetByteAndCharacter) {
    const LineCase& c = GetParam();
    // The page is looked up by name, and Valid confirms that name was known.
    const orbelin::CodePage page{std::string(c.CodePageName)};
    ASSERT_TRUE(page.Valid());
    const LineFormatter formatter(page);
    EXPECT_EQ(formatter.Line(c.Offset, c.Byte), c.Text);
    char buffer[LineFormatter::kMaxLineSize];
    // Write fills a buffer of at most kMaxLineSize and returns its size, which includes the
    // closing newline that Line leaves off.
    const std::size_t size = formatter.Write(buffer, c.Offset, c.Byte);
    EXPECT_EQ(std::string_view(buffer, size), std::string(c.Text) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Bytes, LineTable, ::testing::ValuesIn(kLineCases));

// The bound a copy of many lines is sized by: no line is longer, and one is
// as long (the euro sign takes three bytes).
TEST(LineFormatter, LongestLineSizeBoundsEveryLine) {
    // 22 bytes is the 9-char offset, 4 spaces, 2 hex digits, 3 spaces, a 3-byte char and the
    // newline. Expecting 22 for each page means each has a byte whose char takes three UTF-8
    // bytes.
    for (const auto& [name, longest] : {std::pair{"windows-1252", 22u}, {"windows-1253", 22u}, {"ISO-8859-7", 22u}}) {
        SCOPED_TRACE(name);
        const LineFormatter formatter{orbelin::CodePage(name)};
        std::size_t seen = 0;
        for (int b = 0; b < 256; ++b) {
            char buffer[LineFormatter::kMaxLineSize];
            seen = std::max(seen, formatter.Write(buffer, 0xFFFFFFFF, static_cast<std::uint8_t>(b)));
        }
        EXPECT_EQ(formatter.LongestLineSize(), seen);
        EXPECT_EQ(formatter.LongestLineSize(), longest);
    }
}

TEST(ResultStore, KeepsLinesAcrossBlocks) {
    // The checked indices sit on either side of 65536 and at both ends.
    ResultStore store;
    constexpr std::uint32_t kCount = 70000;
    for (std::uint32_t i = 0; i < kCount; ++i) ASSERT_TRUE(store.AddLine(i * 3, static_cast<std::uint8_t>(i)));
    ASSERT_EQ(store.Size(), kCount);
    for (std::uint32_t i : {0u, 65535u, 65536u, kCount - 1}) {
        EXPECT_EQ(store.Offset(i), i * 3);
        EXPECT_EQ(store.Byte(i), static_cast<std::uint8_t>(i));
    }
}

// Stored lines read back as added, whatever mix of runs, single lines and
// repeated bytes they form, across chunk boundaries, packed at any count and
// taking lines again after that. Packed, runs cost about a byte a line and
// single lines not much more than 5.
struct StoreCase {
    std::string_view Name;
    // Captureless lambdas convert to these function pointers, so the table can stay constexpr.
    // MaxBytesPerLine bounds MemoryBytes per stored line after the last pack.
    std::uint32_t (*OffsetOf)(std::uint32_t line);
    std::uint8_t (*ByteOf)(std::uint32_t line);
    double MaxBytesPerLine;
};

// Bytes follow line·37 modulo 256, shifted by one every 512 lines, so the byte column does not
// repeat a single value.
std::uint8_t Varied(std::uint32_t line) { return static_cast<std::uint8_t>(line * 37 + (line >> 9)); }

constexpr StoreCase kStoreCases[] = {
    {"LongRuns", [](std::uint32_t line) { return line + line / 1000 * 5; }, Varied, 1.02},
    {"ShortRuns", [](std::uint32_t line) { return line + line / 3 * 2; }, Varied, 3.05},
    {"SingleLines", [](std::uint32_t line) { return line * 7 + 3; }, Varied, 5.02},
    {"RunsThenSingles", [](std::uint32_t line) { return line < 40000 ? line : line * 2; }, Varied, 4.9},
    {"OneRepeatedByte", [](std::uint32_t line) { return line + 100; }, [](std::uint32_t) -> std::uint8_t { return 0; },
     0.02},
    {"RunWrapsPastTheLastOffset", [](std::uint32_t line) { return 0xFFFF0000u + line; }, Varied, 1.02},
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.Name; }

class StoreTable : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreTable, ReadsBackEveryLineCompactly) {
    const StoreCase& c = GetParam();
    ResultStore store;
    // A failed ASSERT here returns only from the lambda, after recording the failure.
    const auto expectAll = [&](std::uint32_t count) {
        ASSERT_EQ(store.Size(), count);
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_EQ(store.Offset(i), c.OffsetOf(i)) << "line " << i << " of " << count;
            ASSERT_EQ(store.Byte(i), c.ByteOf(i)) << "line " << i << " of " << count;
        }
    };
    std::uint32_t count = 0;
    // Lines are added up to each count, checked, packed, checked again, and then added again, so a
    // store keeps taking lines after a pack. Full checks stop above 70000; the last pack comes at
    // 1048576 lines.
    for (const std::uint32_t packedAt : {1u, 2u, 16383u, 16384u, 40001u, 65535u, 1u << 20}) {
        for (; count < packedAt; ++count) ASSERT_TRUE(store.AddLine(c.OffsetOf(count), c.ByteOf(count)));
        if (packedAt < 70000) expectAll(count);
        store.Pack();
        if (packedAt < 70000) expectAll(count);
    }
    EXPECT_EQ(store.Offset(count - 1), c.OffsetOf(count - 1));
    // For example, LongRuns at 1048576 lines may use up to about 1069547 bytes.
    EXPECT_LE(store.MemoryBytes(), c.MaxBytesPerLine * count);
}

INSTANTIATE_TEST_SUITE_P(Patterns, StoreTable, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Going to an offset finds the first line at or after it, as a search over
// every line's offset would: at each line's offset and either side of it,
// across chunk edges, in the chunk being filled and once packed.
TEST_P(StoreTable, FindsTheFirstLineAtOrAfterAnOffset) {
    const StoreCase& c = GetParam();
    // 40000 lines past FFFF0000 reach only FFFF9C40, so even RunWrapsPastTheLastOffset stays
    // sorted, as lower_bound needs.
    constexpr std::uint32_t kLines = 40001;  // two full chunks and part of a third
    ResultStore store;
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < kLines; ++i) {
        offsets.push_back(c.OffsetOf(i));
        ASSERT_TRUE(store.AddLine(offsets.back(), c.ByteOf(i)));
    }
    const auto expected = [&](std::uint32_t offset) {
        return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    };
    for (const bool packed : {false, true}) {
        if (packed) store.Pack();
        for (const std::uint32_t offset : {0u, UINT32_MAX, offsets.front(), offsets.back(), offsets.back() + 1}) {
            ASSERT_EQ(store.FirstAtOrAfter(offset), expected(offset)) << offset << (packed ? " packed" : "");
        }
        for (std::uint32_t i = 0; i < kLines; ++i) {
            // At offset 0, offsets[i] − 1 wraps to FFFFFFFF, where the expected answer is the line
            // count: no line lies there.
            for (const std::uint32_t offset : {offsets[i] - 1, offsets[i], offsets[i] + 1}) {
                ASSERT_EQ(store.FirstAtOrAfter(offset), expected(offset))
                    << "line " << i << " offset " << offset << (packed ? " packed" : "");
            }
        }
    }
}

TEST(ResultStore, EmptyListHasNoLineAtAnyOffset) {
    ResultStore store;
    // On an empty list the answer is 0, which equals Size, meaning no line.
    EXPECT_EQ(store.FirstAtOrAfter(0), 0u);
    store.Pack();
    EXPECT_EQ(store.FirstAtOrAfter(UINT32_MAX), 0u);
}

// The offsets a run reports only grow, in every mode: the base offset in a
// plain run, the other file's in a smart run, where it runs ahead.
TEST(ResultStore, LinesOfEveryModeAreInOffsetOrder) {
    std::mt19937 rng(11);
    // The bytes take only four values. Re-drawing every 50th byte sometimes changes it, and the
    // 8-byte insertion at 1000 makes smart runs reach ahead in the other file.
    std::string base(300000, '\0');
    for (char& c : base) c = static_cast<char>(rng() % 4);
    std::string other = base;
    for (std::size_t i = 0; i < other.size(); i += 50) other[i] = static_cast<char>(rng() % 4);
    other.insert(1000, "inserted");
    TempDir dir;
    const std::string basePath = dir.Write("base", base);
    const std::string otherPath = dir.Write("other", other);
    for (const bool smart : {false, true}) {
        for (const bool reverse : {false, true}) {
            CompareRequest request{basePath, otherPath, "0", DefaultRangeEnd(base.size()), smart, reverse};
            ResultStore store;
            CompareRun run;
            ASSERT_EQ(CompareFiles(request, store, run), RunStatus::Finished);
            store.Pack();
            ASSERT_GT(store.Size(), 1000u);
            for (std::size_t i = 1; i < store.Size(); ++i) {
                // Strictly rising offsets make each line the first at or after its own offset,
                // which the next loop checks.
                ASSERT_LT(store.Offset(i - 1), store.Offset(i)) << "smart " << smart << " reverse " << reverse;
            }
            for (const std::size_t line : {std::size_t{0}, store.Size() / 3, store.Size() - 1}) {
                EXPECT_EQ(store.FirstAtOrAfter(store.Offset(line)), line);
            }
        }
    }
}

// A reverse run over two similar files lists long runs of offsets.
TEST(ResultStore, ReverseRunOfSimilarFilesTakesAboutAByteALine) {
    std::mt19937 rng(7);
    std::string base(8 << 20, '\0');
    // Random bytes, with one byte in roughly each 1000 flipped by 20h, so a reverse run lists more
    // than 99% of offsets as long runs.
    for (char& c : base) c = static_cast<char>(rng());
    std::string other = base;
    for (std::size_t i = 0; i < other.size(); i += 1000) other[i + rng() % 1000] ^= 0x20;
    TempDir dir;
    CompareRequest request{
        dir.Write("base", base), dir.Write("other", other), "0", DefaultRangeEnd(base.size()), false, true};
    ResultStore store;
    CompareRun run;
    ASSERT_EQ(CompareFiles(request, store, run), RunStatus::Finished);
    store.Pack();
    ASSERT_GT(store.Size(), base.size() * 99 / 100);
    EXPECT_LE(store.MemoryBytes(), 1.02 * store.Size());
    for (std::size_t i : {std::size_t{0}, store.Size() / 2, store.Size() - 1}) {
        // A listed line must be a byte equal in both files, stored as the base byte.
        EXPECT_EQ(other[store.Offset(i)], base[store.Offset(i)]);
        EXPECT_EQ(store.Byte(i), static_cast<std::uint8_t>(base[store.Offset(i)]));
    }
}

TEST(DefaultRangeEnd, EightDigitsCappedAt32Bits) {
    // Lengths become eight upper-case hex digits, and any length above FFFFFFFF gives FFFFFFFF.
    EXPECT_EQ(DefaultRangeEnd(255), "000000FF");
    EXPECT_EQ(DefaultRangeEnd(0), "00000000");
    EXPECT_EQ(DefaultRangeEnd(0xFFFFFFFFull), "FFFFFFFF");
    EXPECT_EQ(DefaultRangeEnd(0x123456789ull), "FFFFFFFF");
}

}  // namespace

}  // namespace compare::test
