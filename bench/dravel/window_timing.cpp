// Times Dravel's window on an install folder: from showing the window to the
// first page listed, one later activation of the same file, and key a after
// it; then the mean of a run of key a pages in the period set and, after F2,
// in the full set. Prints the times and the process's peak memory, one
// "name value" a line.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>

#include "main_form.h"

namespace {

constexpr qint64 kGiveUpMs = 600000;

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dravel_window_timing PROGRAM_DIR (the folder that holds input.txt)\n");
        return 2;
    }
    dravel::MainForm form(QString::fromLocal8Bit(argv[1]));
    int ended = -1;
    QObject::connect(&form, &dravel::MainForm::Ended, [&](int code) { ended = code; });
    const dravel::DecoderState& state = form.Decoder().State();

    QElapsedTimer clock;
    clock.start();
    form.show();
    form.activateWindow();
    while (!state.ListingShown && ended < 0 && clock.elapsed() < kGiveUpMs) QCoreApplication::processEvents();
    if (!state.ListingShown) {
        std::fprintf(stderr, "dravel_window_timing: no page was listed\n");
        return 1;
    }
    const double firstPage = Milliseconds(clock);

    QEvent activate(QEvent::WindowActivate);
    clock.restart();
    QCoreApplication::sendEvent(&form, &activate);
    const double activation = Milliseconds(clock);

    clock.restart();
    form.NextPage();
    const double nextPage = Milliseconds(clock);

    // Pages as the window shows them, grid model and view included, in each set.
    constexpr int kPages = 200;
    double setPage[2] = {};
    for (double& page : setPage) {
        form.FirstPage();
        clock.restart();
        for (int i = 0; i < kPages; ++i) form.NextPage();
        page = Milliseconds(clock) / kPages;
        form.SwitchSet();
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "first_page_ms %.1f\nactivation_ms %.2f\nnext_page_ms %.2f\nperiod_page_ms %.3f\nfull_page_ms %.3f\n"
        "peak_mib %.1f\nfile_length %u\n",
        firstPage, activation, nextPage, setPage[0], setPage[1], static_cast<double>(usage.ru_maxrss) / 1024.0,
        state.FileLength);
    return 0;
}
