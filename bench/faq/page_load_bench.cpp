// Opens one answer page in the Faq window, as a click on ">>" does, and
// prints how long the first screen takes and how long the whole page takes to
// be laid out, with their CPU times and the peak memory of the process. One
// page per run, so that the peak belongs to that page; page_load.sh runs the
// table.
#ifdef __linux__
#include <malloc.h>
#endif

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "fonts.h"
#include "layout_cost.h"
#include "mainform.h"
#include "message_box.h"
#include "page_file.h"
#include "rtf_reader.h"

namespace {

double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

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

// The shapes that cost the view the most per byte, and ordinary text: short
// paragraphs, one paragraph with no break opportunity, a paragraph of
// one-letter runs that alternate between bold and normal, once in the
// page's 9 points and once in 500 points, where every letter fills a line,
// rows of two table cells, rows of forty, small pictures, and paragraphs of
// a few hundred letters as a long document has them.
std::string Unit(const std::string& shape) {
    if (shape == "paragraphs") return "ab\\par\n";
    if (shape == "line") return "abcdefghij";
    if (shape == "runs" || shape == "bigruns") return "\\b a\\b0 b";
    if (shape == "cells") return "\\trowd\\cellx900\\cellx1800\\intbl a\\cell b\\cell\\row\n";
    if (shape == "table40") {
        std::string row = "\\trowd";
        for (int k = 1; k <= 40; ++k) row += "\\cellx" + std::to_string(k * 700);
        row += "\\intbl ";
        for (int k = 1; k <= 40; ++k) row += "c" + std::to_string(k) + "\\cell ";
        return row + "\\row\n";
    }
    if (shape == "pictures")
        return "{\\pict\\pngblip\\picwgoal150\\pichgoal150 " +
               QByteArray(NoisePicture("PNG", 12).toHex()).toStdString() + "}";
    if (shape == "text") {
        std::string paragraph = "\\pard\\sa120 ";
        while (paragraph.size() < 500) paragraph += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
        return paragraph + "\\par\n";
    }
    return {};
}

std::string MakePage(const std::string& shape, std::size_t units) {
    std::string page = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 ";
    if (shape == "bigruns") page += "\\fs1000 ";
    const std::string unit = Unit(shape);
    page.reserve(page.size() + units * unit.size() + 1);
    for (std::size_t k = 0; k < units; ++k) page += unit;
    page += '}';
    return page;
}

bool Fits(const std::string& page) {
    faq::RtfDocument document;
    return faq::ParsePage(page, document) == faq::RtfError::None;
}

// As many units as fit in so many bytes, or with "cap" as many as the page
// view's guard lets one paragraph or table hold.
std::size_t UnitsFor(const std::string& shape, const std::string& size) {
    if (size != "cap")
        return (std::strtoull(size.c_str(), nullptr, 0) - MakePage(shape, 0).size()) / Unit(shape).size();
    // No more units fit than the guard allows at what one unit costs.
    const auto cost = [](const std::string& page) {
        faq::RtfDocument document;
        faq::ParseRtf(page, document);
        return faq::MeasureLayoutCost(document).Total;
    };
    const std::size_t unitCost = std::max<std::size_t>(1, cost(MakePage(shape, 2)) - cost(MakePage(shape, 1)));
    std::size_t low = 0;
    std::size_t high = faq::kMaxItemLayoutCost / unitCost + 2;
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        (Fits(MakePage(shape, middle)) ? low : high) = middle;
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

}  // namespace

int main(int argc, char* argv[]) {
    const bool breakAnywhere = argc == 4 && std::strcmp(argv[3], "--break-anywhere") == 0;
    if (argc != 3 && !breakAnywhere) {
        std::fprintf(stderr,
                     "usage: %s paragraphs|line|runs|bigruns|cells|table40|pictures|text BYTES|cap [--break-anywhere]\n"
                     "       %s png|jpeg PICTURE_BYTES\n"
                     "       %s file PAGE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string shape = argv[1];
    std::string name = shape == "file" ? std::string(argv[2]) : shape + " " + argv[2];
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);

    // The page is faq00.rtf of a folder of its own.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("faq00.rtf"));
    if (shape == "file") {
        if (!QFile::link(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(), path)) return 2;
    } else {
        std::string page;
        if (shape == "png" || shape == "jpeg")
            page = PicturePage(shape == "png" ? "PNG" : "JPEG", std::strtoull(argv[2], nullptr, 0));
        else if (!Unit(shape).empty()) page = MakePage(shape, UnitsFor(shape, argv[2]));
        if (page.empty()) return 2;
        std::ofstream(path.toStdString(), std::ios::binary) << page;
    }
    const qint64 bytes = QFileInfo(path).size();
    // The peak from here on belongs to the page, not to making it.
#ifdef __linux__
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";

    orbelin::InstallFontFallbacks();
    // A refused page's message would wait for an answer: it ends the run instead.
    bool refused = false;
    orbelin::SetMessageBoxHandler(
        [&refused](QWidget*, QMessageBox::Icon, const QString&, const QString&) { refused = true; });
    faq::Mainform form(folder.path());
    form.show();
    auto* view = form.findChild<QTextEdit*>(QStringLiteral("Text"));
    // Qt's own default, for comparison: a word wider than the view is broken anywhere.
    if (breakAnywhere) view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    const double cpuStart = CpuMs();
    form.findChild<QPushButton*>(QStringLiteral("cmdBrowse1"))->click();
    if (refused || form.CurrentPage() != 0 || !form.isVisible()) return 1;
    view->viewport()->repaint();
    const qint64 firstMs = clock.elapsed();
    const double firstCpu = CpuMs() - cpuStart;
    // The rest of the page comes in slices from the event loop; then what
    // the view has not laid out yet is laid out at once.
    // The longest the event loop waits on one slice: how live the window is meanwhile.
    qint64 longestWait = 0;
    while (!form.PageComplete()) {
        const qint64 before = clock.elapsed();
        QApplication::processEvents();
        longestWait = std::max(longestWait, clock.elapsed() - before);
    }
    view->document()->documentLayout()->documentSize();
    const qint64 wholeMs = clock.elapsed();
    const double wholeCpu = CpuMs() - cpuStart;

    std::printf("%s\t%lld\t%lld\t%.0f\t%lld\t%.0f\t%lld\t%.0f\n", name.c_str(), static_cast<long long>(bytes),
                static_cast<long long>(firstMs), firstCpu, static_cast<long long>(wholeMs), wholeCpu,
                static_cast<long long>(longestWait), PeakMiB());
    return 0;
}
