#pragma once

#include <vector>

#include "rtf_reader.h"

namespace faq {

// A cell of a table on the grid of its columns.
struct PlacedCell {
    const RtfTableCell* Cell = nullptr;
    int Row = 0;
    int Column = 0;
    int RowSpan = 1;
    int ColumnSpan = 1;
};

// A table's columns are the cells' edges of all its rows together, so that
// cells merged across or written wider than others span the columns they
// cover; a cell merged into the one on its left or above widens that one.
struct TableGrid {
    std::vector<int> Widths;  // of the columns, in twips; at least one column
    int Rows = 0;
    std::vector<PlacedCell> Cells;  // by row, then left to right
};

TableGrid PlaceCells(const RtfTable& table);

// Column widths scaled to fit into available, in proportion, as a browser lays
// out a table that does not fit; a column goes no narrower than floor (or its
// own width when that is less), and where even those floors do not fit, the
// widths add up to more than available. Widths that fit already stay.
std::vector<double> FitColumns(const std::vector<double>& widths, double available, double floor);

}  // namespace faq
