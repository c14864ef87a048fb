#include "main_form.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "branch_target.h"
#include "exe_header.h"
#include "exe_names.h"
#include "find_runner.h"
#include "hex_text.h"
#include "language_entries.h"
#include "listing_grid.h"
#include "listing_model.h"
#include "message_box.h"
#include "names_dialog.h"
#include "offset_dialog.h"
#include "startup.h"
#include "translations.h"
#include "twips.h"
#include "window_manager.h"

namespace dravel {

using orbelin::TwipsX;
using orbelin::TwipsY;

namespace {

constexpr std::array<double, 4> kColumnShares = {0.15, 0.24, 0.18, 0.39};
// How long the first page waits for a window manager's maximise.
constexpr int kMaximiseWait = 3000;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString OffsetQText(std::uint32_t offset) { return Utf8(orbelin::OffsetText(offset)); }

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
    connect(mGrid, &ListingGrid::RowChosen, this, &MainForm::Follow);
    connect(mGrid, &ListingGrid::StepKey, this, &MainForm::OnStepKey);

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
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this), &QShortcut::activated, this, &MainForm::OpenNames);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, &MainForm::SwitchSet);
    mSetLabel->setObjectName("InstructionSet");
    mSetLabel->setFont(buttonFont);
    mSetLabel->hide();

    // Ctrl+F finds from the page's start; F3 the next match, past the page's start.
    mFind->setObjectName("Find");
    connect(mFind, &FindRunner::Found, this, [this](std::uint32_t offset) { Jump([this, offset] { GoTo(offset); }); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            [this] { mFind->Ask(mDecoder.State().InputPath, mDecoder.State().FileLength, Pager().ShownStart()); });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
        mFind->Next(mDecoder.State().InputPath, mDecoder.State().FileLength, std::uint64_t{Pager().ShownStart()} + 1);
    });

    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &MainForm::Back);
    }
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, this,
            &MainForm::Forward);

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
    // The file was opened afresh: its names are read again when next needed,
    // by the names dialog or by a full-set row that refers to one.
    mNames = std::make_unique<ExeNames>(mDecoder.State().FileData);
    mFull.UseNames(mNames.get());
    orbelin::UseHostLanguage(Utf8(mLanguage.LanguageName));
    mCommand1->setText(Utf8(mLanguage.Entry(orbelin::kEntryExitCaption)));
    // The caption sets the button's width, and so its place.
    Relayout(size());
    const bool maximiseToCome = Maximise();
    DecoderState& state = mDecoder.State();
    state.PageStart = 0;
    SetupGrid();
    if (!state.ListingShown) {
        // The first page fills the window the maximise gives; a window
        // manager gives it later, with a resize (or not at all).
        mFirstPageWaits = maximiseToCome;
        if (mFirstPageWaits) {
            QTimer::singleShot(kMaximiseWait, this, &MainForm::ListFirstPage);
        } else {
            ListFirstPage();
        }
    }
    mGrid->setFocus();
    mActivating = false;
}

void MainForm::ListFirstPage() {
    mFirstPageWaits = false;
    DecoderState& state = mDecoder.State();
    if (state.ListingShown || mEnded) return;
    mModel->BeginPage();
    Pager().StartPage(*mModel);
    mModel->EndPage();
    state.ListingShown = true;
    setWindowTitle(Utf8(mLanguage.Entry(orbelin::kEntryListingCaption)) + " - [" + Utf8(state.InputPath) + "]");
    mModel->SetHeaders(
        {Utf8(mLanguage.Entry(orbelin::kEntryOffsetHeader)), Utf8(mLanguage.Entry(orbelin::kEntryBytesHeader)),
         Utf8(mLanguage.Entry(orbelin::kEntryMnemonicHeader)), Utf8(mLanguage.Entry(orbelin::kEntryOperandsHeader))});
    // As the grid's focus does when it comes with rows to show.
    if (!mGrid->currentIndex().isValid() && mModel->rowCount() > 0) {
        mGrid->selectionModel()->setCurrentIndex(mModel->index(0, 0), QItemSelectionModel::NoUpdate);
    }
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
    if (mFirstPageWaits) ListFirstPage();
}

