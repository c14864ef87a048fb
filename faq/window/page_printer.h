#pragma once

class QPrinter;
class QTextCursor;
class QTextDocument;

namespace orbelin {

// Prints an empty line, then the selection of cursor, or the whole page when
// nothing is selected. Printing errors pass silently.
void PrintPageText(const QTextDocument& page, const QTextCursor& cursor, QPrinter& printer);

}  // namespace orbelin
