// Opens one synthetic answer page in the Faq window's page view and prints
// how long each step takes and the peak memory of the process. One page per
// run, so that the peak belongs to that page; page_load.sh runs the table.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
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

// A picture of about so many bytes that does not compress: noise, as PNG or JPEG.
QByteArray NoisePicture(const char* format, std::size_t bytes) {
    const bool png = std::strcmp(format, "PNG") == 0;
    // PNG keeps three bytes a pixel of noise; JPEG at full quality about two.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(bytes) / (png ? 3.0 : 2.0)));
    QImage image(side, side, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (state >> 8);
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return data;
}

// The shapes that cost the view the most per byte: short paragraphs, one
// paragraph with no break opportunity, a paragraph of one-letter runs that
// alternate between bold and normal, once in the page's 9 points and once in
// 500 points, where every letter fills a line of the view, rows of table
// cells and small pictures.
std::string Unit(const std::string& shape) {
    if (shape == "paragraphs") return "ab\\par\n";
    if (shape == "line") return "abcdefghij";
    if (shape == "runs" || shape == "bigruns") return "\\b a\\b0 b";
    if (shape == "cells") return "\\trowd\\cellx900\\cellx1800\\intbl a\\cell b\\cell\\row\n";
    if (shape == "pictures")
        return "{\\pict\\pngblip\\picwgoal150\\pichgoal150 " +
               QByteArray(NoisePicture("PNG", 12).toHex()).toStdString() + "}";
    return {};
}

std::string MakePage(const std::string& shape, std::size_t units) {
    std::string page = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 ";
    if (shape == "bigruns") page += "\\fs1000 ";
    const std::string unit = Unit(shape);
    for (std::size_t k = 0; k < units; ++k) page += unit;
    page += '}';
    return page;
}

// As many units as fit in so many bytes, or with "cap" in the page view's layout cap.
std::size_t UnitsFor(const std::string& shape, const std::string& size) {
    if (size != "cap")
        return (std::strtoull(size.c_str(), nullptr, 0) - MakePage(shape, 0).size()) / Unit(shape).size();
    std::size_t low = 0;
    std::size_t high = faq::kMaxPageLayoutCost + 1;
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        faq::RtfDocument document;
        const bool fits =
            faq::ParseRtf(MakePage(shape, middle), document, faq::kMaxPageLayoutCost) == faq::RtfError::None;
        (fits ? low : high) = middle;
    }
    return low;
}

// A page of text around one picture of about so many bytes, as a word
// processor writes it: hexadecimal digits, 64 to a line.
std::string PicturePage(const char* format, std::size_t bytes) {
    const QByteArray hex = NoisePicture(format, bytes).toHex();
    std::string page =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 A page with a picture.\\par{\\*\\shppict{\\pict";
    page += std::strcmp(format, "PNG") == 0 ? "\\pngblip" : "\\jpegblip";
    page += "\\picwgoal4800\\pichgoal4800\n";
    for (qsizetype at = 0; at < hex.size(); at += 64) page += hex.mid(at, 64).toStdString() + "\n";
    page += "}}\\par And text below it.\\par}";
    return page;
}

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool breakAnywhere = argc == 4 && std::strcmp(argv[3], "--break-anywhere") == 0;
    if (argc != 3 && !breakAnywhere) {
        std::fprintf(stderr,
                     "usage: %s paragraphs|line|runs|bigruns|cells|pictures BYTES|cap [--break-anywhere]\n"
                     "       %s png|jpeg PICTURE_BYTES\n"
                     "       %s file PAGE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string shape = argv[1];
    std::string page;
    if (shape == "file") page = ReadFile(argv[2]);
    else if (shape == "png" || shape == "jpeg")
        page = PicturePage(shape == "png" ? "PNG" : "JPEG", std::strtoull(argv[2], nullptr, 0));
    else if (!Unit(shape).empty()) page = MakePage(shape, UnitsFor(shape, argv[2]));
    if (page.empty()) return 2;
    std::string name = shape == "file" ? std::string(argv[2]) : shape + " " + argv[2];
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);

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
    const std::clock_t cpuStart = std::clock();
    faq::RtfDocument document;
    if (faq::ParseRtf(page, document, faq::kMaxPageLayoutCost) != faq::RtfError::None) return 1;
    const qint64 parseMs = clock.restart();
    const std::clock_t cpuParsed = std::clock();
    std::size_t runs = 0;
    for (const auto& paragraph : document.Paragraphs) runs += paragraph.Runs.size();
    {
        QTextDocument detached;
        faq::FillTextDocument(document, detached);
    }
    const qint64 buildMs = clock.restart();
    const std::clock_t cpuBuild = std::clock();
    // What opening the page does: build into the view's document, which lays it out.
    faq::FillTextDocument(document, *view->document());
    view->document()->documentLayout()->documentSize();
    const qint64 viewMs = clock.restart();
    QApplication::processEvents();
    view->viewport()->repaint();
    const qint64 paintMs = clock.restart();
    // CPU time of parse, view and paint: the figure that holds on a busy machine.
    const double cpuMs =
        1000.0 * static_cast<double>((cpuParsed - cpuStart) + (std::clock() - cpuBuild)) / CLOCKS_PER_SEC;

    std::printf("%s\t%zu\t%zu\t%zu\t%lld\t%lld\t%lld\t%lld\t%.0f\t%.0f\n", name.c_str(), page.size(),
                document.Paragraphs.size(), runs, static_cast<long long>(parseMs), static_cast<long long>(buildMs),
                static_cast<long long>(viewMs), static_cast<long long>(paintMs), cpuMs, PeakMiB());
    return 0;
}