void MainForm::Relayout(QSize windowSize) {
    mCommand1->resize(mCommand1->sizeHint());
    mGrid->resize(std::max(0, windowSize.width() - TwipsX(*this, 120)),
                  std::max(0, windowSize.height() - TwipsY(*this, 1000)));
    mCommand1->move(windowSize.width() - mCommand1->width() - TwipsX(*this, 240),
                    mGrid->y() + mGrid->height() + TwipsY(*this, 60));
    mSetLabel->move(TwipsX(*this, 120), mCommand1->y() + (mCommand1->height() - mSetLabel->height()) / 2);
    SetColumnWidths();
    // The visible rows are the rows that fit whole: the grid's height inside
    // its frame in whole rows, less the header row (as high as a row). A row
    // more would be cut at the bottom and bring a scroll bar. The first page
    // is laid out by the same rule, for the size the window is given.
    const int rowHeight = std::max(1, mGrid->verticalHeader()->defaultSectionSize());
    const int inside = mGrid->height() - 2 * mGrid->frameWidth();
    mDecoder.State().VisibleRows = static_cast<std::int16_t>(inside / rowHeight - 1);
}

bool MainForm::Maximise() {
    showMaximized();
    // A window manager maximises later: lay out for the size it says it
    // will give, the best guess should it never come. Its own resize is the
    // last word: a manager may take its frame away from a maximised window.
    // Without one the window keeps its size, and the layout it has.
    QScreen* shown = screen();
    if (shown == nullptr || size() == shown->availableGeometry().size() || !MaximiseWillCome(*this)) return false;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize target = shown->availableGeometry().size().shrunkBy(frame);
    if (target.isValid()) Relayout(target);
    return true;
}

void MainForm::ShowPage(const std::function<void(RowSink&)>& list) {
    // The keys wait for the first page.
    if (!mDecoder.State().ListingShown) return;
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
    if (!mDecoder.State().ListingShown || findChild<orbelin::OffsetDialog*>() != nullptr) return;
    const std::uint32_t length = mDecoder.State().FileLength;
    auto* dialog = new orbelin::OffsetDialog(
        [length](std::uint32_t offset) {
            if (length == 0) return tr("The file is empty: there is no offset to go to.");
            if (offset >= length) {
                return tr("Offset %1 is past the end of the data: the last byte is at %2.")
                    .arg(OffsetQText(offset), OffsetQText(length - 1));
            }
            return QString();
        },
        this);
    const ExeHeader header = ReadExeHeader(mDecoder.State().FileData);
    if (header.EntryPoint) {
        dialog->AddPlace("EntryPoint", tr("Entry point (%1)").arg(OffsetQText(*header.EntryPoint)), *header.EntryPoint);
    }
    if (header.CodeSection) {
        const QString name = Utf8(header.CodeSectionName);
        const QString at = OffsetQText(*header.CodeSection);
        dialog->AddPlace("CodeSection",
                         name.isEmpty() ? tr("Code segment (%1)").arg(at) : tr("Code section %1 (%2)").arg(name, at),
                         *header.CodeSection);
    }
    dialog->SetText(mGoToText);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        mGoToText = dialog->Text();
        Jump([this, dialog] { GoTo(dialog->Offset()); });
    });
    connect(dialog, &QDialog::rejected, mGrid, [this, dialog] {
        mGoToText = dialog->Text();
        mGrid->setFocus();
    });
    dialog->open();
}

