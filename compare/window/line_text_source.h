#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace compare {

// Rows that a view can copy as one text: the size is bounded before any of
// the text is built, and the text is written in one pass.
class LineTextSource {
public:
    virtual ~LineTextSource() = default;

    // The most bytes rows first to last can take as UTF-8 text, each ending in "\n".
    virtual qint64 TextBound(int first, int last) const = 0;
    // Rows first to last as UTF-8 text, one row a line, every line (the last
    // too) ending in "\n", as compare-list writes them.
    virtual QByteArray Text(int first, int last) const = 0;
};

}  // namespace compare
