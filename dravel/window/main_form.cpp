#include "main_form.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <array>
#include <cmath>
#include <functional>

#include "exe_header.h"
#include "find_runner.h"
#include "go_to_dialog.h"
#include "language_entries.h"
#include "listing_grid.h"
#include "listing_model.h"
#include "message_box.h"
#include "startup.h"
#include "translations.h"
#include "twips.h"
#include "window_manager.h"

namespace dravel {

using orbelin::TwipsX;
using orbelin::TwipsY;

namespace {

constexpr std::array<double, 4> kColumnShares = {0.15, 0.24, 0.18, 0.39};

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainForm::MainForm(const QString& programDir, QWidget* parent)
    : QWidget(parent),
      mProgramDir(programDir),
      mGrid(new ListingGrid(this)),
      mModel(new ListingModel(this)),
      mCommand1(new QPushButton(this)),
      mSetLabel(new QLabel(this)),
      mFind(new FindRunner(this)) {
    setObjectName("MainForm");
    QFont formFont("Courier New");
    formFont.setPointSizeF(9);
    setFont(formFont);

    mGrid->setObjectName("GR");
    QFont gridFont("Courier New");
    gridFont.setPointSizeF(9.75);
    gridFont.setStyleHint(QFont::TypeWriter);
    mGrid->setFont(gridFont);
    mGrid->setModel(mModel);
    const int rowHeight = QFontMetrics(gridFont).height() + 4;
    mGrid->verticalHeader()->setMinimumSectionSize(1);
    mGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    mGrid->horizontalHeader()->setFixedHeight(rowHeight);
    mGrid->move(0, 0);
    connect(mGrid, &ListingGrid::CharTyped, this, &MainForm::OnCharTyped);
    connect(mGrid, &ListingGrid::PageKey, this, &MainForm::OnPageKey);

    mCommand1->setObjectName("Command1");
    QFont buttonFont("Tahoma");
    buttonFont.setPointSizeF(9);
    mCommand1->setFont(buttonFont);
    // The grid keeps the focus so that its keys always work.
    mCommand1->setFocusPolicy(Qt::NoFocus);
    connect(mCommand1, &QPushButton::clicked, this, [this] { emit Ended(0); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, mCommand1, &QPushButton::click);
    auto* goTo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(goTo, &QShortcut::activated, this, &MainForm::OpenGoTo);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, &MainForm::SwitchSet);
    mSetLabel->setObjectName("InstructionSet");
    mSetLabel->setFont(buttonFont);
    mSetLabel->hide();

    // Ctrl+F finds from the page's start; F3 the next match, past the page's start.
    mFind->setObjectName("Find");
    connect(mFind, &FindRunner::Found, this, &MainForm::GoTo);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            [this] { mFind->Ask(mDecoder.State().InputPath, mDecoder.State().FileLength, Pager().ShownStart()); });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
        mFind->Next(mDecoder.State().InputPath, mDecoder.State().FileLength, std::uint64_t{Pager().ShownStart()} + 1);
    });

    setWindowTitle("Parsing elements...");
    resize(orbelin::TwipsSize(*this, 9600, 7200));
}

MainForm::~MainForm() = default;

bool MainForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !mActivating && !mEnded) {
        const bool handled = QWidget::event(event);
        Activate();
        return handled;
    }
    return QWidget::event(event);
}

void MainForm::Activate() {
    mActivating = true;
    orbelin::FileFailure failure;
    const StartupStep failed = LoadHandOff(mProgramDir.toStdString(), mLanguage, mDecoder, failure);
    if (failed != StartupStep::Done) {
        FailStartup(failure);
        mActivating = false;
        return;
    }
    orbelin::UseHostLanguage(Utf8(mLanguage.LanguageName));
    mCommand1->setText(Utf8(mLanguage.Entry(orbelin::kEntryExitCaption)));
    // The caption sets the button's width, and so its place.
    Relayout(size());
    Maximise();
    DecoderState& state = mDecoder.State();
    state.PageStart = 0;
    SetupGrid();
    if (!state.ListingShown) {
        mModel->BeginPage();
        Pager().StartPage(*mModel);
        mModel->EndPage();
        state.ListingShown = true;
        setWindowTitle(Utf8(mLanguage.Entry(orbelin::kEntryListingCaption)) + " - [" + Utf8(state.InputPath) + "]");
        mModel->SetHeaders({Utf8(mLanguage.Entry(orbelin::kEntryOffsetHeader)),
                            Utf8(mLanguage.Entry(orbelin::kEntryBytesHeader)),
                            Utf8(mLanguage.Entry(orbelin::kEntryMnemonicHeader)),
                            Utf8(mLanguage.Entry(orbelin::kEntryOperandsHeader))});
    }
    mGrid->setFocus();
    mActivating = false;
}