void MainForm::OpenNames() {
    if (!mDecoder.State().ListingShown || findChild<NamesDialog*>() != nullptr) return;
    if (!mNames) mNames = std::make_unique<ExeNames>(mDecoder.State().FileData);
    auto* dialog = new NamesDialog(mNames->All(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { Jump([this, dialog] { GoTo(dialog->Offset()); }); });
    connect(dialog, &QDialog::rejected, mGrid, [this] { mGrid->setFocus(); });
    dialog->open();
}

void MainForm::Jump(const std::function<void()>& go) {
    const ListingPlace from = Place();
    go();
    if (Place() != from) History().Record(from);
}

ListingPlace MainForm::Place() const {
    const QModelIndex current = mGrid->currentIndex();
    const bool selected = current.isValid() && mGrid->selectionModel()->isRowSelected(current.row());
    return {Pager().ShownStart(), selected ? current.row() : -1};
}

void MainForm::ShowPlace(ListingPlace place) {
    const DecoderState& state = mDecoder.State();
    if (place.PageStart > state.FileLength) {
        // The file shrank since. (Key a past a last page that ends the data
        // shows the empty page at its end: that place is kept as it is.)
        LastPage();
        return;
    }
    GoTo(place.PageStart);
    SelectRow(place.SelectedRow);
}

void MainForm::SelectRow(int row) {
    if (row < 0 || row >= mModel->rowCount()) return;
    mGrid->selectionModel()->setCurrentIndex(mModel->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MainForm::Follow(int row) {
    if (!mDecoder.State().ListingShown || row < 0 || row >= mModel->rowCount()) return;
    const std::uint32_t offset = mModel->Offset(row);
    const std::vector<std::uint8_t> bytes = orbelin::HexBytes(mModel->Text(row, 1).toStdString());
    // A row that goes nowhere in the file: nothing happens. The full set
    // also follows an absolute address, as of an import slot.
    const std::optional<std::uint32_t> target =
        mFullListed ? mFull.FollowTarget(offset, bytes) : BranchTarget(offset, bytes, mDecoder.State().FileLength);
    if (!target) return;
    Jump([this, target] {
        GoTo(*target);
        SelectRow(0);
    });
}

void MainForm::Back() {
    if (!mDecoder.State().ListingShown) return;
    if (const std::optional<ListingPlace> place = History().Back(Place())) ShowPlace(*place);
}

void MainForm::Forward() {
    if (!mDecoder.State().ListingShown) return;
    if (const std::optional<ListingPlace> place = History().Forward(Place())) ShowPlace(*place);
}

void MainForm::OnPageKey(int key) {
    switch (key) {
        case Qt::Key_PageDown: NextPage(); break;
        case Qt::Key_PageUp: PreviousPage(); break;
        case Qt::Key_Home: Jump([this] { FirstPage(); }); break;
        case Qt::Key_End: Jump([this] { LastPage(); }); break;
        default: break;
    }
}

void MainForm::OnStepKey(int key) {
    const int rows = mModel->rowCount();
    if (rows == 0) return;
    if (key == Qt::Key_Down) {
        // Nothing lies past the last row: the page stays.
        const std::uint64_t end =
            std::uint64_t{mModel->Offset(rows - 1)} + orbelin::HexBytes(mModel->Text(rows - 1, 1).toStdString()).size();
        if (end >= mDecoder.State().FileLength) return;
        GoTo(rows > 1 ? mModel->Offset(1) : static_cast<std::uint32_t>(end));
        SelectRow(mModel->rowCount() - 1);
    } else {
        const std::uint32_t shown = Pager().ShownStart();
        // Nothing before the first row, or a page past the end of a file that shrank.
        if (shown == 0 || shown > mDecoder.State().FileLength) return;
        GoTo(Pager().RowBeforeStart(shown));
        SelectRow(0);
    }
}

void MainForm::OnCharTyped(QChar character) {
    switch (character.unicode()) {
        case 'a':
        case 'A': NextPage(); break;
        case 'q':
        case 'Q': Jump([this] { FirstPage(); }); break;
        case 27: mCommand1->click(); break;
        default: break;
    }
}

}  // namespace dravel
