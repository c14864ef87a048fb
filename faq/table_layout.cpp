/*
 * Places an RTF table's cells on one column grid shared by all its rows, and shrinks column widths
 * to fit a width. PlaceCells collects every row's left edge and every cell's right edge into one
 * sorted set, so that neighbouring edges bound a column. Each cell then maps its two edges to
 * column numbers. A horizontal merge widens the cell before it in the same row, and a vertical
 * merge lengthens the cell above that starts in the same column. FitColumns works on plain widths
 * and does not depend on PlaceCells.
 */
#include "table_layout.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace faq {

namespace {

// The width of the one column of a table that gives no edges.
constexpr int kDefaultColumnTwips = 1440;

}  // namespace

TableGrid PlaceCells(const RtfTable& table) {
    std::set<int> edges;
    for (const RtfTableRow& row : table.Rows) {
        edges.insert(row.Left);
        for (const RtfTableCell& cell : row.Cells) edges.insert(cell.Right);
    }
    const std::vector<int> grid(edges.begin(), edges.end());
    // Each edge looked up was inserted into grid, so lower_bound finds it exactly. For example,
    // rows with edges {0, 1000, 2000} and {0, 3000} give grid {0, 1000, 2000, 3000} and three
    // columns, and the cell from 0 to 3000 covers columns 0 to 3.
    const auto column = [&grid](int edge) {
        return static_cast<int>(std::lower_bound(grid.begin(), grid.end(), edge) - grid.begin());
    };
    // With no rows, or when all edges are equal, fewer than two edges remain, and the table gets
    // one column of the default width.
    const int columns = std::max(static_cast<int>(grid.size()) - 1, 1);

    TableGrid placed;
    placed.Rows = static_cast<int>(table.Rows.size());
    for (int k = 0; k < columns; ++k) {
        const auto at = static_cast<std::size_t>(k);
        placed.Widths.push_back(grid.size() > 1 ? grid[at + 1] - grid[at] : kDefaultColumnTwips);
    }
    std::vector<PlacedCell>& cells = placed.Cells;
    std::map<std::pair<int, int>, std::size_t> byStart;  // (row, first column) to its entry in cells
    for (int r = 0; r < placed.Rows; ++r) {
        const RtfTableRow& row = table.Rows[static_cast<std::size_t>(r)];
        int left = row.Left;
        for (const RtfTableCell& cell : row.Cells) {
            const int first = column(left);
            // A right edge that is not past the left edge still gives the cell one column.
            const int last = std::max(column(cell.Right), first + 1);
            // The next cell starts where this one ends, also when this one is dropped or merged
            // below.
            left = cell.Right;
            // The cell starts at or beyond the last edge, so it and the rest of its row have no
            // column.
            if (first >= columns) break;
            const int span = std::min(last, columns) - first;
            // Joins only a cell placed in the same row. If the cell before was itself merged
            // upward, cells.back() belongs to an earlier row, and this cell is placed on its own.
            if (cell.MergedIntoLeft && !cells.empty() && cells.back().Row == r) {
                cells.back().ColumnSpan = std::min(last, columns) - cells.back().Column;
                continue;
            }
            if (cell.MergedIntoAbove) {
                // byStart holds both owners and the rows merged into them, so a run of merges down
                // a column finds the same owner row after row.
                const auto above = byStart.find({r - 1, first});
                if (above != byStart.end()) {
                    PlacedCell& owner = cells[above->second];
                    // The owner must reach exactly down to this row. Otherwise the merge is not
                    // contiguous and the cell starts anew.
                    if (owner.Row + owner.RowSpan == r) {
                        ++owner.RowSpan;
                        byStart[{r, first}] = above->second;
                        continue;
                    }
                }
            }
            byStart[{r, first}] = cells.size();
            cells.push_back(PlacedCell{&cell, r, first, 1, span});
        }
    }
    return placed;
}

// Example: widths {100, 300}, available 200, floor 80. In the first round the scale is 0.5, so the
// first column would be 50, below 80, and goes to its floor. In the second round the scale is (200
// - 80) / 300 = 0.4, which gives {80, 120}.
std::vector<double> FitColumns(const std::vector<double>& widths, double available, double floor) {
    std::vector<double> fitted = widths;
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Empty or all-zero widths are returned unchanged.
    if (total <= available || total <= 0) return fitted;
    // Columns that would go below their floor keep it; the others share what
    // is left in proportion. Each round fixes at least one more column.
    std::vector<bool> atFloor(widths.size(), false);
    for (;;) {
        double fixed = 0;
        double free = 0;
        for (std::size_t k = 0; k < widths.size(); ++k) {
            if (atFloor[k]) fixed += std::min(widths[k], floor);
            else free += widths[k];
        }
        // When the floors alone exceed available, the scale is 0, so every free column drops to
        // its floor.
        const double scale = free > 0 ? std::max(0.0, available - fixed) / free : 0;
        bool settled = true;
        for (std::size_t k = 0; k < widths.size(); ++k) {
            if (atFloor[k]) {
                fitted[k] = std::min(widths[k], floor);
            } else if (widths[k] * scale < std::min(widths[k], floor)) {
                atFloor[k] = true;
                settled = false;
            } else {
                fitted[k] = widths[k] * scale;
            }
        }
        if (settled) return fitted;
    }
}

}  // namespace faq
