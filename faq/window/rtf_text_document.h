#pragma once

#include <QtGlobal>
#include <cstddef>
#include <string>

#include "page_file.h"
#include "rtf_reader.h"

class QTextDocument;

namespace faq {

// The most a page LoadRtfFile opens may cost to lay out (text bytes,
// paragraphs, runs, table cells and pictures, as ParseRtf counts them): such a
// page opens in about half a second at worst (bench/faq/page_load.sh).
inline constexpr std::size_t kMaxPageLayoutCost = 24 * 1024;

// The narrowest a column of a table goes when the table is fitted into the
// view: about three letters of the page's text beside the cell's padding.
inline constexpr qreal kMinColumnPixels = 32;
// Room kept beside a fitted table for the borders of its outer cells.
inline constexpr qreal kFitSlack = 4;

// Fits each table of document wider than width pixels into it, its columns
// scaled in proportion from the widths the page gives them, none narrower
// than kMinColumnPixels (past that the table stays wider than width); a
// table that fits keeps the page's widths. A table inside a cell fits the
// cell in the same way.
void FitTables(QTextDocument& document, qreal width);

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file (path in UTF-8) into target. On failure, a file that
// cannot be read, is longer than kMaxPageFileBytes, costs more than
// kMaxPageLayoutCost to lay out or is no rich-text document, says why and
// leaves target as it was.
PageLoad LoadRtfFile(const std::string& path, QTextDocument& target);

}  // namespace faq
