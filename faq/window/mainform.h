#pragma once

#include <QCursor>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QTextEdit;
class QTimer;

namespace faq {

class TextDocumentBuilder;

// The FAQ window: a contents view of ten question links and a page view that
// shows one answer page, read from pageFolder.
class Mainform : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageCount = 10;
    static constexpr int kLastPage = kPageCount - 1;

    explicit Mainform(const QString& pageFolder, QWidget* parent = nullptr);
    ~Mainform() override;

    // -1 while the contents are shown.
    int CurrentPage() const { return mCurrentPage; }
    // False while the rest of a long page is still being added to the view.
    bool PageComplete() const { return !mBuilder; }
    // The printer the print button prints to; it starts as the default printer.
    QPrinter& Printer() { return *mPrinter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildContents();
    void BuildPageView();
    void BuildButtons();
    void BuildFooter();
    void ConnectButtons();
    // Sets the geometry from a place and size in twips.
    void Place(QWidget* widget, int left, int top, int width, int height) const;
    void OpenPage(int page);
    void ShowContents();
    void Browse(int step);
    void PrintPage();
    void EndProgram();
    void ShowLinkCursor(bool shown);
    // Hands a page's link to the desktop, and says so when it cannot open it.
    void OpenLink(const QString& href);
    // Adds the next slice of a long page to the view.
    void BuildSlice();
    // What a table wider than the view is fitted into: the view's width beside
    // its scroll bar, whether that shows or not, so that the bar a long page
    // brings does not lay the page out again.
    qreal TableWidth() const;
    void StopBuilding();

    QString mPageFolder;
    qint16 mCurrentPage = -1;
    std::unique_ptr<QPrinter> mPrinter;
    QCursor mLinkCursor;
    bool mLinkCursorShown = false;
    QString mPressedLink;                           // the page link under the mouse when its button went down
    std::unique_ptr<TextDocumentBuilder> mBuilder;  // the rest of a long page, while it is being added
    QTimer* mBuildTimer = nullptr;
    qreal mTableWidth = 0;  // the page's tables are fitted into

    QPushButton* mCmdContents = nullptr;
    QPushButton* mCmdPrint = nullptr;
    std::array<QPushButton*, 2> mCmdBrowse{};
    QPushButton* mCommand2 = nullptr;
    QPushButton* mCommand1 = nullptr;
    QFrame* mFrame1 = nullptr;
    std::array<QLabel*, kPageCount> mLabel2{};
    std::array<QLabel*, kPageCount> mLabel3{};
    QLabel* mLabel5 = nullptr;
    QTextEdit* mText = nullptr;
};

}  // namespace faq