void MainForm::FailStartup(const orbelin::FileFailure& failure) {
    mEnded = true;
    // language.ini may name the language although its file failed.
    orbelin::UseHostLanguage(Utf8(mLanguage.LanguageName));
    // A language file cut short keeps the entries read before the cut.
    QString text = Utf8(mLanguage.Entry(orbelin::kEntryStartupFailureText));
    QString caption = Utf8(mLanguage.Entry(orbelin::kEntryStartupFailureCaption));
    if (text.isEmpty()) text = tr("A file needed at start-up could not be read.");
    if (caption.isEmpty()) caption = "Dravel";
    text += "\n\n" + Utf8(failure.Path) + "\n" + Utf8(failure.Reason);
    orbelin::ShowMessage(this, QMessageBox::Critical, caption, text);
    emit Ended(1);
}

void MainForm::SetColumnWidths() {
    const int width = mGrid->width();
    for (int column = 0; column < 4; ++column) {
        mGrid->setColumnWidth(column, static_cast<int>(std::lround(width * kColumnShares[column])));
    }
}

void MainForm::SetupGrid() {
    SetColumnWidths();
    // Alignment is the model's (top left); the row count follows the model.
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool fixedSize = isMaximized() || isMinimized() || isFullScreen();
    const int minWidth = TwipsX(*this, 3000);
    const int minHeight = TwipsY(*this, 2000);
    if (!fixedSize && (width() <= minWidth || height() <= minHeight)) {
        resize(width() <= minWidth ? minWidth : width(), height() <= minHeight ? minHeight : height());
    }
    Relayout(size());
}

void MainForm::Relayout(QSize windowSize) {
    mCommand1->resize(mCommand1->sizeHint());
    mGrid->resize(std::max(0, windowSize.width() - TwipsX(*this, 120)),
                  std::max(0, windowSize.height() - TwipsY(*this, 1000)));
    mCommand1->move(windowSize.width() - mCommand1->width() - TwipsX(*this, 240),
                    mGrid->y() + mGrid->height() + TwipsY(*this, 60));
    mSetLabel->move(TwipsX(*this, 120), mCommand1->y() + (mCommand1->height() - mSetLabel->height()) / 2);
    SetColumnWidths();
    const int rowHeight = std::max(1, mGrid->verticalHeader()->defaultSectionSize());
    mDecoder.State().VisibleRows = static_cast<std::int16_t>(mGrid->height() / rowHeight - 1);
}

void MainForm::Maximise() {
    showMaximized();
    // A window manager maximises later; lay out for the size it will give
    // now, so that the first page fills the window. Without one the window
    // keeps its size, and the layout it has.
    if (QScreen* shown = screen();
        shown != nullptr && size() != shown->availableGeometry().size() && MaximiseWillCome(*this)) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        const QSize target = shown->availableGeometry().size().shrunkBy(frame);
        if (target.isValid()) Relayout(target);
    }
}

void MainForm::ShowPage(const std::function<void(RowSink&)>& list) {
    // Built out of sight and drawn once.
    mGrid->setUpdatesEnabled(false);
    mModel->BeginPage();
    list(*mModel);
    mModel->EndPage();
    mGrid->setUpdatesEnabled(true);
    mGrid->setFocus();
}

void MainForm::NextPage() {
    ShowPage([this](RowSink& sink) { Pager().NextPage(sink); });
}

void MainForm::FirstPage() {
    ShowPage([this](RowSink& sink) { Pager().FirstPage(sink); });
}

void MainForm::PreviousPage() {
    ShowPage([this](RowSink& sink) { Pager().PreviousPage(sink); });
}

void MainForm::LastPage() {
    ShowPage([this](RowSink& sink) { Pager().LastPage(sink); });
}

void MainForm::GoTo(std::uint32_t offset) {
    ShowPage([this, offset](RowSink& sink) { Pager().GoTo(offset, sink); });
}

void MainForm::SwitchSet() {
    if (!mDecoder.State().ListingShown) return;
    const std::uint32_t start = Pager().ShownStart();
    mFullListed = !mFullListed;
    // No text at all in the period set: nothing of it reaches the screen or a screen reader.
    mSetLabel->setText(mFullListed ? tr("Full instruction set") : QString());
    mSetLabel->adjustSize();
    mSetLabel->setVisible(mFullListed);
    Relayout(size());
    ShowPage([this, start](RowSink& sink) { Pager().Resume(start, sink); });
}

void MainForm::OpenGoTo() {
    if (!mDecoder.State().ListingShown || findChild<GoToDialog*>() != nullptr) return;
    auto* dialog = new GoToDialog(mDecoder.State().FileLength, ReadExeHeader(mDecoder.State().FileData), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { GoTo(dialog->Offset()); });
    connect(dialog, &QDialog::rejected, mGrid, [this] { mGrid->setFocus(); });
    dialog->open();
}

void MainForm::OnPageKey(int key) {
    switch (key) {
        case Qt::Key_PageDown: NextPage(); break;
        case Qt::Key_PageUp: PreviousPage(); break;
        case Qt::Key_Home: FirstPage(); break;
        case Qt::Key_End: LastPage(); break;
        default: break;
    }
}

void MainForm::OnCharTyped(QChar character) {
    switch (character.unicode()) {
        case 'a':
        case 'A': NextPage(); break;
        case 'q':
        case 'Q': FirstPage(); break;
        case 27: mCommand1->click(); break;
        default: break;
    }
}

}  // namespace dravel
