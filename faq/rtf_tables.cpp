/*
 * Turns the reader's table events into nested RtfTable blocks. OnWord collects row definitions,
 * one per table level, while mTables is a stack of open tables, one per nesting level, each
 * holding its finished rows, the cells of the current row and the paragraphs of the current cell.
 * The reader appends paragraphs through Container, ends cells with EndCell once SetDepth has
 * opened their level, and ends rows with EndRow. FinishRow then applies the level's row definition
 * and resolves colour indices through the colour table, and closing a level wraps its table in one
 * paragraph of the enclosing cell or the page.
 */
#include "rtf_tables.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "rtf_reader.h"

namespace faq {

void RtfTableBuilder::OnWord(RtfWord what, int value, int param, int definitionLevel) {
    RtfCellDef& cell = mCellDef;
    switch (what) {
        // A \trowd starts a fresh definition for its level and drops any half-described cell and
        // border target, so words before it cannot leak into the new rows.
        case RtfWord::RowDefaults:
            mRowDefLevel = definitionLevel;
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)] = RtfRowDef{};
            mCellDef = RtfCellDef{};
            mBorder = nullptr;
            break;
        case RtfWord::RowLeft:
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)].Left = std::clamp(param, -kMaxIndent, kMaxIndent);
            break;
        // \cellx closes the cell definition gathered so far, so the pending merges, shading and
        // borders become that cell's and the next cell starts blank; definitions past kMaxCells
        // are dropped but still reset the pending cell.
        case RtfWord::CellRight: {
            RtfRowDef& row = mRowDefs[static_cast<std::size_t>(mRowDefLevel)];
            cell.Right = std::clamp(param, -kMaxIndent, kMaxIndent);
            if (row.Cells.size() < kMaxCells) row.Cells.push_back(cell);
            mCellDef = RtfCellDef{};
            mBorder = nullptr;
            break;
        }
        case RtfWord::CellMergeFirst: cell.MergedIntoLeft = false; break;
        case RtfWord::CellMerged: cell.MergedIntoLeft = true; break;
        case RtfWord::CellMergeTop: cell.MergedIntoAbove = false; break;
        case RtfWord::CellMergedAbove: cell.MergedIntoAbove = true; break;
        case RtfWord::CellShading: cell.ShadingIndex = std::max(param, 0); break;
        // A border word picks a target; the style, width and colour words after it edit that
        // border until another target, \cellx, \trowd or a none border ends it.
        case RtfWord::CellBorder: mBorder = &cell.Borders[value]; break;
        case RtfWord::RowBorder: mBorder = &mRowDefs[static_cast<std::size_t>(mRowDefLevel)].Borders[value]; break;
        // Paragraph borders detach the target so that their style and width words leave table
        // borders alone.
        case RtfWord::ParagraphBorder: mBorder = nullptr; break;
        case RtfWord::BorderStyle:
            if (mBorder == nullptr) break;
            mBorder->Style = static_cast<RtfBorderStyle>(value);
            // A style with no width yet gets 15 twips, so the side is still drawn when the
            // definition never gives a width.
            if (mBorder->Width == 0) mBorder->Width = 15;
            break;
        case RtfWord::BorderWidth:
            if (mBorder != nullptr) mBorder->Width = std::clamp(param, 1, 255);
            break;
        case RtfWord::BorderColor:
            if (mBorder != nullptr) mBorder->ColorIndex = std::max(param, 0);
            break;
        case RtfWord::BorderNone:
            if (mBorder != nullptr) *mBorder = RtfBorderDef{};
            mBorder = nullptr;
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
        for (RtfTableCell& cell : open.Table.Rows.back().Cells) {
            RtfBorder& bottom = cell.Borders[static_cast<int>(RtfSide::Bottom)];
            // The table's bottom edge goes only to last-row cells that set no bottom border of
            // their own.
            if (bottom.Width == 0) bottom = open.Bottom;
        }
        RtfParagraph block;
        block.Table.push_back(std::move(open.Table));
        // After the pop, mTables.size() is the enclosing level, so the block lands in the cell
        // around the table, or on the page when the table was outermost.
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
    // A \row deeper than the open tables has no table to end and is ignored.
    if (static_cast<int>(mTables.size()) < level) return;
    SetDepth(level);
    FinishRow(mTables.back(), level);
}

RtfBorder RtfTableBuilder::Resolved(const RtfBorderDef& border) const {
    if (border.Width == 0) return {};
    return RtfBorder{border.Width, border.Style, mColors.At(border.ColorIndex)};
}

// The row takes its cells' edges, merges, shading and borders from the last
// row definition of its level, which writers put before or after the cells.
// A side a cell gives no border takes the row's: its outer edges, and the
// lines between columns and (at the top of every row but the first) rows.
void RtfTableBuilder::FinishRow(OpenTable& table, int level) {
    const RtfRowDef& def = mRowDefs[static_cast<std::size_t>(level)];
    RtfTableRow row{def.Left, std::move(table.Cells)};
    table.Cells.clear();
    // Paragraphs that no \cell ended are dropped with the row.
    table.Paragraphs.clear();
    int right = def.Left;
    for (std::size_t k = 0; k < row.Cells.size(); ++k) {
        RtfTableCell& cell = row.Cells[k];
        if (k < def.Cells.size()) {
            const RtfCellDef& d = def.Cells[k];
            cell.Right = d.Right;
            // The first cell has nothing on its left, so a merge flag there is ignored.
            cell.MergedIntoLeft = d.MergedIntoLeft && k > 0;
            cell.MergedIntoAbove = d.MergedIntoAbove;
            cell.Shading = mColors.At(d.ShadingIndex);
            for (int side = 0; side < 4; ++side) cell.Borders[side] = Resolved(d.Borders[side]);
        } else {
            cell.Right = right + 1440;  // a cell the definition leaves out: an inch wide
        }
        // Right edges must grow left to right: with Left 0 and definitions 2000 then 1500, the
        // second cell gets 2001, and a third cell the definition leaves out gets 2001 + 1440 =
        // 3441.
        cell.Right = std::max(cell.Right, right + 1);
        right = cell.Right;
        const auto edge = [&def](RtfRowBorder which) { return def.Borders[static_cast<int>(which)]; };
        const bool first = table.Table.Rows.empty();
        // The bottom side stays unset here; only the last row gets the table's bottom edge, when
        // SetDepth closes the table.
        const RtfBorderDef fromRow[4] = {
            edge(first ? RtfRowBorder::Top : RtfRowBorder::Horizontal),
            edge(k == 0 ? RtfRowBorder::Left : RtfRowBorder::Vertical),
            {},
            edge(k + 1 == row.Cells.size() ? RtfRowBorder::Right : RtfRowBorder::Vertical),
        };
        for (int side = 0; side < 4; ++side) {
            if (cell.Borders[side].Width == 0) cell.Borders[side] = Resolved(fromRow[side]);
        }
    }
    // Every row overwrites Bottom, even a row with no cells, so the definition of the last row
    // read decides the table's bottom edge.
    table.Bottom = Resolved(def.Borders[static_cast<int>(RtfRowBorder::Bottom)]);
    if (!row.Cells.empty()) table.Table.Rows.push_back(std::move(row));
}

}  // namespace faq
