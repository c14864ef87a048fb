#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "compare_run.h"
#include "language_table.h"
#include "result_store.h"
#include "sliced_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace compare {

class FrmResults;
class PathComboBox;

// The selection window: the base file, the other file, the range and the
// two options; it runs a comparison and hands the lines to the results window.
class FrmMain : public QDialog {
    Q_OBJECT

public:
    // programDir is the folder the program runs from; the host's folder is
    // derived from it.
    explicit FrmMain(const QString& programDir, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The window's load steps. False when the program must end: a message
    // has been shown and closed by then.
    bool Load();

    void SelectBaseFile();
    void ResetSelection();
    void CompareFiles();

    FrmResults* Results() const;
    QProgressDialog* Progress() const;
    bool Running() const { return mRun != nullptr; }

    // How long a run goes before it shows its progress, and how many rounds
    // one step of a slice takes.
    void SetProgressDelay(int milliseconds) { mSlices->SetProgressDelay(milliseconds); }
    void SetStepRounds(std::uint64_t rounds) { mStepRounds = rounds; }
    // The most lines a results list takes; a run that finds more stops there.
    void SetMaxListLines(std::size_t lines) { mMaxListLines = lines; }

signals:
    // Cancel, Esc or the title bar's close: the program ends.
    void EndRequested();
    // A run ended: results shown, cancelled, or stopped by a message.
    void RunEnded();

protected:
    void reject() override;

private:
    void BuildControls();
    void LayOutControls();
    void ConnectControls();
    void CancelRun();
    void EndRun();
    void EndWithMessage(const QString& caption, const QString& text);
    void ShowResults();
    // What the run left out of its list, in the user's language; empty when nothing.
    QString LeftOutNotice() const;
    void BackFromResults();
    void SetChoosingBase();
    void SetRangeBoxes(bool enabled);
    void FitToContents();
    void Centre();
    QString Entry(int k) const;

    QString mProgramDir;
    orbelin::LanguageTable mLanguage;
    bool mStartingUp = false;

    QLabel* mLabel1 = nullptr;
    PathComboBox* mCombo1 = nullptr;
    QLabel* mLabel2 = nullptr;
    PathComboBox* mCombo2 = nullptr;
    QCheckBox* mCheck1 = nullptr;
    QCheckBox* mCheck3 = nullptr;
    QLabel* mLabel3 = nullptr;
    QLineEdit* mText1 = nullptr;
    QLabel* mLabel4 = nullptr;
    QLineEdit* mText2 = nullptr;
    QPushButton* mCommand3 = nullptr;
    QPushButton* mCommand2 = nullptr;
    QPushButton* mCommand1 = nullptr;

    std::unique_ptr<CompareRun> mRun;
    std::unique_ptr<ResultStore> mStore;
    orbelin::SlicedRun* mSlices = new orbelin::SlicedRun(this);
    QPointer<FrmResults> mResults;
    std::uint64_t mStepRounds = std::uint64_t{1} << 22;
    std::size_t mMaxListLines;
};

}  // namespace compare
