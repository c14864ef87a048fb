// Opens one synthetic answer page in the Faq window's page view and prints
// how long each step takes and the peak memory of the process. One page per
// run, so that the peak belongs to that page; page_load.sh runs the table.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "fonts.h"
#include "mainform.h"
#include "rtf_reader.h"
#include "rtf_text_document.h"

namespace {

double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// The shapes that cost the view the most per byte: short paragraphs, one
// paragraph with no break opportunity, and a paragraph of one-letter runs that
// alternate between bold and normal, once in the page's 9 points and once in
// 500 points, where every letter fills a line of the view.
std::string MakePage(const std::string& shape, std::size_t bytes) {
    std::string page = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 ";
    std::string unit;
    if (shape == "paragraphs") {
        unit = "ab\\par\n";
    } else if (shape == "line") {
        unit = "abcdefghij";
    } else if (shape == "runs") {
        unit = "\\b a\\b0 b";
    } else if (shape == "bigruns") {
        page += "\\fs1000 ";
        unit = "\\b a\\b0 b";
    } else {
        return {};
    }
    while (page.size() + unit.size() + 1 <= bytes) page += unit;
    page += '}';
    return page;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool breakAnywhere = argc == 4 && std::strcmp(argv[3], "--break-anywhere") == 0;
    if (argc != 3 && !breakAnywhere) {
        std::fprintf(stderr, "usage: %s paragraphs|line|runs|bigruns BYTES [--break-anywhere]\n", argv[0]);
        return 2;
    }
    const std::string shape = argv[1];
    const std::string page = MakePage(shape, std::strtoull(argv[2], nullptr, 0));
    if (page.empty()) return 2;

    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    faq::Mainform form(QStringLiteral(FAQ_PAGES_DIR));
    form.show();
    form.findChild<QPushButton*>(QStringLiteral("cmdBrowse1"))->click();
    auto* view = form.findChild<QTextEdit*>(QStringLiteral("Text"));
    // Qt's own default, for comparison: a word wider than the view is broken anywhere.
    if (breakAnywhere) view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    faq::RtfDocument document;
    if (faq::ParseRtf(page, document) != faq::RtfError::None) return 1;
    const qint64 parseMs = clock.restart();
    std::size_t runs = 0;
    for (const auto& paragraph : document.Paragraphs) runs += paragraph.Runs.size();
    {
        QTextDocument detached;
        faq::FillTextDocument(document, detached);
    }
    const qint64 buildMs = clock.restart();
    // What opening the page does: build into the view's document, which lays it out.
    faq::FillTextDocument(document, *view->document());
    view->document()->documentLayout()->documentSize();
    const qint64 viewMs = clock.restart();
    QApplication::processEvents();
    view->viewport()->repaint();
    const qint64 paintMs = clock.restart();

    std::printf("%s\t%zu\t%zu\t%zu\t%lld\t%lld\t%lld\t%lld\t%.0f\n", shape.c_str(), page.size(),
                document.Paragraphs.size(), runs, static_cast<long long>(parseMs), static_cast<long long>(buildMs),
                static_cast<long long>(viewMs), static_cast<long long>(paintMs), PeakMiB());
    return 0;
}
