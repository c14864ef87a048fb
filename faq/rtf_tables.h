#pragma once

// The building of tables: row definitions (\trowd ... \cellx), the cells
// and rows as they end, and tables inside cells.

#include <array>
#include <vector>

#include "rtf_control_words.h"
#include "rtf_destinations.h"
#include "rtf_document.h"
#include "rtf_layout_cost.h"

namespace faq {

inline constexpr int kMaxTableLevel = 32;
inline constexpr std::size_t kMaxCells = 64;

// A border as a row definition writes it: its colour still an index of the colour table.
struct RtfBorderDef {
    int Width = 0;  // twips; 0: none
    RtfBorderStyle Style = RtfBorderStyle::Single;
    int ColorIndex = 0;
};

struct RtfCellDef {
    int Right = 0;
    bool MergedIntoLeft = false;
    bool MergedIntoAbove = false;
    int ShadingIndex = 0;
    RtfBorderDef Borders[4];  // by RtfSide
};

struct RtfRowDef {
    int Left = 0;
    std::vector<RtfCellDef> Cells;
    RtfBorderDef Borders[6];  // by RtfRowBorder: what cells that give no border of their own take
};

class RtfTableBuilder {
public:
    RtfTableBuilder(std::vector<RtfParagraph>& page, const RtfColorTable& colors, RtfLayoutCost& cost)
        : mPage(page), mColors(colors), mCost(cost) {}

    // A word of a row definition; definitionLevel is the table level a \trowd
    // defines rows for (1, or deeper in \nesttableprops).
    void OnWord(RtfWord what, int value, int param, int definitionLevel);

    // Where the paragraphs of a level go: the page at 0, else the cell being read.
    std::vector<RtfParagraph>& Container(int level);
    // Opens tables down to level, or closes those deeper than it; a closed
    // table becomes a block of the cell or page around it.
    void SetDepth(int level);
    // Whether the cell being read at the deepest level has no paragraph yet.
    bool CellIsEmpty() const { return mTables.empty() || mTables.back().Paragraphs.empty(); }
    // Ends the cell at the deepest level (after SetDepth).
    void EndCell();
    void EndRow(int level);

private:
    // A table being read: the rows done, the cells of the row at hand and
    // the paragraphs of the cell at hand.
    struct OpenTable {
        RtfTable Table;
        RtfBorder Bottom;  // the table's bottom edge, as the definition of its last row gives it
        std::vector<RtfTableCell> Cells;
        std::vector<RtfParagraph> Paragraphs;
    };

    void FinishRow(OpenTable& table, int level);
    RtfBorder Resolved(const RtfBorderDef& border) const;

    std::vector<RtfParagraph>& mPage;
    const RtfColorTable& mColors;
    RtfLayoutCost& mCost;
    std::vector<OpenTable> mTables;
    std::array<RtfRowDef, kMaxTableLevel + 1> mRowDefs;
    int mRowDefLevel = 1;
    RtfCellDef mCellDef;
    RtfBorderDef* mBorder = nullptr;  // the border the words at hand describe
};

}  // namespace faq
