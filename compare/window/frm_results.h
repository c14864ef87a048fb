#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "language_table.h"
#include "result_store.h"

class QPushButton;

namespace compare {

class ResultListModel;
class ResultListView;

// The results of one run. Each run gets a fresh window; Back discards it.
class FrmResults : public QDialog {
    Q_OBJECT

public:
    FrmResults(const orbelin::LanguageTable& language, std::unique_ptr<ResultStore> store,
               std::vector<std::string> endLines, QWidget* parent = nullptr);

    ResultListView* List1() const { return mList1; }
    ResultListModel* Model() const { return mModel; }

    // Empties the list at once, so its memory goes back before the window,
    // which Back leaves to the event loop to delete.
    void ReleaseLines();
    // Ctrl+G: asks for an offset (window-modal, with the text typed last
    // time), then selects the first line at or after it and scrolls it into
    // sight.
    void GoToOffset();

signals:
    void BackRequested();

protected:
    // Esc and the title bar's close act as Back.
    void reject() override;

private:
    ResultListView* mList1 = nullptr;
    ResultListModel* mModel = nullptr;
    QPushButton* mCommand1 = nullptr;
    QPushButton* mCommand2 = nullptr;
    QString mGoToText;
};

}  // namespace compare
