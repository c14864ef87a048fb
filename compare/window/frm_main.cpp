#include "frm_main.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>
#include <string>
#include <vector>

#include "field_reader.h"
#include "file_bytes.h"
#include "file_stream.h"
#include "frm_results.h"
#include "hex_text.h"
#include "language_entries.h"
#include "memory_return.h"
#include "message_box.h"
#include "path_combo_box.h"
#include "separator_line.h"
#include "translations.h"
#include "twips.h"

namespace compare {

namespace {

// Design size in twips.
constexpr int kDesignWidth = 5985;
constexpr int kDesignHeight = 3375;
// Room for the closing lines within a list view's int row count.
constexpr std::size_t kMaxListLines = INT_MAX - 3;

const QString kFailureCaption = QStringLiteral("Orbelin Compare");
const QString kFailureText = QStringLiteral("Core plugin crashed due to a start-up error. Execution abandoned.");

// Names a new control, so that tests and assistive tools can find it.
template <typename Widget>
Widget* WithName(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

std::string ToStd(const QString& text) { return text.toStdString(); }

// A file that cannot be read: its path as listed, a blank line, the reason.
QString FailureText(const orbelin::FileFailure& failure) {
    return QString::fromStdString(failure.Path) + "\n\n" + QString::fromStdString(failure.Reason);
}

}  // namespace

FrmMain::FrmMain(const QString& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mProgramDir(programDir),
      mMaxListLines(kMaxListLines) {
    setObjectName("frmMain");
    setFont(QFont("Tahoma", 9));
    BuildControls();
    LayOutControls();
    FitToContents();
    ConnectControls();
}

// Top to bottom, with the design's texts until Load puts the language's in.
void FrmMain::BuildControls() {
    mLabel1 = WithName(new QLabel("Select the base file for the comparison:", this), "Label1");
    mCombo1 = WithName(new PathComboBox(this), "Combo1");
    mLabel2 = WithName(new QLabel("Select theother file for the comparison:", this), "Label2");
    mCombo2 = WithName(new PathComboBox(this), "Combo2");
    mCheck1 = WithName(new QCheckBox("Enabled smart compare system", this), "Check1");
    mCheck3 = WithName(new QCheckBox("Reverse comparison - search for equal bytes", this), "Check3");
    mLabel3 = WithName(new QLabel("from offset", this), "Label3");
    mText1 = WithName(new QLineEdit("0000FFFF", this), "Text1");
    mLabel4 = WithName(new QLabel("to offset", this), "Label4");
    mText2 = WithName(new QLineEdit("0000FFFF", this), "Text2");
    mCommand3 = WithName(new QPushButton("Reset", this), "Command3");
    mCommand2 = WithName(new QPushButton("compare", this), "Command2");
    mCommand1 = WithName(new QPushButton("&Cancel", this), "Command1");
    for (QPushButton* button : {mCommand1, mCommand2, mCommand3}) button->setAutoDefault(false);
}

void FrmMain::LayOutControls() {
    auto* range = new QHBoxLayout;
    range->addWidget(mLabel3);
    range->addWidget(mText1);
    range->addSpacing(12);
    range->addWidget(mLabel4);
    range->addWidget(mText2);
    range->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mCommand3);
    buttons->addStretch();
    buttons->addWidget(mCommand2);
    buttons->addWidget(mCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(mLabel1);
    layout->addWidget(mCombo1);
    layout->addWidget(mLabel2);
    layout->addWidget(mCombo2);
    layout->addWidget(orbelin::SeparatorLine(this));
    layout->addWidget(mCheck1);
    layout->addWidget(mCheck3);
    layout->addLayout(range);
    layout->addWidget(orbelin::SeparatorLine(this));
    layout->addLayout(buttons);
}

void FrmMain::ConnectControls() {
    // activated: every choice the user makes, even of the entry already shown.
    connect(mCombo1, &QComboBox::activated, this, [this] { SelectBaseFile(); });
    connect(mCommand3, &QPushButton::clicked, this, [this] { ResetSelection(); });
    connect(mCommand2, &QPushButton::clicked, this, [this] { CompareFiles(); });
    connect(mCommand1, &QPushButton::clicked, this, [this] {
        CancelRun();
        hide();
        emit EndRequested();
    });
}

// The results window and the progress dialog are children, so ~QWidget would
// delete them too, but only once mRun, mStore and these pointers are gone,
// with both windows still connected to BackFromResults and CancelRun. Deleted
// here (the progress dialog with mSlices), they go while the form is whole.
// Qt 6.4 sends those slots nothing as the windows go (tried with results
// shown and with a run under way); this keeps a later signal from reaching a
// half-destroyed form.
FrmMain::~FrmMain() {
    if (mResults) delete mResults.data();
    delete mSlices;
}

FrmResults* FrmMain::Results() const { return mResults.data(); }

QProgressDialog* FrmMain::Progress() const { return mSlices->Progress(); }

QString FrmMain::Entry(int k) const { return QString::fromStdString(mLanguage.Entry(k)); }

void FrmMain::reject() { mCommand1->click(); }

void FrmMain::FitToContents() {
    setFixedSize(orbelin::TwipsSize(*this, kDesignWidth, kDesignHeight).expandedTo(layout()->sizeHint()));
}

void FrmMain::Centre() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
}

bool FrmMain::Load() {
    Centre();
    mStartingUp = true;

    const std::string root = orbelin::InstallRoot(ToStd(mProgramDir));
    orbelin::FileFailure failure;
    if (!mLanguage.Load(root, failure)) {
        orbelin::ShowMessage(this, QMessageBox::Critical, kFailureCaption, kFailureText);
        return false;
    }

    orbelin::UseHostLanguage(QString::fromStdString(mLanguage.LanguageName));
    setWindowTitle(Entry(orbelin::kEntryMainWindowCaption) + " - Orbelin");
    mLabel1->setText(Entry(orbelin::kEntryBaseFileCaption));
    mLabel2->setText(Entry(orbelin::kEntryOtherFileCaption));
    mLabel3->setText(Entry(orbelin::kEntryFromOffsetCaption));
    mLabel4->setText(Entry(orbelin::kEntryToOffsetCaption));
    mCheck1->setText(Entry(orbelin::kEntrySmartCaption));
    mCheck3->setText(Entry(orbelin::kEntryReverseCaption));
    mCommand1->setText(Entry(orbelin::kEntryCancelCaption));
    mCommand2->setText(Entry(orbelin::kEntryCompareCaption));
    mCommand3->setText(Entry(orbelin::kEntryResetCaption));
    // Texts longer than the design's widen the window rather than being cut.
    const QSize designed = size();
    FitToContents();
    if (size() != designed) Centre();

    std::string outDat;
    if (!orbelin::ReadFileText(orbelin::JoinPath(orbelin::JoinPath(root, "plugins"), "out.dat"), outDat, failure)) {
        orbelin::ShowMessage(this, QMessageBox::Critical, kFailureCaption, kFailureText);
        return false;
    }
    orbelin::FieldReader reader(std::move(outDat));
    std::string path;
    while (reader.Next(path)) {
        mCombo1->addItem(QString::fromStdString(path));
        mCombo2->addItem(QString::fromStdString(path));
    }
    if (mCombo1->count() <= 1) {
        orbelin::ShowMessage(this, QMessageBox::Warning, Entry(orbelin::kEntryFewFilesCaption),
                             Entry(orbelin::kEntryFewFilesText));
        return false;
    }

    mCombo1->setCurrentIndex(0);
    mStartingUp = false;
    SetChoosingBase();
    return true;
}

// Only the base-file list is live; the rest waits for a base file.
void FrmMain::SetChoosingBase() {
    mCombo2->setEnabled(false);
    mCombo1->setEnabled(true);
    mLabel2->setEnabled(false);
    mCommand2->setEnabled(false);
    mCommand3->setEnabled(false);
    mText1->clear();
    mText2->clear();
    SetRangeBoxes(false);
    mCheck1->setEnabled(false);
    mCheck3->setEnabled(false);
}

void FrmMain::SetRangeBoxes(bool enabled) {
    for (QLineEdit* box : {mText1, mText2}) {
        box->setEnabled(enabled);
        QPalette palette = box->palette();
        const QColor background = enabled ? QColor(Qt::white) : palette.color(QPalette::Button);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, background);
        box->setPalette(palette);
    }
}

void FrmMain::SelectBaseFile() {
    if (mStartingUp || Running()) return;
    const int chosen = mCombo1->currentIndex();
    if (chosen < 0) return;

    // A listed file that is gone: say why and stay on the base-file choice.
    const QString basePath = mCombo1->itemText(chosen);
    std::uint64_t length = 0;
    orbelin::FileFailure failure;
    if (!MeasureFile(ToStd(basePath), length, failure)) {
        orbelin::ShowMessage(this, QMessageBox::Critical, windowTitle(), FailureText(failure));
        ResetSelection();
        return;
    }

    mLabel2->setEnabled(true);
    mCombo2->clear();
    for (int i = 0; i < mCombo1->count(); ++i) {
        if (i != chosen) mCombo2->addItem(mCombo1->itemText(i));
    }
    mCombo2->setEnabled(true);
    mCommand2->setEnabled(true);
    mCommand3->setEnabled(true);
    mCombo1->setEnabled(false);
    mCombo2->setCurrentIndex(0);

    const CompareRequest defaults = DefaultRequest(ToStd(basePath), ToStd(mCombo2->currentText()), length);
    mText1->setText(QString::fromStdString(defaults.FromText));
    mText2->setText(QString::fromStdString(defaults.ToText));
    SetRangeBoxes(true);
    mCheck1->setEnabled(true);
    mCheck3->setEnabled(true);
}

void FrmMain::ResetSelection() {
    if (Running()) return;
    mCombo2->clear();
    SetChoosingBase();
}

void FrmMain::CompareFiles() {
    if (Running() || mResults) return;
    CompareRequest request;
    request.BasePath = ToStd(mCombo1->currentText());
    request.OtherPath = ToStd(mCombo2->currentText());
    request.FromText = ToStd(mText1->text());
    request.ToText = ToStd(mText2->text());
    request.Smart = mCheck1->isChecked();
    request.Reverse = mCheck3->isChecked();

    const QString runLabel = mCombo1->currentText() + "\n" + mCombo2->currentText();
    mRun = std::make_unique<CompareRun>();
    switch (mRun->Start(request)) {
        case RunStatus::RangeError:
            EndWithMessage(Entry(orbelin::kEntryRangeMessageCaption), Entry(orbelin::kEntryRangeMessageText));
            return;
        case RunStatus::FileError: EndWithMessage(windowTitle(), FailureText(mRun->Failure())); return;
        case RunStatus::Finished:
        case RunStatus::Running: break;
    }
    mStore = std::make_unique<ResultStore>(mMaxListLines);
    orbelin::SlicedRun::Work work;
    work.Step = [this] { return mRun->Step(*mStore, mStepRounds) == RunStatus::Running; };
    work.Done = [this] { return static_cast<double>(mRun->RoundsDone()) / static_cast<double>(mRun->Rounds()); };
    work.Finished = [this] {
        if (mRun->Status() == RunStatus::FileError) {
            EndWithMessage(windowTitle(), FailureText(mRun->Failure()));
        } else {
            ShowResults();
        }
    };
    work.Cancelled = [this] { CancelRun(); };
    // A short or empty run ends within the first slice and shows its results
    // at once. The host's caption for Cancel, as on the window's own button.
    mSlices->Start(windowTitle(), runLabel, std::move(work), Entry(orbelin::kEntryCancelCaption));
}

// The text is taken before the run it may describe is dropped.
void FrmMain::EndWithMessage(const QString& caption, const QString& text) {
    EndRun();
    orbelin::ShowMessage(this, QMessageBox::Critical, caption, text);
    emit RunEnded();
}

void FrmMain::EndRun() {
    mSlices->Stop();
    mRun.reset();
    // A cancelled run may have stored gigabytes of lines.
    if (mStore) {
        mStore.reset();
        orbelin::ReturnFreedMemory();
    }
}

void FrmMain::CancelRun() {
    if (!Running()) return;
    EndRun();
    emit RunEnded();
}

void FrmMain::ShowResults() {
    std::vector<std::string> endLines = ClosingLines(*mRun);
    const QString leftOut = LeftOutNotice();
    std::unique_ptr<ResultStore> store = std::move(mStore);
    store->Pack();
    EndRun();

    mResults = new FrmResults(mLanguage, std::move(store), std::move(endLines), this);
    connect(mResults, &FrmResults::BackRequested, this, &FrmMain::BackFromResults);
    hide();
    mResults->show();
    // A list that stops at the limit must not pass for the whole answer.
    if (!leftOut.isEmpty()) orbelin::ShowMessage(mResults, QMessageBox::Warning, mResults->windowTitle(), leftOut);
    emit RunEnded();
}

// The host's language file has no entry for these: they are ours, translated
// through Qt's files.
QString FrmMain::LeftOutNotice() const {
    const auto offset = [](std::uint32_t value) { return QString::fromStdString(orbelin::OffsetText(value)); };
    switch (WhatWasLeftOut(*mRun)) {
        case LeftOut::Nothing: return {};
        case LeftOut::ListFull:
            return tr("The list holds its first %1 lines, as many as it can take: the comparison stopped at offset "
                      "%2, and nothing from there on was compared.")
                .arg(mStore->Size())
                .arg(offset(mRun->StoppedAt()));
        case LeftOut::PastLimit:
            if (mRun->RangeStart() < mRun->RangeEnd()) {
                return tr("Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: only offsets %2 "
                          "to %1 were compared, and the bytes from offset %3 on were not.")
                    .arg(offset(UINT32_MAX - 1), offset(mRun->RangeStart()), offset(UINT32_MAX));
            }
            return tr("Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: no offsets were "
                      "compared, and the bytes from offset %2 on were not.")
                .arg(offset(UINT32_MAX - 1), offset(UINT32_MAX));
    }
    return {};
}

void FrmMain::BackFromResults() {
    if (!mResults) return;
    show();
    mResults->hide();
    mResults->ReleaseLines();
    orbelin::ReturnFreedMemory();
    mResults->deleteLater();
    mResults = nullptr;
}

}  // namespace compare
