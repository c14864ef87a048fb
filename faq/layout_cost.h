#pragma once

#include <cstddef>

#include "rtf_reader.h"

namespace faq {

// What laying out a page costs the page view, in units of about what a byte
// of text costs in one long paragraph, measured by bench/faq/page_load.sh
// (about 0.4 microseconds of CPU): a run of formatting costs 16 beside its
// text, a table cell 256 beside what it holds, a picture 256 beside its data
// (decoding it is bounded apart). A byte of text in a font larger than 24
// points costs one more for each further 24 points (each line holds fewer).
// A paragraph costs 64 for the memory the view keeps for it, about 400
// bytes, where a byte of text takes about six.
inline constexpr std::size_t kParagraphLayoutCost = 64;
inline constexpr std::size_t kRunLayoutCost = 16;
inline constexpr std::size_t kTableCellLayoutCost = 256;
inline constexpr std::size_t kPictureLayoutCost = 256;

// The most a page may cost: 64 MiB of text in paragraphs of 80 letters or
// more. The view adds a long page a slice at a time and lays out what it
// shows first; this bounds the memory (about 400 MiB for 64 MiB of text) and
// the time the rest takes.
inline constexpr std::size_t kMaxPageLayoutCost = 128 * 1024 * 1024;
// The most one paragraph or one table (with what its cells hold) may cost:
// about a quarter of a second. The view lays either out whole before it
// shows any of it, so this bounds how long the window waits on one.
inline constexpr std::size_t kMaxItemLayoutCost = 512 * 1024;

// A paragraph's cost, or a table's with all that its cells hold.
std::size_t ItemLayoutCost(const RtfParagraph& paragraph);

struct PageLayoutCost {
    std::size_t Total = 0;
    std::size_t LargestItem = 0;  // the costliest paragraph or table
};

PageLayoutCost MeasureLayoutCost(const RtfDocument& document);

// TooLarge when the page costs more than kMaxPageLayoutCost in all or one of
// its paragraphs or tables more than kMaxItemLayoutCost; None otherwise.
RtfError CheckLayoutCost(const RtfDocument& document);

}  // namespace faq
