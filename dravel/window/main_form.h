#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "decoder.h"
#include "full_set.h"
#include "language_table.h"
#include "pager.h"

class QLabel;
class QPushButton;

namespace dravel {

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
    bool FullSetListed() const { return mFullListed; }

    void NextPage();
    void FirstPage();
    void PreviousPage();
    void LastPage();
    void GoTo(std::uint32_t offset);
    // Ctrl+G: the go-to dialog, window-modal; an offset chosen there is listed from.
    void OpenGoTo();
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
    void Maximise();
    void ShowPage(const std::function<void(RowSink&)>& list);
    void OnCharTyped(QChar character);
    void OnPageKey(int key);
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
    bool mActivating = false;
    bool mEnded = false;
};

}  // namespace dravel
