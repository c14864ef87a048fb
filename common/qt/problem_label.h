#pragma once

#include <QLabel>

class QDialog;
class QDialogButtonBox;
class QLineEdit;

namespace orbelin {

// What a dialog says when it refuses what was typed into its field: one look
// for every dialog (dark red, wrapped), hidden until there is something to
// say, and again as soon as the field is edited.
class ProblemLabel : public QLabel {
    Q_OBJECT

public:
    ProblemLabel(QLineEdit* field, QWidget* parent);

    // Says why, and selects the field's text for another try.
    void Refuse(const QString& text);

private:
    QLineEdit* mField;
};

// OK and Cancel for dialog, connected to its accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace orbelin
