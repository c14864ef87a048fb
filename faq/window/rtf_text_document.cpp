#include "rtf_text_document.h"

#include <QColor>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "file_bytes.h"

namespace faq {

namespace {

// Text layout lengths are in pixels at 96 dots per inch.
qreal TwipsToPixels(int twips) { return twips / 15.0; }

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
    for (const int stop : paragraph.TabStops) {
        const int fromLineStart = stop - paragraph.LeftIndent - paragraph.FirstLineIndent;
        if (fromLineStart > 0) tabs.append(QTextOption::Tab(TwipsToPixels(fromLineStart), QTextOption::LeftTab));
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

QTextCharFormat CharFormat(const RtfCharFormat& run) {
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    format.setFontStrikeOut(run.Strike);
    format.setFontPointSize(run.HalfPoints / 2.0);
    if (!run.FontName.empty()) format.setFontFamilies({QString::fromStdString(run.FontName)});
    if (run.Color) format.setForeground(QColor(run.Color->Red, run.Color->Green, run.Color->Blue));
    return format;
}

}  // namespace

void FillTextDocument(const RtfDocument& source, QTextDocument& target) {
    target.clear();
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& paragraph : source.Paragraphs) {
        if (first) cursor.setBlockFormat(BlockFormat(paragraph));
        else cursor.insertBlock(BlockFormat(paragraph));
        first = false;
        for (const RtfRun& run : paragraph.Runs) {
            cursor.insertText(QString::fromStdString(run.Text), CharFormat(run.Format));
        }
    }
    cursor.endEditBlock();
}

bool LoadRtfFile(const QString& path, QTextDocument& target) {
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    if (!orbelin::ReadFileBytes(QFile::encodeName(path).toStdString(), bytes, failure, kMaxPageBytes)) return false;
    RtfDocument document;
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (ParseRtf(rtf, document) != RtfError::None) return false;
    FillTextDocument(document, target);
    return true;
}

}  // namespace faq
