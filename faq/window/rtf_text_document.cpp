#include "rtf_text_document.h"

#include <QBuffer>
#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>

#include "layout_cost.h"
#include "table_layout.h"

namespace faq {

namespace {

// Text layout lengths are in pixels at 96 dots per inch.
qreal TwipsToPixels(int twips) { return twips / 15.0; }

// The widths the page gives a table's columns, kept in its format so that
// the table can be fitted again and printed as the page has it.
constexpr int kPageWidthsProperty = QTextFormat::UserProperty + 1;

// A picture is decoded at most at twice the size it is shown at, enough for
// printing, so that a camera's picture does not take its full size in memory.
constexpr int kPictureDetail = 2;
// The pixels a page's pictures may take together (128 MiB); pictures past
// that show as frames, which also bounds the time they take to decode.
constexpr qint64 kPicturePixels = 32 * 1024 * 1024;
// The most pixels a frame in a picture's place is drawn with on each side;
// a larger frame is that one scaled.
constexpr int kFrameDetail = 256;

QTextOption::TabType TabType(RtfTabKind kind) {
    switch (kind) {
        case RtfTabKind::Left: return QTextOption::LeftTab;
        case RtfTabKind::Center: return QTextOption::CenterTab;
        case RtfTabKind::Right: return QTextOption::RightTab;
        case RtfTabKind::Decimal: return QTextOption::DelimiterTab;
    }
    return QTextOption::LeftTab;
}

QTextBlockFormat BlockFormat(const RtfParagraph& paragraph) {
    QTextBlockFormat format;
    switch (paragraph.Alignment) {
        case RtfAlignment::Left: format.setAlignment(Qt::AlignLeft); break;
        case RtfAlignment::Center: format.setAlignment(Qt::AlignHCenter); break;
        case RtfAlignment::Right: format.setAlignment(Qt::AlignRight); break;
        case RtfAlignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    }
    format.setLeftMargin(TwipsToPixels(paragraph.LeftIndent));
    format.setRightMargin(TwipsToPixels(paragraph.RightIndent));
    format.setTextIndent(TwipsToPixels(paragraph.FirstLineIndent));
    format.setTopMargin(TwipsToPixels(paragraph.SpaceBefore));
    format.setBottomMargin(TwipsToPixels(paragraph.SpaceAfter));
    // RTF measures tab stops from the page margin, Qt from where the line starts.
    QList<QTextOption::Tab> tabs;
    for (const RtfTabStop& stop : paragraph.TabStops) {
        const int fromLineStart = stop.Position - paragraph.LeftIndent - paragraph.FirstLineIndent;
        if (fromLineStart <= 0) continue;
        QTextOption::Tab tab(TwipsToPixels(fromLineStart), TabType(stop.Kind));
        if (stop.Kind == RtfTabKind::Decimal) tab.delimiter = QLatin1Char('.');
        tabs.append(tab);
    }
    // A hanging indent is where the text after a list item's marker starts,
    // whether the list writes its marker apart or as text and a tab before
    // its own stops.
    const bool stopFirst = !tabs.empty() && tabs.front().position < TwipsToPixels(-paragraph.FirstLineIndent);
    if (paragraph.FirstLineIndent < 0 && (!paragraph.ListMarker.empty() || !stopFirst)) {
        tabs.prepend(QTextOption::Tab(TwipsToPixels(-paragraph.FirstLineIndent), QTextOption::LeftTab));
    }
    format.setTabPositions(tabs);
    switch (paragraph.LineSpacing) {
        case RtfLineSpacing::Single: break;
        case RtfLineSpacing::Multiple:
            format.setLineHeight(paragraph.LineSpacingValue * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            break;
        case RtfLineSpacing::AtLeast:
            format.setLineHeight(TwipsToPixels(paragraph.LineSpacingValue), QTextBlockFormat::MinimumHeight);
            break;
        case RtfLineSpacing::Exactly:
            format.setLineHeight(TwipsToPixels(paragraph.LineSpacingValue), QTextBlockFormat::FixedHeight);
            break;
    }
    return format;
}

QTextCharFormat::UnderlineStyle UnderlineStyle(RtfUnderline underline) {
    switch (underline) {
        case RtfUnderline::None: return QTextCharFormat::NoUnderline;
        case RtfUnderline::Single:
        case RtfUnderline::Double:
        case RtfUnderline::Thick:
        case RtfUnderline::Words: return QTextCharFormat::SingleUnderline;
        case RtfUnderline::Dotted: return QTextCharFormat::DotLine;
        case RtfUnderline::Dashed: return QTextCharFormat::DashUnderline;
        case RtfUnderline::DashDot: return QTextCharFormat::DashDotLine;
        case RtfUnderline::DashDotDot: return QTextCharFormat::DashDotDotLine;
        case RtfUnderline::Wave: return QTextCharFormat::WaveUnderline;
    }
    return QTextCharFormat::NoUnderline;
}

QColor ToQColor(const RtfColor& color) { return QColor(color.Red, color.Green, color.Blue); }

QTextCharFormat CharFormat(const RtfCharFormat& run) {
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setUnderlineStyle(UnderlineStyle(run.Underline));
    format.setFontStrikeOut(run.Strike);
    format.setFontPointSize(run.HalfPoints / 2.0);
    if (!run.FontName.empty()) format.setFontFamilies({QString::fromStdString(run.FontName)});
    if (run.Color) format.setForeground(ToQColor(*run.Color));
    if (run.Background) format.setBackground(ToQColor(*run.Background));
    switch (run.Raise != 0 ? RtfScript::Normal : run.Script) {
        case RtfScript::Normal:
            // Raised or lowered by so many half-points, as a share of the font's
            // height; the page gives the size too, so it is drawn as it is.
            if (run.Raise != 0) format.setBaselineOffset(run.Raise * 100.0 / run.HalfPoints);
            break;
        case RtfScript::Subscript: format.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
        case RtfScript::Superscript: format.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
    }
    switch (run.Caps) {
        case RtfCaps::Normal: break;
        case RtfCaps::SmallCaps: format.setFontCapitalization(QFont::SmallCaps); break;
        case RtfCaps::AllCaps: format.setFontCapitalization(QFont::AllUppercase); break;
    }
    if (!run.Link.empty()) {
        format.setAnchor(true);
        format.setAnchorHref(QString::fromStdString(run.Link));
        if (!run.Color) format.setForeground(QGuiApplication::palette().color(QPalette::Link));
        if (run.Underline == RtfUnderline::None) format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    return format;
}

// The line height a font asks for: its Windows ascent and descent together.
// Qt lays lines out by the typographic metrics where a font says to use them,
// and for some (a Tahoma-metric face among them) those leave no room between
// one line's descenders and the next line. 0 when the font does not say.
qreal FontLineHeight(const QFont& font) {
    static std::map<QString, qreal> perPixel;  // by the font's key, for one pixel of size
    const QString key = font.key();
    auto found = perPixel.find(key);
    if (found == perPixel.end()) {
        const QRawFont raw = QRawFont::fromFont(font);
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray head = raw.fontTable("head");
        const auto word = [](const QByteArray& table, int at) {
            return static_cast<int>(static_cast<unsigned char>(table[at]) << 8 |
                                    static_cast<unsigned char>(table[at + 1]));
        };
        qreal ratio = 0;
        if (raw.isValid() && os2.size() >= 78 && head.size() >= 20 && word(head, 18) > 0 && raw.pixelSize() > 0) {
            ratio = (word(os2, 74) + word(os2, 76)) / static_cast<qreal>(word(head, 18));
        }
        found = perPixel.emplace(key, ratio).first;
    }
    return found->second * QFontInfo(font).pixelSize();
}

// The tallest line height the runs of a paragraph ask for, and how much
// taller that is than Qt's own line height for the same font (at least 1).
struct LineHeight {
    qreal Pixels = 0;
    qreal Ratio = 1;
};

LineHeight ParagraphLineHeight(const RtfParagraph& paragraph, const QFont& base) {
    LineHeight height;
    for (const RtfRun& run : paragraph.Runs) {
        if (run.Picture) continue;
        QFont font = base;
        if (!run.Format.FontName.empty()) font.setFamilies({QString::fromStdString(run.Format.FontName)});
        font.setPointSizeF(run.Format.HalfPoints / 2.0);
        font.setBold(run.Format.Bold);
        font.setItalic(run.Format.Italic);
        const qreal pixels = FontLineHeight(font);
        const qreal natural = QFontMetricsF(font).height();
        height.Pixels = std::max(height.Pixels, pixels);
        if (natural > 0) height.Ratio = std::max(height.Ratio, pixels / natural);
    }
    return height;
}

// A border as wide as the page gives it, at least a pixel; a double one is
// two lines of that width with as much between them, three pixels at least
// so that Qt draws it as two; a thick one twice the width.
qreal BorderPixels(const RtfBorder& border) {
    if (border.Width <= 0) return 0;
    const qreal line = std::max(1.0, std::round(TwipsToPixels(border.Width)));
    switch (border.Style) {
        case RtfBorderStyle::Double: return std::max(3.0, 3 * line);
        case RtfBorderStyle::Thick: return 2 * line;
        case RtfBorderStyle::Single:
        case RtfBorderStyle::Dotted:
        case RtfBorderStyle::Dashed: break;
    }
    return line;
}

QTextFrameFormat::BorderStyle BorderStyle(const RtfBorder& border) {
    switch (border.Style) {
        case RtfBorderStyle::Double: return QTextFrameFormat::BorderStyle_Double;
        case RtfBorderStyle::Dotted: return QTextFrameFormat::BorderStyle_Dotted;
        case RtfBorderStyle::Dashed: return QTextFrameFormat::BorderStyle_Dashed;
        case RtfBorderStyle::Single:
        case RtfBorderStyle::Thick: break;
    }
    return QTextFrameFormat::BorderStyle_Solid;
}

// The automatic colour of a border is black, as word processors draw it.
QColor BorderColor(const RtfBorder& border) { return border.Color ? ToQColor(*border.Color) : QColor(0, 0, 0); }

// A device-independent bitmap as the page stores it lacks the file header
// that image readers expect.
QByteArray BitmapFile(const std::string& dib) {
    QByteArray file("BM", 2);
    const auto total = static_cast<quint32>(14 + dib.size());
    quint32 offset = 14;
    if (dib.size() >= 40) {
        const auto byte = [&](std::size_t k) { return static_cast<quint32>(static_cast<unsigned char>(dib[k])); };
        const quint32 header = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        const quint32 bits = byte(14) | byte(15) << 8;
        const quint32 used = byte(32) | byte(33) << 8 | byte(34) << 16 | byte(35) << 24;
        const quint32 colors = bits <= 8 ? (used != 0 ? used : 1u << bits) : used;
        offset += std::min<quint32>(header, 1024) + std::min<quint32>(colors, 256) * 4;
    }
    for (const quint32 value : {total, 0u, offset}) {  // size, the two reserved fields, where the pixels start
        for (int k = 0; k < 4; ++k) file.append(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
    file.append(dib.data(), static_cast<qsizetype>(dib.size()));
    return file;
}

QImage DecodePicture(const RtfPicture& picture, QSize shown, qint64 pixelsLeft) {
    QByteArray bytes;
    switch (picture.Kind) {
        case RtfPictureKind::Png:
        case RtfPictureKind::Jpeg:
            bytes = QByteArray::fromRawData(picture.Bytes.data(), static_cast<qsizetype>(picture.Bytes.size()));
            break;
        case RtfPictureKind::Bitmap: bytes = BitmapFile(picture.Bytes); break;
        case RtfPictureKind::Emf:
        case RtfPictureKind::Wmf:
        case RtfPictureKind::Other: return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    const QSize most = shown * kPictureDetail;
    QSize decoded = own;
    if (own.isValid() && (own.width() > most.width() || own.height() > most.height())) {
        decoded = own.scaled(most, Qt::KeepAspectRatio);
        reader.setScaledSize(decoded);
    }
    if (!decoded.isValid() || qint64(decoded.width()) * decoded.height() > pixelsLeft) return {};
    return reader.read();
}

// What shows for a picture that cannot be drawn: a frame of its size.
QImage FramedBox(QSize shown) {
    shown = shown.boundedTo(QSize(kFrameDetail, kFrameDetail));
    QImage box(shown, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(QRect(QPoint(0, 0), shown - QSize(1, 1)));
    return box;
}

}  // namespace

class ContentBuilder {
public:
    // Tables are fitted into available pixels, less their margins; without
    // it they keep the page's widths.
    ContentBuilder(QTextDocument& target, std::optional<qreal> available) : mTarget(target), mAvailable(available) {}

    void FitTo(std::optional<qreal> available) { mAvailable = available; }

    // Fills the place cursor is at, a block that is still empty.
    void Paragraphs(QTextCursor& cursor, const std::vector<RtfParagraph>& paragraphs);
    // Adds paragraph k (or its table) where cursor is; emptyBlock says whether
    // the block there is still empty, and is updated.
    void Paragraph(QTextCursor& cursor, const std::vector<RtfParagraph>& paragraphs, std::size_t k, bool& emptyBlock);

private:
    void Table(QTextCursor& cursor, const RtfTable& table);
    void Picture(QTextCursor& cursor, const RtfPicture& picture, const QTextCharFormat& format);

    QTextDocument& mTarget;
    std::optional<qreal> mAvailable;  // for the table being added: the view's width or its cell's
    int mPictures = 0;
    qint64 mPixels = 0;  // taken by the pictures so far
};

// Paragraphs of one style that both ask for it have no space between them.
bool ContextualNeighbours(const RtfParagraph& first, const RtfParagraph& second) {
    return first.ContextualSpacing && second.ContextualSpacing && first.Style == second.Style && first.Table.empty() &&
           second.Table.empty();
}

void ContentBuilder::Paragraphs(QTextCursor& cursor, const std::vector<RtfParagraph>& paragraphs) {
    bool emptyBlock = true;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) Paragraph(cursor, paragraphs, k, emptyBlock);
}

void ContentBuilder::Paragraph(QTextCursor& cursor, const std::vector<RtfParagraph>& paragraphs, std::size_t k,
                               bool& emptyBlock) {
    const RtfParagraph& paragraph = paragraphs[k];
    if (!paragraph.Table.empty()) {
        if (!emptyBlock) cursor.insertBlock(BlockFormat(paragraph));
        Table(cursor, paragraph.Table.front());
        emptyBlock = true;  // Qt keeps a block after every table
        return;
    }
    QTextBlockFormat blockFormat = BlockFormat(paragraph);
    if (k > 0 && ContextualNeighbours(paragraphs[k - 1], paragraph)) blockFormat.setTopMargin(0);
    if (k + 1 < paragraphs.size() && ContextualNeighbours(paragraph, paragraphs[k + 1])) blockFormat.setBottomMargin(0);
    // Single spacing and its multiples are of the line height the font asks for.
    const LineHeight height = ParagraphLineHeight(paragraph, mTarget.defaultFont());
    if (paragraph.LineSpacing == RtfLineSpacing::Single && height.Pixels > 0) {
        blockFormat.setLineHeight(height.Pixels, QTextBlockFormat::MinimumHeight);
    } else if (paragraph.LineSpacing == RtfLineSpacing::Multiple) {
        blockFormat.setLineHeight(blockFormat.lineHeight() * height.Ratio, QTextBlockFormat::ProportionalHeight);
    }
    if (emptyBlock) cursor.setBlockFormat(blockFormat);
    else cursor.insertBlock(blockFormat);
    emptyBlock = false;
    if (!paragraph.ListMarker.empty()) {
        const QTextCharFormat format =
            CharFormat(paragraph.Runs.empty() ? RtfCharFormat{} : paragraph.Runs.front().Format);
        cursor.insertText(QString::fromStdString(paragraph.ListMarker) + QLatin1Char('\t'), format);
    }
    for (const RtfRun& run : paragraph.Runs) {
        if (run.Picture) Picture(cursor, *run.Picture, CharFormat(run.Format));
        else cursor.insertText(QString::fromStdString(run.Text), CharFormat(run.Format));
    }
}

void ContentBuilder::Table(QTextCursor& cursor, const RtfTable& table) {
    const TableGrid grid = PlaceCells(table);
    const int columns = static_cast<int>(grid.Widths.size());
    const int rows = grid.Rows;

    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setAlignment(Qt::AlignLeft);
    QList<QTextLength> widths;
    for (const int twips : grid.Widths) widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(twips)));
    format.setProperty(kPageWidthsProperty, widths);
    if (!table.Rows.empty()) format.setLeftMargin(std::max(0.0, TwipsToPixels(table.Rows.front().Left)));
    std::vector<double> shown;
    for (const QTextLength& width : widths) shown.push_back(width.rawValue());
    if (mAvailable) {
        shown = FitColumns(shown, *mAvailable - format.leftMargin() - format.rightMargin(), kMinColumnPixels);
        widths.clear();
        for (const double width : shown) widths.append(QTextLength(QTextLength::FixedLength, width));
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* qtable = cursor.insertTable(std::max(rows, 1), columns, format);

    for (const PlacedCell& cell : grid.Cells) {
        if (cell.RowSpan > 1 || cell.ColumnSpan > 1)
            qtable->mergeCells(cell.Row, cell.Column, cell.RowSpan, cell.ColumnSpan);
    }
    for (const PlacedCell& cell : grid.Cells) {
        QTextTableCell qcell = qtable->cellAt(cell.Row, cell.Column);
        QTextTableCellFormat cellFormat = qcell.format().toTableCellFormat();
        if (cell.Cell->Shading) cellFormat.setBackground(ToQColor(*cell.Cell->Shading));
        const auto& borders = cell.Cell->Borders;
        const auto side = [&borders](RtfSide which) -> const RtfBorder& { return borders[static_cast<int>(which)]; };
        cellFormat.setTopBorder(BorderPixels(side(RtfSide::Top)));
        cellFormat.setLeftBorder(BorderPixels(side(RtfSide::Left)));
        cellFormat.setBottomBorder(BorderPixels(side(RtfSide::Bottom)));
        cellFormat.setRightBorder(BorderPixels(side(RtfSide::Right)));
        cellFormat.setTopBorderStyle(BorderStyle(side(RtfSide::Top)));
        cellFormat.setLeftBorderStyle(BorderStyle(side(RtfSide::Left)));
        cellFormat.setBottomBorderStyle(BorderStyle(side(RtfSide::Bottom)));
        cellFormat.setRightBorderStyle(BorderStyle(side(RtfSide::Right)));
        cellFormat.setTopBorderBrush(BorderColor(side(RtfSide::Top)));
        cellFormat.setLeftBorderBrush(BorderColor(side(RtfSide::Left)));
        cellFormat.setBottomBorderBrush(BorderColor(side(RtfSide::Bottom)));
        cellFormat.setRightBorderBrush(BorderColor(side(RtfSide::Right)));
        qcell.setFormat(cellFormat);
        // A table inside the cell fits the cell.
        const std::optional<qreal> outer = mAvailable;
        if (mAvailable) {
            qreal width = 0;
            for (int k = cell.Column; k < cell.Column + cell.ColumnSpan && k < columns; ++k)
                width += shown[static_cast<std::size_t>(k)];
            mAvailable = width - 2 * format.cellPadding() - kFitSlack;
        }
        QTextCursor inCell = qcell.firstCursorPosition();
        Paragraphs(inCell, cell.Cell->Paragraphs);
        mAvailable = outer;
    }
    cursor = qtable->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

void ContentBuilder::Picture(QTextCursor& cursor, const RtfPicture& picture, const QTextCharFormat& format) {
    const QSize shown(std::max(1, qRound(TwipsToPixels(picture.Width))),
                      std::max(1, qRound(TwipsToPixels(picture.Height))));
    QImage image = DecodePicture(picture, shown, kPicturePixels - mPixels);
    if (image.isNull()) image = FramedBox(shown);
    mPixels += qint64(image.width()) * image.height();
    const QUrl name(QStringLiteral("rtfpicture:%1").arg(++mPictures));
    mTarget.addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat imageFormat;
    imageFormat.merge(format);
    imageFormat.setName(name.toString());
    imageFormat.setWidth(shown.width());
    imageFormat.setHeight(shown.height());
    cursor.insertImage(imageFormat);
}

namespace {

void FitTable(QTextTable& table, qreal available) {
    QTextTableFormat format = table.format();
    const QList<QTextLength> own = format.lengthVectorProperty(kPageWidthsProperty);
    if (own.isEmpty()) return;
    std::vector<double> widths;
    for (const QTextLength& length : own) widths.push_back(length.rawValue());
    const std::vector<double> fitted = FitColumns(widths, available, kMinColumnPixels);
    QList<QTextLength> lengths;
    for (const double width : fitted) lengths.append(QTextLength(QTextLength::FixedLength, width));
    if (lengths != format.columnWidthConstraints()) {
        format.setColumnWidthConstraints(lengths);
        table.setFormat(format);
    }
    // A table inside a cell fits the cell.
    for (QTextFrame* inner : table.childFrames()) {
        auto* nested = qobject_cast<QTextTable*>(inner);
        if (nested == nullptr) continue;
        const QTextTableCell cell = table.cellAt(nested->firstPosition());
        if (!cell.isValid()) continue;
        qreal width = 0;
        for (int k = cell.column(); k < cell.column() + cell.columnSpan() && k < lengths.size(); ++k) {
            width += lengths[k].rawValue();
        }
        const QTextTableFormat nestedFormat = nested->format();
        FitTable(*nested,
                 width - 2 * format.cellPadding() - kFitSlack - nestedFormat.leftMargin() - nestedFormat.rightMargin());
    }
}

}  // namespace

void FitTables(QTextDocument& document, qreal width) {
    const qreal margin = 2 * document.documentMargin() + kFitSlack;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) continue;
        const QTextTableFormat format = table->format();
        FitTable(*table, width - margin - format.leftMargin() - format.rightMargin());
    }
}

TextDocumentBuilder::TextDocumentBuilder(RtfDocument source, QTextDocument& target, std::optional<qreal> fitWidth)
    : mSource(std::move(source)),
      mCursor(&target),
      mTarget(target),
      mContent(std::make_unique<ContentBuilder>(target, std::nullopt)) {
    if (fitWidth) FitTo(*fitWidth);
    target.clear();
    QTextOption option = target.defaultTextOption();
    option.setTabStopDistance(TwipsToPixels(mSource.DefaultTab));
    target.setDefaultTextOption(option);
}

TextDocumentBuilder::~TextDocumentBuilder() = default;

void TextDocumentBuilder::FitTo(qreal width) {
    // What FitTables fits a table of the page into.
    mContent->FitTo(width - 2 * mTarget.documentMargin() - kFitSlack);
}

bool TextDocumentBuilder::Build(std::size_t cost, const QDeadlineTimer& deadline) {
    if (mDone) return true;
    const std::vector<RtfParagraph>& paragraphs = mSource.Paragraphs;
    mCursor.beginEditBlock();
    std::size_t built = 0;
    while (mNext < paragraphs.size() && (built == 0 || (built < cost && !deadline.hasExpired()))) {
        mContent->Paragraph(mCursor, paragraphs, mNext, mEmptyBlock);
        built += ItemLayoutCost(paragraphs[mNext++]);
    }
    mCursor.endEditBlock();
    if (mNext >= paragraphs.size()) {
        mDone = true;
        mSource = {};  // the model is not needed any more
    }
    return mDone;
}

void FillTextDocument(const RtfDocument& source, QTextDocument& target) { TextDocumentBuilder(source, target).Build(); }

PageLoad LoadRtfFile(const std::string& path, QTextDocument& target) {
    RtfDocument document;
    const PageLoad load = ReadPageFile(path, document);
    if (load.Loaded()) TextDocumentBuilder(std::move(document), target).Build();
    return load;
}

}  // namespace faq
