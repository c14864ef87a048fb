/*
 * Lets the user type an offset and checks it against the result store before OK closes the dialog.
 * The text is first parsed as hex, and then the store is searched for the first line at or after
 * that offset. If either step fails, the dialog stays open with a message under the field, and
 * editing the field hides that message again. The line found is kept in mLine, which the caller
 * reads through Line() once exec reports the dialog accepted.
 */
#include "go_to_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

#include "hex_text.h"

namespace compare {

GoToDialog::GoToDialog(const ResultStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mStore(store),
      mOffsetText(new QLineEdit(this)),
      mProblem(new QLabel(this)) {
    setObjectName("GoToDialog");
    setWindowTitle(tr("Go to offset"));
    mOffsetText->setObjectName("OffsetText");
    mProblem->setObjectName("Problem");
    mProblem->setWordWrap(true);
    mProblem->hide();

    auto* label = new QLabel(tr("&Offset, in hex (1A2F, 0x1A2F or 0000:1A2F):"), this);
    label->setBuddy(mOffsetText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    // The dialog grows to show a problem whole when one is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(mOffsetText);
    layout->addWidget(mProblem);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &GoToDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToDialog::reject);
    // A problem shown is about what was typed before.
    connect(mOffsetText, &QLineEdit::textEdited, mProblem, &QLabel::hide);
}

void GoToDialog::accept() {
    const std::optional<std::uint32_t> offset = orbelin::ParseOffsetText(mOffsetText->text().trimmed().toStdString());
    QString problem;
    if (!offset) {
        problem = tr("Type an offset in hex digits, with or without 0x, or as 0000:1A2F.");
    } else if (mStore.Size() == 0) {
        problem = tr("The list holds no offsets to go to.");
    } else {
        mLine = mStore.FirstAtOrAfter(*offset);
        // Size() is taken to mean that no line qualifies; for example, stored offsets 0x10 and
        // 0x20 with 0x30 typed leave mLine at 2, which equals Size().
        if (mLine == mStore.Size()) {
            problem = tr("No line is at or after offset %1: the last line is at offset %2.")
                          .arg(QString::fromStdString(orbelin::OffsetText(*offset)),
                               QString::fromStdString(orbelin::OffsetText(mStore.Offset(mStore.Size() - 1))));
        }
    }
    // Selecting the text after the problem is shown means the next keystroke replaces the whole
    // entry.
    if (!problem.isEmpty()) {
        mProblem->setText(problem);
        mProblem->show();
        mOffsetText->setFocus();
        mOffsetText->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace compare
