#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdint>

#include "rtf_text_document.h"

namespace faq::test {

namespace {

QTextDocument* Filled(QTextDocument& document, const QByteArray& rtf) {
    RtfDocument parsed;
    if (ParseRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), parsed) != RtfError::None) {
        return nullptr;
    }
    FillTextDocument(parsed, document);
    return &document;
}

QList<QTextFragment> Fragments(const QTextBlock& block) {
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) fragments.append(it.fragment());
    return fragments;
}

}  // namespace

class FaqTextDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void runFormat_data();
    void runFormat();
    void paragraphs();
    void lineBreakAndTab();
    void loadFailureLeavesDocument_data();
    void loadFailureLeavesDocument();
    void loadReplacesDocument();
};

void FaqTextDocumentTest::runFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QColor>("color");

    const QColor none;
    // clang-format off
    QTest::newRow("plain") << QByteArray("{\\rtf1 x}") << "x" << false << false << false << false << 12.0 << "" << none;
    QTest::newRow("bold") << QByteArray("{\\rtf1\\b x}") << "x" << true << false << false << false << 12.0 << "" << none;
    QTest::newRow("italic") << QByteArray("{\\rtf1\\i x}") << "x" << false << true << false << false << 12.0 << "" << none;
    QTest::newRow("underline") << QByteArray("{\\rtf1\\ul x}") << "x" << false << false << true << false << 12.0 << ""
                               << none;
    QTest::newRow("strike") << QByteArray("{\\rtf1\\strike x}") << "x" << false << false << false << true << 12.0 << ""
                            << none;
    QTest::newRow("half points") << QByteArray("{\\rtf1\\fs19 x}") << "x" << false << false << false << false << 9.5
                                 << "" << none;
    QTest::newRow("font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1 x}") << "x"
                                << false << false << false << false << 12.0 << "Courier New" << none;
    QTest::newRow("colour table") << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 x}") << "x" << false
                                  << false << false << false << 12.0 << "" << QColor(0, 128, 0);
    QTest::newRow("greek") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 Tahoma;}}\\f0\\b\\fs18 \\'c1\\'e8}")
                           << QString::fromUtf8("Αθ") << true << false << false << false << 9.0 << "Tahoma" << none;
    // clang-format on
}

void FaqTextDocumentTest::runFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(double, points);
    QFETCH(QString, family);
    QFETCH(QColor, color);

    QTextDocument document;
    QVERIFY(Filled(document, rtf) != nullptr);
    const QList<QTextFragment> fragments = Fragments(document.firstBlock());
    QCOMPARE(fragments.size(), 1);
    const QTextCharFormat format = fragments[0].charFormat();
    QCOMPARE(fragments[0].text(), text);
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontStrikeOut(), strike);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), color.isValid());
    if (color.isValid()) QCOMPARE(format.foreground().color(), color);
}

void FaqTextDocumentTest::paragraphs() {
    QTextDocument document;
    QVERIFY(
        Filled(document, "{\\rtf1\\qc\\sa120 Title\\par\\pard\\li720\\fi-360\\sl360\\slmult1 {\\b bold} rest\\par}"));
    QCOMPARE(document.blockCount(), 2);
    const QTextBlock title = document.firstBlock();
    QCOMPARE(title.text(), QStringLiteral("Title"));
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(title.blockFormat().bottomMargin(), 8.0);  // 120 twips at 96 dpi
    const QTextBlock body = title.next();
    QCOMPARE(body.text(), QStringLiteral("bold rest"));
    QCOMPARE(body.blockFormat().leftMargin(), 48.0);
    QCOMPARE(body.blockFormat().textIndent(), -24.0);
    QCOMPARE(body.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(body.blockFormat().lineHeight(), 150.0);
    const QList<QTextFragment> runs = Fragments(body);
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[0].charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(runs[1].charFormat().fontWeight() < QFont::Bold);
}

void FaqTextDocumentTest::lineBreakAndTab() {
    QTextDocument document;
    QVERIFY(Filled(document, "{\\rtf1 a\\line b\\tab c}"));
    QCOMPARE(document.blockCount(), 1);
    QCOMPARE(document.toRawText(), QString(QStringLiteral("a") + QChar(QChar::LineSeparator) + "b\tc"));
}

void FaqTextDocumentTest::loadFailureLeavesDocument_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("plain text") << QByteArray("Just text.") << true;
    QTest::newRow("truncated") << QByteArray("{\\rtf1 {\\b cut") << true;
    QTest::newRow("unbalanced") << QByteArray("{\\rtf1 a}}") << true;
    QTest::newRow("too deep") << QByteArray("{\\rtf1 ") + QByteArray(200, '{') + QByteArray(201, '}') << true;
    // Valid, but more text than a page may lay out.
    const auto overCap = static_cast<qsizetype>(kMaxPageLayoutCost);
    QTest::newRow("over the layout cap") << QByteArray("{\\rtf1 ") + QByteArray(overCap, 'x') + "}" << true;
}

void FaqTextDocumentTest::loadFailureLeavesDocument() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("faq00.rtf"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    QVERIFY(!LoadRtfFile(path, document));
    QCOMPARE(document.toPlainText(), QStringLiteral("before"));
}

void FaqTextDocumentTest::loadReplacesDocument() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QString::fromUtf8("σελίδα.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 new\\par text}\r\n");
    file.close();
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    QVERIFY(LoadRtfFile(path, document));
    QCOMPARE(document.toPlainText(), QStringLiteral("new\ntext"));
}

}  // namespace faq::test

QTEST_MAIN(faq::test::FaqTextDocumentTest)
#include "faq_text_document_test.moc"
