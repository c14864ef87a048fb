#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "decoder.h"
#include "full_set.h"
#include "language_table.h"
#include "navigation_history.h"
#include "pager.h"

class QLabel;
class QPushButton;

namespace dravel {

class ExeNames;
class FindRunner;
class ListingGrid;
class ListingModel;

// Dravel's only window: the listing grid GR and the button Command1.
class MainForm : public QWidget {
    Q_OBJECT

public:
    // programDir: the folder that holds the program, input.txt beside it.
    explicit MainForm(const QString& programDir, QWidget* parent = nullptr);
    ~MainForm() override;

    dravel::Decoder& Decoder() { return mDecoder; }
    // The pager of the instruction set listed now.
    dravel::Pager& Pager() { return mFullListed ? mFullPager : mPager; }
    const dravel::Pager& Pager() const { return mFullListed ? mFullPager : mPager; }
    bool FullSetListed() const { return mFullListed; }

    void NextPage();
    void FirstPage();
    void PreviousPage();
    void LastPage();
    void GoTo(std::uint32_t offset);
    // Ctrl+G: the go-to dialog, window-modal, with the text typed last time;
    // an offset chosen there is listed from.
    void OpenGoTo();
    // Ctrl+N: the program's names, read on first need; the one chosen is listed from.
    void OpenNames();
    // Enter or a double-click on row: where its jump, call or loop goes, if
    // inside the file, listed from as a go-to, its row selected.
    void Follow(int row);
    // Alt+Left or Backspace, Alt+Right: the place before the last jump (a
    // follow, go-to, find, End or Home), and back again.
    void Back();
    void Forward();
    // The listed set's: each instruction set keeps its own.
    NavigationHistory& History() { return mFullListed ? mFullHistory : mHistory; }
    // F2: the other instruction set for the rest of the run, from the page's start.
    void SwitchSet();

signals:
    // The program is to end with this exit code.
    void Ended(int exitCode);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Activate();
    void SetupGrid();
    void SetColumnWidths();
    void Relayout(QSize windowSize);
    // True when a window manager is still to maximise the window.
    bool Maximise();
    // Start-up's first page, with the caption and the column headers.
    void ListFirstPage();
    void ShowPage(const std::function<void(RowSink&)>& list);
    void OnCharTyped(QChar character);
    void OnPageKey(int key);
    void OnStepKey(int key);
    // Runs go, a jump: the place before it is kept for Back if go moved.
    void Jump(const std::function<void()>& go);
    ListingPlace Place() const;
    void ShowPlace(ListingPlace place);
    void SelectRow(int row);
    void FailStartup(const orbelin::FileFailure& failure);

    QString mProgramDir;
    dravel::Decoder mDecoder;
    dravel::Pager mPager{mDecoder};
    // The full set pages over the same decoder state; each set keeps its own page history.
    FullSet mFull{mDecoder};
    dravel::Pager mFullPager{mFull};
    bool mFullListed = false;
    orbelin::LanguageTable mLanguage;
    ListingGrid* mGrid;
    ListingModel* mModel;
    QPushButton* mCommand1;
    // Shown only while the full set is listed, so the default window looks as it always has.
    QLabel* mSetLabel;
    FindRunner* mFind;
    std::unique_ptr<ExeNames> mNames;
    QString mGoToText;
    // The first listing waits for a window manager's maximise.
    bool mFirstPageWaits = false;
    NavigationHistory mHistory;
    NavigationHistory mFullHistory;
    bool mActivating = false;
    bool mEnded = false;
};

}  // namespace dravel
