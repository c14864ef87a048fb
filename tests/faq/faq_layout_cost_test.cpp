// What a page costs the page view to lay out, and which pages the guard refuses.
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "layout_cost.h"
#include "rtf_reader.h"

namespace faq::test {
namespace {

// Builds a paragraph with one text run. The default of 24 half-points is a 12-point font, and at
// that size the cases below expect each character to cost one.
RtfParagraph TextParagraph(std::string text, int halfPoints = 24) {
    RtfParagraph paragraph;
    RtfRun run;
    run.Text = std::move(text);
    run.Format.HalfPoints = halfPoints;
    paragraph.Runs.push_back(run);
    return paragraph;
}

// Builds a paragraph holding one single-row table. The cell right edges 900, 1800, … rise from
// left to right, and each cell holds a one-character paragraph.
RtfParagraph TableParagraph(int cells) {
    RtfTableRow row;
    for (int k = 1; k <= cells; ++k) {
        RtfTableCell cell;
        cell.Right = 900 * k;
        cell.Paragraphs.push_back(TextParagraph("a"));
        row.Cells.push_back(cell);
    }
    RtfParagraph paragraph;
    paragraph.Table.push_back(RtfTable{{row}});
    return paragraph;
}

// One parameterised case: a paragraph and the exact cost that ItemLayoutCost must return for it.
struct CostCase {
    std::string_view Name;
    RtfParagraph Paragraph;
    std::size_t Cost;
};

// Expected costs are sums of the header's constants plus per-character text costs, which grow with
// font size. At 48 and 50 half-points (24 and 25 points) each character costs 1 and 2, and at 1000
// half-points it costs 21, which fits a rounded-up points/24. A picture costs one flat amount
// however large its data. A table costs its paragraph plus, for each cell, a cell cost and that
// cell's paragraphs.
const CostCase kCostCases[] = {
    {"empty paragraph", RtfParagraph{}, kParagraphLayoutCost},
    {"text", TextParagraph("abc"), kParagraphLayoutCost + kRunLayoutCost + 3},
    {"24 points", TextParagraph("abc", 48), kParagraphLayoutCost + kRunLayoutCost + 3},
    {"25 points", TextParagraph("abc", 50), kParagraphLayoutCost + kRunLayoutCost + 6},
    {"500 points", TextParagraph("abc", 1000), kParagraphLayoutCost + kRunLayoutCost + 3 * 21},
    {"picture",
     [] {
         RtfParagraph paragraph;
         RtfRun run;
         run.Picture = RtfPicture{RtfPictureKind::Png, std::string(100000, 'x'), 300, 300};
         paragraph.Runs.push_back(run);
         return paragraph;
     }(),
     kParagraphLayoutCost + kPictureLayoutCost},
    {"list item",
     [] {
         RtfParagraph paragraph = TextParagraph("a");
         // The three-character marker "12." adds 3 on top of the cost of the one-character run.
         paragraph.ListMarker = "12.";
         return paragraph;
     }(),
     kParagraphLayoutCost + 3 + kRunLayoutCost + 1},
    {"table of two cells", TableParagraph(2),
     kParagraphLayoutCost + 2 * (kTableCellLayoutCost + kParagraphLayoutCost + kRunLayoutCost + 1)},
};

class ItemLayoutCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(ItemLayoutCostTest, Costs) { EXPECT_EQ(ItemLayoutCost(GetParam().Paragraph), GetParam().Cost); }

// Case names become gtest parameter names, which must be letters, digits or '_', so "24 points"
// runs as "24_points".
INSTANTIATE_TEST_SUITE_P(Items, ItemLayoutCostTest, ::testing::ValuesIn(kCostCases), [](const auto& info) {
    std::string name(info.param.Name);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(MeasureLayoutCost, TotalAndLargest) {
    RtfDocument document;
    document.Paragraphs = {TextParagraph("ab"), TableParagraph(3), TextParagraph("c")};
    const PageLayoutCost cost = MeasureLayoutCost(document);
    // The three-cell table is the costliest of the three items, so it is the largest, and the
    // total is the plain sum of all three.
    EXPECT_EQ(cost.LargestItem, ItemLayoutCost(document.Paragraphs[1]));
    EXPECT_EQ(cost.Total,
              ItemLayoutCost(document.Paragraphs[0]) + cost.LargestItem + ItemLayoutCost(document.Paragraphs[2]));
    EXPECT_EQ(MeasureLayoutCost(RtfDocument{}).Total, 0u);
}

// One paragraph or table over its cap is refused, however small the page.
TEST(CheckLayoutCost, OneItemOverItsCap) {
    // The text is sized so that paragraph, run and one unit per character land exactly on
    // kMaxItemLayoutCost. A cost equal to the cap passes, and one more character is refused.
    const std::size_t text = kMaxItemLayoutCost - kParagraphLayoutCost - kRunLayoutCost;
    RtfDocument document;
    document.Paragraphs = {TextParagraph(std::string(text, 'x'))};
    EXPECT_EQ(CheckLayoutCost(document), RtfError::None);
    document.Paragraphs[0].Runs[0].Text += 'x';
    EXPECT_EQ(CheckLayoutCost(document), RtfError::TooLarge);
}

// Many paragraphs, each within its cap, are refused together past the page's.
TEST(CheckLayoutCost, PageOverItsCap) {
    // Text in a huge font: each paragraph costs close to its cap for little memory.
    const int halfPoints = 48 * 500;
    const std::size_t perParagraph = ItemLayoutCost(TextParagraph(std::string(1000, 'x'), halfPoints));
    // Each paragraph alone must pass its own cap, so that only the page total can refuse the page.
    ASSERT_LE(perParagraph, kMaxItemLayoutCost);
    RtfDocument document;
    // As many copies as fit under the page cap pass, and one more always overshoots. For example,
    // with a cap of 1000 and 300 per paragraph, 3 copies (900) pass and a fourth makes 1200.
    document.Paragraphs.assign(kMaxPageLayoutCost / perParagraph, TextParagraph(std::string(1000, 'x'), halfPoints));
    EXPECT_EQ(CheckLayoutCost(document), RtfError::None);
    document.Paragraphs.push_back(TextParagraph(std::string(1000, 'x'), halfPoints));
    EXPECT_EQ(CheckLayoutCost(document), RtfError::TooLarge);
}

}  // namespace
}  // namespace faq::test
