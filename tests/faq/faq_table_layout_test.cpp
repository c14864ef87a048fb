// Where a table's cells go on the grid of its columns, and how its columns
// shrink to fit a view.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rtf_reader.h"
#include "table_layout.h"

namespace faq::test {
namespace {

// A table written as rows of cells: "900 1800|900+ 1800" is two rows, each
// cell its right edge, "+" merged into the cell on its left, "^" into the
// one above; a row may start at "@left".
RtfTable MakeTable(std::string_view rows) {
    RtfTable table;
    std::size_t start = 0;
    while (start <= rows.size()) {
        const std::size_t bar = std::min(rows.find('|', start), rows.size());
        RtfTableRow row;
        std::size_t at = start;
        while (at < bar) {
            const std::size_t space = std::min(rows.find(' ', at), bar);
            std::string cell(rows.substr(at, space - at));
            at = space + 1;
            if (cell.empty()) continue;
            if (cell[0] == '@') {
                row.Left = std::stoi(cell.substr(1));
                continue;
            }
            RtfTableCell made;
            while (cell.back() == '+' || cell.back() == '^') {
                (cell.back() == '+' ? made.MergedIntoLeft : made.MergedIntoAbove) = true;
                cell.pop_back();
            }
            made.Right = std::stoi(cell);
            row.Cells.push_back(made);
        }
        table.Rows.push_back(row);
        start = bar + 1;
    }
    return table;
}

// The placed cells as "row,column rowspan x columnspan" in order.
std::string Placed(const TableGrid& grid) {
    std::string text;
    for (const PlacedCell& cell : grid.Cells) {
        if (!text.empty()) text += ' ';
        text += std::to_string(cell.Row) + ',' + std::to_string(cell.Column) + ' ' + std::to_string(cell.RowSpan) +
                'x' + std::to_string(cell.ColumnSpan);
    }
    return text;
}

std::string Widths(const TableGrid& grid) {
    std::string text;
    for (const int width : grid.Widths) text += (text.empty() ? "" : " ") + std::to_string(width);
    return text;
}

struct PlaceCase {
    std::string_view Name, Rows, Widths, Placed;
};

constexpr PlaceCase kPlaceCases[] = {
    {"two by two", "900 1800|900 1800", "900 900", "0,0 1x1 0,1 1x1 1,0 1x1 1,1 1x1"},
    {"merged across", "900 1800|900 1800+", "900 900", "0,0 1x1 0,1 1x1 1,0 1x2"},
    {"merged down", "900 1800|900^ 1800|900^ 1800", "900 900", "0,0 3x1 0,1 1x1 1,1 1x1 2,1 1x1"},
    // A row's wider cell spans the columns the other rows' edges make.
    {"ragged edges", "600 1800|1200 1800", "600 600 600", "0,0 1x1 0,1 1x2 1,0 1x2 1,2 1x1"},
    {"row starting further left", "@-300 900|900", "300 900", "0,0 1x2 1,1 1x1"},
    // Merge marks with nothing to merge into start cells of their own.
    {"merged into nothing on the left", "900+ 1800", "900 900", "0,0 1x1 0,1 1x1"},
    {"merged into nothing above", "900^ 1800", "900 900", "0,0 1x1 0,1 1x1"},
    {"merged down under a different column", "900 1800|600 900^ 1800", "600 300 900",
     "0,0 1x2 0,2 1x1 1,0 1x1 1,1 1x1 1,2 1x1"},
    {"no cells", "", "1440", ""},
    {"edges out of order", "1800 900", "900 900", "0,0 1x2"},
};

class PlaceCellsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceCellsTest, Places) {
    const PlaceCase& c = GetParam();
    const RtfTable table = MakeTable(c.Rows);
    const TableGrid grid = PlaceCells(table);
    EXPECT_EQ(Widths(grid), c.Widths);
    EXPECT_EQ(Placed(grid), c.Placed);
    EXPECT_EQ(grid.Rows, static_cast<int>(table.Rows.size()));
    for (const PlacedCell& cell : grid.Cells) {
        EXPECT_LE(cell.Column + cell.ColumnSpan, static_cast<int>(grid.Widths.size()));
        EXPECT_LE(cell.Row + cell.RowSpan, grid.Rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, PlaceCellsTest, ::testing::ValuesIn(kPlaceCases), [](const auto& info) {
    std::string name(info.param.Name);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(PlaceCells, CellsKeepTheirParagraphs) {
    RtfTable table = MakeTable("900 1800|900 1800+");
    table.Rows[1].Cells[0].Paragraphs.emplace_back();
    const TableGrid grid = PlaceCells(table);
    ASSERT_EQ(grid.Cells.size(), 3u);
    EXPECT_EQ(grid.Cells[2].Cell, &table.Rows[1].Cells[0]);
}

struct FitCase {
    std::string_view Name;
    std::vector<double> Widths;
    double Available;
    std::vector<double> Fitted;
};

const FitCase kFitCases[] = {
    {"fits already", {100, 200}, 400, {100, 200}},
    {"exactly fits", {100, 300}, 400, {100, 300}},
    {"scaled in proportion", {200, 600}, 400, {100, 300}},
    // The narrow column stops at the floor of 32; the other takes the rest.
    {"one column at the floor", {40, 760}, 400, {32, 368}},
    // Already narrower than the floor: it keeps its own width.
    {"narrow column kept", {10, 790}, 400, {10, 390}},
    // Forty columns of 100 at a floor of 32 do not fit into 400: the view scrolls.
    {"floors do not fit", std::vector<double>(40, 100), 400, std::vector<double>(40, 32)},
    {"nothing available", {100, 100}, 0, {32, 32}},
    {"no columns", {}, 100, {}},
};

class FitColumnsTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitColumnsTest, Fits) {
    const FitCase& c = GetParam();
    const std::vector<double> fitted = FitColumns(c.Widths, c.Available, 32);
    ASSERT_EQ(fitted.size(), c.Fitted.size());
    for (std::size_t k = 0; k < fitted.size(); ++k) EXPECT_NEAR(fitted[k], c.Fitted[k], 1e-9) << "column " << k;
}

INSTANTIATE_TEST_SUITE_P(Columns, FitColumnsTest, ::testing::ValuesIn(kFitCases), [](const auto& info) {
    std::string name(info.param.Name);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
}  // namespace faq::test
