/*
 * Checks how the decoder splits a listing into pages. PageRecorder turns each page into a line of
 * row offsets, closed by the NextPageStart that page left behind. ListPages drives the decoder as
 * the window does: ListPage from 0, then NextPage for each further page. The paging cases run the
 * listing_fixture.h file under several visible-row counts. The other tests cover an empty file,
 * the thousand-byte window one page may decode, and ListAll, which is not held to that window.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"
#include "listing_fixture.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// Records a page as "offset offset ... =NextPageStart", offsets in hex.
class PageRecorder : public RowSink {
public:
    // Offsets print in uppercase hex without padding, so a row at offset 10 shows as "A ".
    void AddRow(ListedRow row) override {
        char text[16];
        std::snprintf(text, sizeof text, "%X ", static_cast<unsigned>(row.Offset()));
        mText += text;
        ++mRows;
    }
    // The value printed here is where the next NextPage starts, as TwoRows shows with "=8|8 9".
    void EndPage(const DecoderState& state) {
        char text[16];
        std::snprintf(text, sizeof text, "=%X|", static_cast<unsigned>(state.NextPageStart));
        mText += text;
    }
    const std::string& Text() const { return mText; }
    int Rows() const { return mRows; }

private:
    std::string mText;
    int mRows = 0;
};

// The window's sequence: the first page at start-up, then key a.
std::string ListPages(std::vector<std::uint8_t> file, std::int16_t visibleRows, int pages) {
    ReadyDecoder decoder(std::move(file));
    decoder.State().VisibleRows = visibleRows;
    PageRecorder recorder;
    decoder.ListPage(0, recorder);
    recorder.EndPage(decoder.State());
    // The count starts at 1 because the start-up page above is the first page.
    for (int page = 1; page < pages; ++page) {
        decoder.NextPage(recorder);
        recorder.EndPage(decoder.State());
    }
    return recorder.Text();
}

struct PagingCase {
    std::string_view Name;
    std::int16_t VisibleRows;
    int Pages;
    std::string_view Listed;
};

// In AllOnOnePage the first page reaches the cut-off call at B before 100 rows are listed, so
// NextPageStart stays 0 and key a starts over at 0. In NoRowsFitStillOne, zero visible rows still
// list one row per page. The sixth page starts at B, where the cut call ends the listing before
// any row.
constexpr PagingCase kPagingCases[] = {
    // The last page ends on the cut-off call and keeps NextPageStart, so key a lists it again.
    {"TwoRows", 2, 4, "0 1 =8|8 9 =A|A =A|A =A|"},
    {"NoRowsFitStillOne", 0, 6, "0 =1|1 =8|8 =9|9 =A|A =B|=B|"},
    {"NegativeRows", -3, 2, "0 =1|1 =8|"},
    {"AllOnOnePage", 100, 2, "0 1 8 9 A =0|0 1 8 9 A =0|"},
};

class PagingTest : public testing::TestWithParam<PagingCase> {};

TEST_P(PagingTest, PagesEndWhereTheDriverStops) {
    const PagingCase& c = GetParam();
    EXPECT_EQ(ListPages(PagingFile(), c.VisibleRows, c.Pages), c.Listed);
}

// Names each instance after the case's Name field.
INSTANTIATE_TEST_SUITE_P(Cases, PagingTest, testing::ValuesIn(kPagingCases),
                         [](const testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.Name); });

// With no data, ListPage lists no row and the NextPageStart of 7 set beforehand survives, as it
// does on a page that ends on the end mark.
TEST(ListPageTest, EmptyFileListsNothingAndKeepsNextPageStart) {
    ReadyDecoder decoder;
    decoder.State().VisibleRows = 10;
    decoder.State().NextPageStart = 7;
    PageRecorder recorder;
    decoder.ListPage(0, recorder);
    EXPECT_EQ(recorder.Rows(), 0);
    EXPECT_EQ(decoder.State().NextPageStart, 7u);
}

TEST(ListPageTest, ByteWindowEndsThePageAfterAThousandBytes) {
    // Each nop takes one byte and the window ends the first page; the next
    // ones run out of data and keep NextPageStart.
    std::string expected;
    // Builds "0 1 ... 3E7 " for the 1000 nops of the first page, which 32767 visible rows cannot
    // end first.
    for (int offset = 0; offset < 1000; ++offset) {
        char text[8];
        std::snprintf(text, sizeof text, "%X ", offset);
        expected += text;
    }
    expected += "=3E8|";
    for (int page = 0; page < 2; ++page) expected += "3E8 3E9 3EA 3EB 3EC =3E8|";
    EXPECT_EQ(ListPages(std::vector<std::uint8_t>(1005, 0x90), 32767, 3), expected);
}

TEST(ListPageTest, InstructionAtStartPlus999IsStillDecoded) {
    // 999 nops put the 7-byte far call at 0x3E7, the last offset inside the thousand-byte window.
    // It is listed whole, and the nop after it at 0x3EE becomes NextPageStart.
    std::vector<std::uint8_t> file(999, 0x90);
    for (const std::uint8_t b : Bytes("9A 00 10 40 00 1B 00 90")) file.push_back(b);
    const std::string page = ListPages(file, 32767, 1);
    // The last 9 characters hold only the call's offset and the page's end mark.
    EXPECT_EQ(page.substr(page.size() - 9), "3E7 =3EE|");
}

TEST(ListAllTest, GoesPastTheByteWindowAndStopsOnTheEndMark) {
    std::vector<std::uint8_t> file(2000, 0x90);
    for (const std::uint8_t b : PagingFile()) file.push_back(b);
    ReadyDecoder decoder(std::move(file));
    PageRecorder recorder;
    decoder.ListAll(0, recorder);
    // The fixture's rows 0, 1, 8, 9 and A move up by 0x7D0, and the cut-off call at 7DB ends the
    // listing with no row of its own.
    EXPECT_EQ(recorder.Rows(), 2000 + 5);
    EXPECT_EQ(recorder.Text().substr(recorder.Text().size() - 20), "7D0 7D1 7D8 7D9 7DA ");
}

}  // namespace
}  // namespace dravel::test
