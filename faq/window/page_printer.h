#pragma once

class QPrinter;
class QTextCursor;
class QTextDocument;

namespace faq {

// Prints an empty line, then the selection of cursor, or the whole page when
// nothing is selected. Printing errors pass silently.
void PrintPageText(const QTextDocument& page, const QTextCursor& cursor, QPrinter& printer);

}  // namespace faq
