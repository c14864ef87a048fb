#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "decoder.h"
#include "language_table.h"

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

    void NextPage();
    void FirstPage();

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
    void ShowPage(bool first);
    void OnCharTyped(QChar character);
    // Lists a page from start, as if paged there.
    void ListFrom(std::uint32_t start);
    void FailStartup(const orbelin::FileFailure& failure);

    QString mProgramDir;
    dravel::Decoder mDecoder;
    orbelin::LanguageTable mLanguage;
    ListingGrid* mGrid;
    ListingModel* mModel;
    QPushButton* mCommand1;
    FindRunner* mFind;
    // Where the page shown begins: PageStart, which a later activation resets.
    std::int64_t mShownStart = 0;
    bool mActivating = false;
    bool mEnded = false;
};

}  // namespace dravel
