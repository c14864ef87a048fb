/*
 * Adds up fixed costs for each paragraph, run, table cell and picture plus a cost for each byte of
 * text, recursing into table cells. The page is refused when the total or its costliest top-level
 * item passes its limit.
 */
#include "layout_cost.h"

#include <algorithm>

namespace faq {

namespace {

// Text in a larger font fills more lines for its bytes.
constexpr int kHalfPointsPerStep = 48;

std::size_t RunCost(const RtfRun& run) {
    if (run.Picture) return kPictureLayoutCost;
    // A byte costs 1 up to 48 half-points, then one more for each further 48. So 48 gives 1, 49
    // and 96 give 2, and 97 gives 3. A size of zero or below gives 1.
    const auto perByte = static_cast<std::size_t>(1 + std::max(0, run.Format.HalfPoints - 1) / kHalfPointsPerStep);
    return kRunLayoutCost + run.Text.size() * perByte;
}

}  // namespace

std::size_t ItemLayoutCost(const RtfParagraph& paragraph) {
    std::size_t cost = kParagraphLayoutCost + paragraph.ListMarker.size();
    for (const RtfRun& run : paragraph.Runs) cost += RunCost(run);
    for (const RtfTable& table : paragraph.Table) {
        for (const RtfTableRow& row : table.Rows) {
            for (const RtfTableCell& cell : row.Cells) {
                cost += kTableCellLayoutCost;
                for (const RtfParagraph& inner : cell.Paragraphs) cost += ItemLayoutCost(inner);
            }
        }
    }
    return cost;
}

PageLayoutCost MeasureLayoutCost(const RtfDocument& document) {
    PageLayoutCost cost;
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        const std::size_t item = ItemLayoutCost(paragraph);
        cost.Total += item;
        // Cell paragraphs are already summed into their table's item, so LargestItem compares
        // top-level items only.
        cost.LargestItem = std::max(cost.LargestItem, item);
    }
    return cost;
}

RtfError CheckLayoutCost(const RtfDocument& document) {
    const PageLayoutCost cost = MeasureLayoutCost(document);
    return cost.Total > kMaxPageLayoutCost || cost.LargestItem > kMaxItemLayoutCost ? RtfError::TooLarge
                                                                                    : RtfError::None;
}

}  // namespace faq
