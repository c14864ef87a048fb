/*
 * Implements the go-to-offset dialog. The prompt, the field, a ProblemLabel, any place buttons and
 * OK/Cancel are stacked in one column. accept parses the field with ParseOffsetText and then asks
 * the window's check; only when both agree does it store the offset and close.
 */
#include "offset_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "hex_text.h"
#include "problem_label.h"

namespace orbelin {

// The flags give a title bar, a system menu and a close button, and nothing else.
OffsetDialog::OffsetDialog(Check check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mCheck(std::move(check)),
      mText(new QLineEdit(this)),
      mProblem(new ProblemLabel(mText, this)),
      mPlaces(new QVBoxLayout) {
    setObjectName("GoToDialog");
    setWindowTitle(tr("Go to offset"));
    mText->setObjectName("OffsetText");
    auto* prompt = new QLabel(tr("&Offset (hexadecimal, such as 1A2F, 0x1A2F or 0000:1A2F):"), this);
    prompt->setBuddy(mText);
    auto* layout = new QVBoxLayout(this);
    // The dialog grows to show a problem whole when one is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(prompt);
    layout->addWidget(mText);
    layout->addWidget(mProblem);
    layout->addLayout(mPlaces);
    layout->addWidget(OkCancelButtons(this));
    mText->setFocus();
}

void OffsetDialog::AddPlace(const QString& objectName, const QString& text, std::uint32_t offset) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Without this, a place button could become the default, and Enter in the field would press it
    // instead of OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, offset] {
        // The place's offset is written into the field in the listing's form (0x1A2F becomes
        // "0000:1A2F"), so accept parses and checks it just like typed text.
        mText->setText(QString::fromStdString(OffsetText(offset)));
        accept();
    });
    mPlaces->addWidget(button);
}

void OffsetDialog::SetText(const QString& text) {
    mText->setText(text);
    mText->selectAll();
}

QString OffsetDialog::Text() const { return mText->text(); }

void OffsetDialog::accept() {
    const QString typed = mText->text().trimmed();
    // "1A2F", "0x1A2F" and "0000:1A2F" all give 0x1A2F; "1A2G", "0x" or a value over FFFFFFFF give
    // nothing.
    const std::optional<std::uint32_t> offset = ParseOffsetText(typed.toStdString());
    if (!offset) {
        mProblem->Refuse(tr("\"%1\" is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the listing's form "
                            "(0000:1A2F).")
                             .arg(typed));
        return;
    }
    // With no check given, every offset that parses is taken.
    if (const QString problem = mCheck ? mCheck(*offset) : QString(); !problem.isEmpty()) {
        mProblem->Refuse(problem);
        return;
    }
    // mOffset changes only here, so Offset reads the last accepted value.
    mOffset = *offset;
    QDialog::accept();
}

}  // namespace orbelin
