#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "rtf_reader.h"

class QTextDocument;

namespace faq {

// The most a page LoadRtfFile opens may cost to lay out (text bytes,
// paragraphs, runs, table cells and pictures, as ParseRtf counts them): such a
// page opens in about half a second at worst (bench/faq/page_load.sh).
inline constexpr std::size_t kMaxPageLayoutCost = 24 * 1024;

// The largest page file LoadRtfFile reads. Pictures cost layout little for
// their bytes, and a page may hold pictures of many megabytes, stored as
// hexadecimal digits and often twice; this bounds the memory a page takes.
inline constexpr std::uint64_t kMaxPageFileBytes = 64 * 1024 * 1024;

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file into target. False when the file cannot be read, is
// longer than kMaxPageFileBytes, costs more than kMaxPageLayoutCost to lay out
// or is no rich-text document; target is then left as it was.
bool LoadRtfFile(const QString& path, QTextDocument& target);

}  // namespace faq
