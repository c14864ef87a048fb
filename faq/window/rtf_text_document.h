#pragma once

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

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file (path in UTF-8) into target. On failure, a file that
// cannot be read, is longer than kMaxPageFileBytes, costs more than
// kMaxPageLayoutCost to lay out or is no rich-text document, says why and
// leaves target as it was.
PageLoad LoadRtfFile(const std::string& path, QTextDocument& target);

}  // namespace faq
