#include "pager.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dravel_test_support.h"

namespace dravel::test {
namespace {

// A page as its rows, one line each, and where key a goes next.
class PageText : public RowSink {
public:
    void AddRow(ListedRow row) override {
        mText += RowLine(row, '\t');
        mText += '\n';
        ++mRows;
    }
    std::string Take(const DecoderState& state) {
        std::string page = std::move(mText);
        page += "= " + orbelin::OffsetText(state.NextPageStart) + " rows " + std::to_string(mRows);
        mText.clear();
        mRows = 0;
        return page;
    }

private:
    std::string mText;
    int mRows = 0;
};

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The code of a compiled i386 program: a stretch of the 32-bit C library's
// executable segment, where there is one.
std::vector<std::uint8_t> CompiledCode() {
    std::vector<std::uint8_t> library = ReadWhole("/usr/lib32/libc.so.6");
    if (library.size() < 0x60000) return {};
    return {library.begin() + 0x30000, library.begin() + 0x60000};
}

struct Source {
    std::string_view Name;
    std::vector<std::uint8_t> (*Bytes)();
};

// clang-format off
const Source kSources[] = {
    {"sample", [] { return ReadWhole(ORBELIN_SOURCE_DIR "/samples/sample.bin"); }},
    {"showcase", [] { return ReadWhole(ORBELIN_SOURCE_DIR "/samples/showcase.bin"); }},
    {"compiled", CompiledCode},
    {"random", [] { return RandomBytes(200000, 7); }},
    {"zeros", [] { return std::vector<std::uint8_t>(50000, 0); }},
};
// clang-format on

struct WalkCase {
    std::size_t SourceIndex;
    std::int16_t VisibleRows;
};

class PagerWalk : public testing::TestWithParam<WalkCase> {
protected:
    void SetUp() override {
        const Source& source = kSources[GetParam().SourceIndex];
        std::vector<std::uint8_t> bytes = source.Bytes();
        if (bytes.empty()) GTEST_SKIP() << source.Name << ": not on this machine";
        mDecoder = std::make_unique<ReadyDecoder>(std::move(bytes));
        mDecoder->State().VisibleRows = GetParam().VisibleRows;
        mPager = std::make_unique<Pager>(*mDecoder);
    }

    std::string Show(void (Pager::*key)(RowSink&)) {
        (mPager.get()->*key)(mPage);
        EXPECT_EQ(mDecoder->State().PageStart, mPager->ShownStart());
        return mPage.Take(mDecoder->State());
    }

    std::string GoTo(std::uint32_t offset) {
        mPager->GoTo(offset, mPage);
        return mPage.Take(mDecoder->State());
    }

