#pragma once

#include <QString>
#include <cstdint>

#include "rtf_reader.h"

class QTextDocument;

namespace faq {

// The largest page LoadRtfFile reads. Answer pages are a few KiB; a page this
// large opens in well under half a second even in the shapes that cost the page
// view most, and the time grows with the size (bench/faq/page_load.sh).
inline constexpr std::uint64_t kMaxPageBytes = 64 * 1024;

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file into target. False when the file cannot be read, is
// longer than kMaxPageBytes or is no rich-text document; target is then left as it was.
bool LoadRtfFile(const QString& path, QTextDocument& target);

}  // namespace faq
