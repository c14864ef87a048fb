#pragma once

#include <QDialog>
#include <cstddef>

#include "result_store.h"

class QLabel;
class QLineEdit;

namespace compare {

// Asks for an offset and finds the first result line at or after it. OK is
// taken only when there is such a line; otherwise the dialog says why and
// stays.
class GoToDialog : public QDialog {
    Q_OBJECT

public:
    explicit GoToDialog(const ResultStore& store, QWidget* parent = nullptr);

    // The line found, once accepted.
    std::size_t Line() const { return mLine; }

    void accept() override;

private:
    const ResultStore& mStore;
    QLineEdit* mOffsetText;
    QLabel* mProblem;
    std::size_t mLine = 0;
};

}  // namespace compare