    std::unique_ptr<ReadyDecoder> mDecoder;
    std::unique_ptr<Pager> mPager;
    PageText mPage;
};

// Keys a and PageUp at random: page back shows exactly the page shown before
// it, however deep the walk goes and however it turns.
TEST_P(PagerWalk, PageBackShowsThePageShownBefore) {
    std::mt19937 random(GetParam().VisibleRows);
    std::vector<std::string> shown = {Show(&Pager::FirstPage)};
    for (int key = 0; key < 1500; ++key) {
        if (shown.size() > 1 && random() % 3 == 0) {
            shown.pop_back();
            ASSERT_EQ(Show(&Pager::PreviousPage), shown.back()) << "key " << key;
        } else {
            const std::uint32_t before = mPager->ShownStart();
            std::string page = Show(&Pager::NextPage);
            // The last page repeats on key a; page back then goes to the one before it.
            if (mPager->ShownStart() != before) shown.push_back(std::move(page));
        }
    }
    while (shown.size() > 1) {
        shown.pop_back();
        ASSERT_EQ(Show(&Pager::PreviousPage), shown.back());
    }
}

// Row starts of the continuous listing from 0, and each row's end.
class RowSpans : public RowSink {
public:
    void AddRow(ListedRow row) override { Spans.push_back({row.Offset(), row.Offset() + row.Length()}); }
    struct Span {
        std::uint32_t Start, End;
    };
    std::vector<Span> Spans;
};

// After a go-to there is no page before. Going to a row of the listing, page
// back resyncs to a whole page from which key a comes back exactly to the
// page gone to, or, with too few rows before it, to the first page. Going
// into the middle of an instruction, where no listing may fall into step,
// page back still shows a whole page before it, ending with the row across it.
TEST_P(PagerWalk, PageBackAfterGoToFallsIntoStep) {
    const DecoderState& state = mDecoder->State();
    const std::int64_t rows = std::max<std::int16_t>(GetParam().VisibleRows, 1);
    RowSpans listing;
    mDecoder->ListAll(0, listing);
    ASSERT_GT(listing.Spans.size(), 2u);
    std::mt19937 random(11);
    for (int trip = 0; trip < 200; ++trip) {
        const bool rowStart = trip % 2 == 0;
        const std::size_t row = 1 + random() % (listing.Spans.size() - 1);
        const std::uint32_t target =
            rowStart ? listing.Spans[row].Start : 1 + static_cast<std::uint32_t>(random() % (state.FileLength - 1));
        const std::string there = GoTo(target);
        ASSERT_EQ(state.PageStart, target);
        RowSpans back;
        mPager->PreviousPage(back);
        const std::uint32_t start = mPager->ShownStart();
        ASSERT_LT(start, target);
        const std::string where = "go to " + orbelin::OffsetText(target) + ", back to " + orbelin::OffsetText(start);
        const auto rowsBefore = std::count_if(listing.Spans.begin(), listing.Spans.end(),
                                              [&](const RowSpans::Span& span) { return span.Start < target; });
        if (state.NextPageStart == target) {
            // In step: a whole page, or one cut by its byte window.
            EXPECT_TRUE(state.RowCount == rows || target - start >= 999) << where;
            EXPECT_EQ(Show(&Pager::NextPage), there) << where;
        } else if (rowsBefore < rows) {
            EXPECT_EQ(start, 0u) << where;
        } else {
            EXPECT_FALSE(rowStart) << where;
            ASSERT_FALSE(back.Spans.empty()) << where;
            EXPECT_TRUE(state.RowCount == rows || target - start >= 990) << where;
            EXPECT_GT(back.Spans.back().End, target) << where;
            if (target - start < 990) {
                EXPECT_LT(back.Spans.back().Start, target) << where;
            }
        }
    }
}

// End lists a whole page that runs up to the data's last row; key a from it
// stays on it or lists nothing, and page back falls into step with it.
TEST_P(PagerWalk, EndShowsTheLastWholePage) {
    const DecoderState& state = mDecoder->State();
    const std::int64_t rows = std::max<std::int16_t>(GetParam().VisibleRows, 1);
    const std::string last = Show(&Pager::LastPage);
    const std::uint32_t start = mPager->ShownStart();
    // A whole page, or one cut by its byte window, or the whole file.
    EXPECT_TRUE(state.RowCount == rows || state.FileLength - start >= 990 || start == 0);
    // The whole listing from the start has the same rows: nothing after the page.
    PageText all;
    mDecoder->ListAll(start, all);
    EXPECT_EQ(all.Take(state).substr(0, last.find("= ")), last.substr(0, last.find("= ")));
    const std::string back = Show(&Pager::PreviousPage);
    EXPECT_EQ(state.NextPageStart, start);
    EXPECT_EQ(Show(&Pager::NextPage), last);
}

// Up on the first row: from a row of the listing that the row before runs
// into, one row back is a start from which the listing steps onto it after
// one row, so the page from there is the same page with one row more on top.
TEST_P(PagerWalk, RowBeforeFallsIntoStep) {
    const DecoderState& state = mDecoder->State();
    RowSpans listing;
    mDecoder->ListAll(0, listing);
    ASSERT_GT(listing.Spans.size(), 2u);
    std::mt19937 random(13);
    for (int trip = 0; trip < 100; ++trip) {
        const std::size_t row = 1 + random() % (listing.Spans.size() - 1);
        const std::uint32_t target = listing.Spans[row].Start;
        if (listing.Spans[row - 1].End != target) continue;
        const std::string there = GoTo(target);
        const std::uint32_t before = mPager->RowBeforeStart(target);
        const std::string where =
            "row at " + orbelin::OffsetText(target) + ", one before " + orbelin::OffsetText(before);
        ASSERT_LT(before, target) << where;
        EXPECT_EQ(state.PageStart, target) << "the page shown stays";
        mDecoder->State().VisibleRows = 1;
        RowSpans one;
        mDecoder->ListPage(before, one);
        mDecoder->State().VisibleRows = GetParam().VisibleRows;
        ASSERT_EQ(one.Spans.size(), 1u) << where;
        EXPECT_EQ(one.Spans[0].End, target) << where;
    }
    EXPECT_EQ(mPager->RowBeforeStart(0), 0u);
}

// clang-format off
const WalkCase kWalks[] = {
    {0, 45}, {0, 1}, {1, 30}, {1, 0}, {2, 45}, {2, 7}, {2, 300}, {3, 45}, {3, 2}, {4, 45},
};
// clang-format on

std::string WalkName(const testing::TestParamInfo<WalkCase>& info) {
    return std::string(kSources[info.param.SourceIndex].Name) + "_" + std::to_string(info.param.VisibleRows) + "_rows";
}

INSTANTIATE_TEST_SUITE_P(Sources, PagerWalk, testing::ValuesIn(kWalks), WalkName);

// Past its bound the history drops its older half: its memory stays at the
// bound, and the newest half still pages back exactly.
TEST(PagerHistory, KeepsTheNewestPagesWithinItsBound) {
    ReadyDecoder decoder(RandomBytes(400000, 3));
    decoder.State().VisibleRows = 1;
    Pager pager(decoder);
    PageText page;
    pager.FirstPage(page);
    std::vector<std::uint32_t> starts = {0};
    for (std::size_t key = 0; key < Pager::kHistoryPages + 5000; ++key) {
        pager.NextPage(page);
        starts.push_back(pager.ShownStart());
        ASSERT_GT(starts.back(), starts[starts.size() - 2]);
    }
    EXPECT_LE(pager.HistoryBytes(), Pager::kHistoryPages * sizeof(std::uint32_t));
    EXPECT_GE(pager.HistoryPages(), Pager::kHistoryPages / 2);
    for (std::size_t back = 1; back <= Pager::kHistoryPages / 2; ++back) {
        pager.PreviousPage(page);
        ASSERT_EQ(pager.ShownStart(), starts[starts.size() - 1 - back]) << back << " pages back";
    }
}

struct ResyncCase {
    std::string_view Name;
    std::string_view Hex;  // the file
    std::int16_t VisibleRows;
    std::uint32_t Current;
    std::uint32_t Start;  // where page back goes
};

// clang-format off
constexpr ResyncCase kResyncs[] = {
    // Five one-byte rows before: the page of three just before.
    {"whole_page_before", "90 90 90 90 90 90 90 90", 3, 5, 2},
    // Too few rows between the file's start and the page: the first page.
    {"near_the_start", "90 90 90 90 90 90 90 90", 10, 5, 0},
    // Inside the five-byte mov at 0: nothing falls into step, the first page.
    {"inside_the_first_instruction", "B8 01 02 03 04 90 90", 3, 2, 0},
    // The listing from 0 steps over 6 (the mov at 2 runs to 7); from 4,
    // add al,[ebx] ends at 6: the nearest start that falls into step.
    {"inside_an_instruction", "90 90 B8 01 02 03 04 90 90 90", 1, 6, 4},
    // One row before the page of a three-byte file.
    {"short_file", "90 90 90", 45, 1, 0},
};
// clang-format on

class PagerResync : public testing::TestWithParam<ResyncCase> {};

TEST_P(PagerResync, GoesToTheStart) {
    const ResyncCase& c = GetParam();
    ReadyDecoder decoder(Bytes(c.Hex));
    decoder.State().VisibleRows = c.VisibleRows;
    Pager pager(decoder);
    PageText page;
    pager.GoTo(c.Current, page);
    pager.PreviousPage(page);
    EXPECT_EQ(pager.ShownStart(), c.Start);
    EXPECT_EQ(decoder.State().PageStart, c.Start);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagerResync, testing::ValuesIn(kResyncs),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace dravel::test
