/*
 * Shows the finished comparison list. The constructor gives the store and the closing lines to a
 * ResultListModel, shown in a fixed-pitch list view with a Cancel button and a hidden printer
 * button beneath. Cancel, Esc and the close box all emit BackRequested. Ctrl+G opens a go-to
 * dialog that checks the offset against the store and moves the current row to the first line at
 * or after it. ReleaseLines clears the model so its lines can be freed.
 */
#include "frm_results.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "hex_text.h"
#include "language_entries.h"
#include "offset_dialog.h"
#include "result_list_model.h"
#include "result_list_view.h"
#include "separator_line.h"
#include "twips.h"

namespace compare {

namespace {

// Design size in twips.
constexpr int kDesignWidth = 4695;
constexpr int kDesignHeight = 6435;

}  // namespace

FrmResults::FrmResults(const orbelin::LanguageTable& language, std::unique_ptr<ResultStore> store,
                       std::vector<std::string> endLines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmResults");
    // The fixed-pitch window font keeps the offset, byte and character columns aligned; the
    // buttons get a proportional font of their own below.
    QFont listFont("Courier New", 9);
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setFixedPitch(true);
    setFont(listFont);

    mModel = new ResultListModel(std::move(store), std::move(endLines), this);
    mList1 = new ResultListView(this);
    mList1->setObjectName("List1");
    mList1->SetModel(mModel);
    QFrame* line = orbelin::SeparatorLine(this);

    const QFont buttonFont("Tahoma", 9);
    mCommand1 = new QPushButton(QString::fromStdString(language.Entry(orbelin::kEntryCancelCaption)), this);
    mCommand1->setObjectName("Command1");
    mCommand1->setFont(buttonFont);
    mCommand1->setAutoDefault(false);
    mCommand2 = new QPushButton(QString::fromStdString(language.Entry(orbelin::kEntryPrinterCaption)), this);
    mCommand2->setObjectName("Command2");
    mCommand2->setFont(buttonFont);
    mCommand2->setAutoDefault(false);
    // Created with its caption but kept hidden, so only Cancel shows in the button row.
    mCommand2->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mCommand2);
    buttons->addStretch();
    buttons->addWidget(mCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList1, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    setWindowTitle(QString::fromStdString(language.Entry(orbelin::kEntryResultsWindowCaption)) + " - Orbelin");
    // The window size comes from the design in twips and stays fixed.
    setFixedSize(orbelin::TwipsSize(*this, kDesignWidth, kDesignHeight));

    connect(mCommand1, &QPushButton::clicked, this, &FrmResults::BackRequested);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this,
            &FrmResults::GoToOffset);
}

void FrmResults::GoToOffset() {
    // Only one go-to dialog exists at a time, so Ctrl+G while one is open does nothing.
    if (findChild<orbelin::OffsetDialog*>() != nullptr) return;
    auto* dialog = new orbelin::OffsetDialog(
        [this](std::uint32_t offset) {
            const ResultStore& store = mModel->Store();
            if (store.Size() == 0) return tr("The list holds no offsets to go to.");
            if (store.FirstAtOrAfter(offset) == store.Size()) {
                return tr("No line is at or after offset %1: the last line is at offset %2.")
                    .arg(QString::fromStdString(orbelin::OffsetText(offset)),
                         QString::fromStdString(orbelin::OffsetText(store.Offset(store.Size() - 1))));
            }
            return QString();
        },
        this);
    // The last text typed is kept whether the dialog was accepted or cancelled, and comes back the
    // next time.
    dialog->SetText(mGoToText);
    // Deleted once closed, so the findChild check above finds no dialog afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        mGoToText = dialog->Text();
        // The row of the first line at or after the chosen offset; the check above ensures such a
        // line exists.
        mList1->SetCurrentRow(static_cast<qint64>(mModel->Store().FirstAtOrAfter(dialog->Offset())));
        mList1->setFocus();
    });
    connect(dialog, &QDialog::rejected, this, [this, dialog] { mGoToText = dialog->Text(); });
    dialog->open();
}

// Esc and the close box go through Cancel, so they also emit BackRequested.
void FrmResults::reject() { mCommand1->click(); }

void FrmResults::ReleaseLines() { mModel->Clear(); }

}  // namespace compare
