#pragma once

#include <QDeadlineTimer>
#include <QTextCursor>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "layout_cost.h"
#include "page_file.h"
#include "rtf_reader.h"

class QTextDocument;

namespace faq {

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

// Builds a page into a text document a slice at a time, so that a long page
// shows its beginning at once and the rest follows from the event loop.
class TextDocumentBuilder {
public:
    // Empties target and gives it the page's tab stops. With a fitWidth, each
    // table goes in fitted to it as FitTables fits it, so that the view lays
    // it out once; without, with the page's widths.
    TextDocumentBuilder(RtfDocument source, QTextDocument& target, std::optional<qreal> fitWidth = std::nullopt);
    ~TextDocumentBuilder();
    TextDocumentBuilder(const TextDocumentBuilder&) = delete;
    TextDocumentBuilder& operator=(const TextDocumentBuilder&) = delete;

    // Adds the next paragraphs and tables to target until about cost has been
    // added (see layout_cost.h) or the deadline has passed, at least one of
    // them; true when the whole page is in.
    bool Build(std::size_t cost = kMaxPageLayoutCost, const QDeadlineTimer& deadline = QDeadlineTimer::Forever);
    bool Done() const { return mDone; }
    // Fits the tables added from now on to width.
    void FitTo(qreal width);

private:
    RtfDocument mSource;
    QTextCursor mCursor;
    QTextDocument& mTarget;
    std::unique_ptr<class ContentBuilder> mContent;
    std::size_t mNext = 0;    // the paragraph to add next
    bool mEmptyBlock = true;  // the block at the cursor is still empty
    bool mDone = false;
};

// Replaces the content of target with the parsed document.
void FillTextDocument(const RtfDocument& source, QTextDocument& target);

// Reads a rich-text file (path in UTF-8) into target, whole. On failure, a
// file that cannot be read, is longer than kMaxPageFileBytes, costs more to
// lay out than CheckLayoutCost allows or is no rich-text document, says why
// and leaves target as it was.
PageLoad LoadRtfFile(const std::string& path, QTextDocument& target);

}  // namespace faq
