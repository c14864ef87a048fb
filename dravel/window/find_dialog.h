#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "byte_finder.h"
#include "problem_label.h"

class QLineEdit;
class QRadioButton;

namespace dravel {

// Asks what to find: hex bytes (with ?? for any byte) or a text. OK is taken
// only for something that can be found; otherwise the dialog says why and
// stays.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    // What the dialog shows when it opens: the last search, as typed.
    void SetQuery(const QString& text, bool asText);

    QString Text() const;
    bool AsText() const;
    // What to find, once accepted.
    const std::optional<FindPattern>& Pattern() const { return mPattern; }

    void accept() override;

private:
    QLineEdit* mFindText;
    QRadioButton* mHexBytes;
    QRadioButton* mTextChoice;
    orbelin::ProblemLabel* mProblem;
    std::optional<FindPattern> mPattern;
};

}  // namespace dravel
