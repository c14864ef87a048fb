#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "exe_names.h"

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace dravel {

// Lists the program's names with their offsets; typing filters them (any
// part of the name, case aside), Up and Down choose among those left, and
// Enter, OK or a double-click goes to the one chosen.
class NamesDialog : public QDialog {
    Q_OBJECT

public:
    explicit NamesDialog(std::vector<ExeName> names, QWidget* parent = nullptr);

    // The offset of the name chosen, once the dialog is accepted.
    std::uint32_t Offset() const { return mOffset; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Filter(const QString& text);
    void Refuse(const QString& message);

    const std::vector<ExeName> mNames;
    std::uint32_t mOffset = 0;
    QLineEdit* mText;
    QTableView* mList;
    QSortFilterProxyModel* mFilter;
    QLabel* mMessage;
};

}  // namespace dravel
