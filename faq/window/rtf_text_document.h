#pragma once

#include "rtf_reader.h"

#include <QString>

class QTextDocument;

namespace orbelin {

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file into target. False when the file cannot be read or
// is no rich-text document; target is then left as it was.
bool LoadRtfFile(const QString& path, QTextDocument& target);

}  // namespace orbelin
