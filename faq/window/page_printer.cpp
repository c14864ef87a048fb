#include "page_printer.h"

#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextImageFormat>
#include <QUrl>
#include <limits>

#include "rtf_text_document.h"

namespace faq {

namespace {

// Half an inch of white inside the printer's own margins.
constexpr qreal kSheetMargin = 48;

// The sheet draws the page's pictures from its own resources.
void CopyPictures(const QTextDocument& page, QTextDocument& sheet) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            sheet.addResource(QTextDocument::ImageResource, name, page.resource(QTextDocument::ImageResource, name));
        }
    }
}

}  // namespace

void PrintPageText(const QTextDocument& page, const QTextCursor& cursor, QPrinter& printer) {
    QTextDocument sheet;
    sheet.setDefaultFont(page.defaultFont());
    sheet.setDefaultTextOption(page.defaultTextOption());
    CopyPictures(page, sheet);
    QTextCursor writer(&sheet);
    writer.insertBlock();
    writer.insertFragment(cursor.hasSelection() ? cursor.selection() : QTextDocumentFragment(&page));
    // Tables fitted into the view print at the widths the page gives them.
    FitTables(sheet, std::numeric_limits<qreal>::max());
    // A sheet with its own page size is printed as laid out, without the page
    // numbers Qt adds to a document that has none. The size is the printable
    // area in the 96-dpi units the page's lengths are in.
    const QRectF area = printer.pageLayout().paintRectPoints();
    sheet.setPageSize(QSizeF(area.width() * 96.0 / 72.0, area.height() * 96.0 / 72.0));
    QTextFrameFormat frame = sheet.rootFrame()->frameFormat();
    frame.setMargin(kSheetMargin);
    sheet.rootFrame()->setFrameFormat(frame);
    sheet.print(&printer);
}

}  // namespace faq
