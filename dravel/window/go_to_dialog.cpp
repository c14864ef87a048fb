/*
 * Asks for a file offset in hex, checks it against the data's length and keeps it in mOffset for
 * the caller. Buttons for the entry point and the code section, present only when the header gives
 * them, fill the field and accept in one click. accept refuses text that does not parse, an empty
 * file, and an offset at or past the end, showing the reason under the field and returning focus
 * to it.
 */
#include "go_to_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "hex_text.h"

namespace dravel {

namespace {

QString OffsetQText(std::uint32_t offset) { return QString::fromStdString(orbelin::OffsetText(offset)); }

}  // namespace

GoToDialog::GoToDialog(std::uint32_t dataLength, const ExeHeader& header, QWidget* parent)
    : QDialog(parent), mDataLength(dataLength), mText(new QLineEdit(this)), mMessage(new QLabel(this)) {
    setObjectName("GoToDialog");
    setWindowTitle(tr("Go to offset"));
    auto* layout = new QVBoxLayout(this);
    // The dialog grows to show a problem whole when one is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* prompt = new QLabel(tr("Offset (hexadecimal, such as 1A2F, 0x1A2F or 0000:1A2F):"), this);
    prompt->setBuddy(mText);
    layout->addWidget(prompt);
    mText->setObjectName("Offset");
    layout->addWidget(mText);
    mMessage->setObjectName("Message");
    mMessage->setWordWrap(true);
    // Red marks the label as a problem, not a hint.
    mMessage->setStyleSheet("color: #B00000");
    mMessage->hide();
    layout->addWidget(mMessage);

    if (header.EntryPoint) {
        AddPlace("EntryPoint", tr("Entry point (%1)").arg(OffsetQText(*header.EntryPoint)), *header.EntryPoint);
    }
    if (header.CodeSection) {
        const QString name = QString::fromStdString(header.CodeSectionName);
        const QString at = OffsetQText(*header.CodeSection);
        // An empty section name gets the segment wording instead.
        AddPlace("CodeSection",
                 name.isEmpty() ? tr("Code segment (%1)").arg(at) : tr("Code section %1 (%2)").arg(name, at),
                 *header.CodeSection);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToDialog::reject);
    layout->addWidget(buttons);
    mText->setFocus();
}

void GoToDialog::AddPlace(const QString& objectName, const QString& text, std::uint32_t offset) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Off, so that Enter never presses a place button just because it has focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, offset] {
        // The offset goes through the field and accept's checks like a typed one, so one past the
        // data's end is still refused.
        mText->setText(OffsetQText(offset));
        accept();
    });
    // Called before the OK and Cancel buttons are added, so the place buttons sit above them.
    layout()->addWidget(button);
}

void GoToDialog::Refuse(const QString& message) {
    mMessage->setText(message);
    mMessage->show();
    mText->setFocus();
    // Selected so that the next typing replaces the refused text.
    mText->selectAll();
}

void GoToDialog::accept() {
    const QString typed = mText->text().trimmed();
    const std::optional<std::uint32_t> offset = orbelin::ParseOffsetText(typed.toStdString());
    if (!offset) {
        Refuse(tr("\"%1\" is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the listing's form "
                  "(0000:1A2F).")
                   .arg(typed));
        return;
    }
    // Checked before the range test, which would refuse every offset anyway but would report
    // mDataLength - 1 wrapped around past zero.
    if (mDataLength == 0) {
        Refuse(tr("The file is empty: there is no offset to go to."));
        return;
    }
    // Example: a 0x1000-byte file refuses 1000 and names 0FFF as the last byte.
    if (*offset >= mDataLength) {
        Refuse(tr("Offset %1 is past the end of the data: the last byte is at %2.")
                   .arg(OffsetQText(*offset), OffsetQText(mDataLength - 1)));
        return;
    }
    mOffset = *offset;
    QDialog::accept();
}

}  // namespace dravel
