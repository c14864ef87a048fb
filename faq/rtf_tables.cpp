#include "rtf_tables.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "rtf_reader.h"

namespace faq {

void RtfTableBuilder::OnWord(RtfWord what, int value, int param, int definitionLevel) {
    RtfCellDef& cell = mCellDef;
    switch (what) {
        case RtfWord::RowDefaults:
            mRowDefLevel = definitionLevel;
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)] = RtfRowDef{};
            mCellDef = RtfCellDef{};
            mBorderSide = -1;
            break;
        case RtfWord::RowLeft:
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)].Left = std::clamp(param, -kMaxIndent, kMaxIndent);
            break;
        case RtfWord::CellRight: {
            RtfRowDef& row = mRowDefs[static_cast<std::size_t>(mRowDefLevel)];
            cell.Right = std::clamp(param, -kMaxIndent, kMaxIndent);
            if (row.Cells.size() < kMaxCells) row.Cells.push_back(cell);
            mCellDef = RtfCellDef{};
            mBorderSide = -1;
            break;
        }
        case RtfWord::CellMergeFirst: cell.MergedIntoLeft = false; break;
        case RtfWord::CellMerged: cell.MergedIntoLeft = true; break;
        case RtfWord::CellMergeTop: cell.MergedIntoAbove = false; break;
        case RtfWord::CellMergedAbove: cell.MergedIntoAbove = true; break;
        case RtfWord::CellShading: cell.ShadingIndex = std::max(param, 0); break;
        case RtfWord::CellBorder: mBorderSide = value; break;
        case RtfWord::BorderStyle:
            if (mBorderSide >= 0 && cell.Borders[mBorderSide] == 0) cell.Borders[mBorderSide] = 15;
            break;
        case RtfWord::BorderWidth:
            if (mBorderSide >= 0) cell.Borders[mBorderSide] = std::clamp(param, 1, 255);
            break;
        case RtfWord::BorderNone:
            if (mBorderSide >= 0) cell.Borders[mBorderSide] = 0;
            mBorderSide = -1;
            break;
        default: break;
    }
}

std::vector<RtfParagraph>& RtfTableBuilder::Container(int level) {
    return level == 0 ? mPage : mTables[static_cast<std::size_t>(level - 1)].Paragraphs;
}

void RtfTableBuilder::SetDepth(int level) {
    while (static_cast<int>(mTables.size()) > level) {
        // Cells that no \row ended make a row of their own.
        FinishRow(mTables.back(), static_cast<int>(mTables.size()));
        OpenTable open = std::move(mTables.back());
        mTables.pop_back();
        if (open.Table.Rows.empty()) continue;
        RtfParagraph block;
        block.Table.push_back(std::move(open.Table));
        Container(static_cast<int>(mTables.size())).push_back(std::move(block));
        mCost.Add(1);
    }
    while (static_cast<int>(mTables.size()) < level) mTables.emplace_back();
}

void RtfTableBuilder::EndCell() {
    OpenTable& table = mTables.back();
    RtfTableCell cell;
    cell.Paragraphs = std::move(table.Paragraphs);
    table.Paragraphs.clear();
    table.Cells.push_back(std::move(cell));
    mCost.Add(kCellLayoutCost);
}

void RtfTableBuilder::EndRow(int level) {
    if (static_cast<int>(mTables.size()) < level) return;
    SetDepth(level);
    FinishRow(mTables.back(), level);
}

// The row takes its cells' edges, merges, shading and borders from the last
// row definition of its level, which writers put before or after the cells.
void RtfTableBuilder::FinishRow(OpenTable& table, int level) {
    const RtfRowDef& def = mRowDefs[static_cast<std::size_t>(level)];
    RtfTableRow row{def.Left, std::move(table.Cells)};
    table.Cells.clear();
    table.Paragraphs.clear();
    int right = def.Left;
    for (std::size_t k = 0; k < row.Cells.size(); ++k) {
        RtfTableCell& cell = row.Cells[k];
        if (k < def.Cells.size()) {
            const RtfCellDef& d = def.Cells[k];
            cell.Right = d.Right;
            cell.MergedIntoLeft = d.MergedIntoLeft && k > 0;
            cell.MergedIntoAbove = d.MergedIntoAbove;
            cell.Shading = mColors.At(d.ShadingIndex);
            std::copy(std::begin(d.Borders), std::end(d.Borders), std::begin(cell.Borders));
        } else {
            cell.Right = right + 1440;  // a cell the definition leaves out: an inch wide
        }
        cell.Right = std::max(cell.Right, right + 1);
        right = cell.Right;
    }
    if (!row.Cells.empty()) table.Table.Rows.push_back(std::move(row));
}

}  // namespace faq
