/*
 * Provides the dark red, word-wrapped problem line that dialogs show under their field, and the
 * OK/Cancel row that connects to a dialog's accept and reject.
 */
#include "problem_label.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>

namespace orbelin {

ProblemLabel::ProblemLabel(QLineEdit* field, QWidget* parent) : QLabel(parent), mField(field) {
    setObjectName("Problem");
    setWordWrap(true);
    setStyleSheet("color: #B00000");
    hide();
    // A problem shown is about what was typed before.
    connect(field, &QLineEdit::textEdited, this, &QLabel::hide);
}

void ProblemLabel::Refuse(const QString& text) {
    setText(text);
    show();
    // Focus goes back to the field with its text selected, so typing replaces what was refused.
    mField->setFocus();
    mField->selectAll();
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace orbelin
