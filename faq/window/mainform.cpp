#include "mainform.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "link_cursor.h"
#include "link_opener.h"
#include "memory_return.h"
#include "message_box.h"
#include "page_file.h"
#include "page_printer.h"
#include "rtf_text_document.h"
#include "separator_line.h"
#include "twips.h"

namespace faq {

namespace {

const QString kCaption = QStringLiteral("Frequently Asked Questions");
const QString kProgramTitle = QStringLiteral("Orbelin FAQ");
const QString kLoadFailed = QStringLiteral(
    "Help kernel could not load the help file(s). Please re-install Orbelin in order to restore missing files. "
    "If you think that this is no installation problem, please notify author.");

const std::array<QString, Mainform::kPageCount> kQuestions = {
    QStringLiteral("What is Orbelin?"),
    QStringLiteral("I want to become a cracker NOW!"),
    QStringLiteral("What\u2019s the \"disassembler\" anyway?"),
    QStringLiteral("How to uninstall Orbelin ?"),
    QStringLiteral("How safe is this program ?"),
    QStringLiteral("Is it possible to trace a serial number ?"),
    QStringLiteral("Is it possible to duplicate a locked disk ?"),
    QStringLiteral("Cracking programs"),
    QStringLiteral("It seems that there is no link to download several plugins."),
    QStringLiteral("I found a bug. What should I do?"),
};

// What a slice of a page holds (see layout_cost.h): the first shows more than
// the view does at once, and each is laid out as it is added, in some tens
// of milliseconds at most, so the window stays live.
constexpr std::size_t kSliceCost = 64 * 1024;
// How long adding one slice may take before it is cut short.
constexpr int kSliceMilliseconds = 20;
// A page longer than this hands the memory of its document back when left.
constexpr int kLongPageCharacters = 1024 * 1024;

// The outer size of the window, in twips.
constexpr int kWindowWidth = 6180;
constexpr int kWindowHeight = 4575;
constexpr int kScreenMargin = 500;

QString HelpText() {
    const QStringList lines = {
        QStringLiteral("- Click the visible links or press <<,>> to navigate through the FAQ."),
        QStringLiteral("- Pressing Print... button when enabled, prints the current faq page."),
        QStringLiteral("- Quick access the contents by pressing the Contents Key."),
        QStringLiteral("- Press ESC or Close button to terminate the faq application."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QFont Tahoma(qreal points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace

Mainform::Mainform(const QString& pageFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      mPageFolder(pageFolder),
      mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      mLinkCursor(LinkCursor()) {
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(kCaption);
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    setFont(Tahoma(8.25));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    setPalette(background);
    setAutoFillBackground(true);
    setFixedSize(orbelin::TwipsSize(*this, kWindowWidth, kWindowHeight));
    BuildControls();

    // Top right of the screen, 500 twips in from its right and top edges.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + screen.width() - width() - orbelin::TwipsX(*this, kScreenMargin),
         screen.y() + orbelin::TwipsY(*this, kScreenMargin));

    mBuildTimer = new QTimer(this);
    mBuildTimer->setInterval(0);
    connect(mBuildTimer, &QTimer::timeout, this, &Mainform::BuildSlice);

    mCmdPrint->setEnabled(false);
    mCmdBrowse[0]->setEnabled(false);
    mFrame1->show();
    mText->hide();
    mCurrentPage = -1;
}

Mainform::~Mainform() {
    StopBuilding();
    ShowLinkCursor(false);
}

void Mainform::BuildControls() {
    // The contents panel goes first so that the buttons it overlaps stay on top.
    BuildContents();
    BuildPageView();
    BuildButtons();
    BuildFooter();
    ConnectButtons();
}

void Mainform::Place(QWidget* widget, int left, int top, int width, int height) const {
    widget->setGeometry(orbelin::TwipsRect(*this, left, top, width, height));
}

void Mainform::BuildContents() {
    mFrame1 = new QFrame(this);
    mFrame1->setObjectName(QStringLiteral("Frame1"));
    mFrame1->setFrameShape(QFrame::NoFrame);
    QPalette white = mFrame1->palette();
    white.setColor(QPalette::Window, Qt::white);
    mFrame1->setPalette(white);
    mFrame1->setAutoFillBackground(true);
    mFrame1->setMouseTracking(true);
    mFrame1->installEventFilter(this);
    Place(mFrame1, 0, 240, 6135, 3855);

    for (int k = 0; k < kPageCount; ++k) {
        const int top = 240 + 240 * k;
        auto* number = new QLabel(QStringLiteral("%1.").arg(k + 1), mFrame1);
        number->setObjectName(QStringLiteral("Label2_%1").arg(k));
        number->setFont(Tahoma(9));
        number->adjustSize();
        number->move(orbelin::TwipsPoint(*this, k + 1 < 10 ? 240 : 120, top));
        mLabel2[k] = number;

        auto* link = new QLabel(kQuestions[k], mFrame1);
        link->setObjectName(QStringLiteral("Label3_%1").arg(k));
        QFont linkFont = Tahoma(9);
        linkFont.setUnderline(true);
        link->setFont(linkFont);
        QPalette green = link->palette();
        green.setColor(QPalette::WindowText, QColor(0, 128, 0));
        link->setPalette(green);
        link->setTextFormat(Qt::PlainText);
        link->adjustSize();
        link->move(orbelin::TwipsPoint(*this, 480, top));
        link->setMouseTracking(true);
        link->installEventFilter(this);
        mLabel3[k] = link;
    }

    mLabel5 =
        new QLabel(QStringLiteral("Questions above were frequently asked by users *before* this release."), mFrame1);
    mLabel5->setObjectName(QStringLiteral("Label5"));
    mLabel5->setFont(Tahoma(9));
    mLabel5->setTextFormat(Qt::PlainText);
    mLabel5->setAlignment(Qt::AlignCenter);
    mLabel5->setFrameStyle(QFrame::Box | QFrame::Plain);
    mLabel5->setLineWidth(1);
    QPalette face = mLabel5->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    mLabel5->setPalette(face);
    mLabel5->setAutoFillBackground(true);
    Place(mLabel5, 120, 3600, 5895, 255);
}

void Mainform::BuildPageView() {
    mText = new QTextEdit(this);
    mText->setObjectName(QStringLiteral("Text"));
    mText->setReadOnly(true);
    mText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                   Qt::LinksAccessibleByMouse);
    mText->setFont(Tahoma(9));
    // A word wider than the view runs past its edge instead of being broken
    // anywhere: Qt breaks such a word in time that grows with the square of its length.
    mText->setWordWrapMode(QTextOption::WordWrap);
    mText->installEventFilter(this);
    mText->viewport()->installEventFilter(this);
    Place(mText, 120, 360, 6015, 3735);
}

void Mainform::BuildButtons() {
    const auto button = [&](const QString& text, const char* name, int left, int top, int width, const QFont& font) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(font);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        Place(b, left, top, width, 325);
        return b;
    };
    mCmdContents = button(QStringLiteral("C&ontents"), "cmdContents", 0, 0, 975, Tahoma(9));
    mCmdPrint = button(QStringLiteral("&Print..."), "cmdPrint", 960, 0, 855, Tahoma(9));
    mCmdBrowse[0] = button(QStringLiteral("&<<"), "cmdBrowse0", 1800, 0, 495, Tahoma(9));
    mCmdBrowse[1] = button(QStringLiteral(">&>"), "cmdBrowse1", 2280, 0, 495, Tahoma(9));
    mCommand2 = button(QStringLiteral("&Help"), "Command2", 5400, 0, 735, Tahoma(9));
    mCommand1 = button(QStringLiteral("&Close"), "Command1", 5160, 4120, 975, font());
}

// The two lines, the version and the notice along the bottom.
void Mainform::BuildFooter() {
    for (const auto& [name, top] : {std::pair{"Line1", 4200}, std::pair{"Line2", 4440}}) {
        QFrame* line = orbelin::SeparatorLine(this, QFrame::Plain);
        line->setObjectName(QString::fromLatin1(name));
        line->setGeometry(0, orbelin::TwipsY(*this, top), orbelin::TwipsX(*this, 5160), 1);
    }

    auto* version = new QLabel(QStringLiteral("Version 3.0 (R1)"), this);
    version->setObjectName(QStringLiteral("Label1"));
    version->setFont(Tahoma(9));
    version->adjustSize();
    version->move(orbelin::TwipsPoint(*this, 3720, 4200));

    auto* notice = new QLabel(QStringLiteral("Answer pages are read from this program's folder."), this);
    notice->setObjectName(QStringLiteral("Label4"));
    notice->setFont(Tahoma(6.75));
    notice->adjustSize();
    notice->move(orbelin::TwipsPoint(*this, 120, 4245));
}

void Mainform::ConnectButtons() {
    connect(mCmdContents, &QPushButton::clicked, this, &Mainform::ShowContents);
    connect(mCmdPrint, &QPushButton::clicked, this, &Mainform::PrintPage);
    connect(mCmdBrowse[0], &QPushButton::clicked, this, [this] { Browse(-1); });
    connect(mCmdBrowse[1], &QPushButton::clicked, this, [this] { Browse(1); });
    connect(mCommand2, &QPushButton::clicked, this,
            [this] { orbelin::ShowMessage(this, QMessageBox::Information, kProgramTitle, HelpText()); });
    connect(mCommand1, &QPushButton::clicked, this, &Mainform::EndProgram);
}

void Mainform::OpenPage(int page) {
    mCmdBrowse[0]->setEnabled(true);
    mCmdBrowse[1]->setEnabled(page != kLastPage);
    mText->show();
    mFrame1->hide();
    mCurrentPage = static_cast<qint16>(page);
    mCmdPrint->setEnabled(true);
    const QString path = QDir(mPageFolder).filePath(QStringLiteral("faq%1.rtf").arg(page, 2, 10, QLatin1Char('0')));
    StopBuilding();
    RtfDocument document;
    if (!ReadPageFile(path.toStdString(), document).Loaded()) {
        orbelin::ShowMessage(this, QMessageBox::Critical, kProgramTitle, kLoadFailed);
        EndProgram();
        return;
    }
    // A fresh document, shown after its first slice: the view then lays out
    // only what it shows, and the rest as it goes (a document filled while
    // shown would be laid out whole at once).
    QTextDocument* previous = mText->document();
    auto* shown = new QTextDocument(mText);
    shown->setUndoRedoEnabled(false);
    shown->setDefaultFont(previous->defaultFont());
    shown->setDefaultTextOption(previous->defaultTextOption());
    mTableWidth = TableWidth();
    mBuilder = std::make_unique<TextDocumentBuilder>(std::move(document), *shown, mTableWidth);
    mBuilder->Build(kSliceCost);
    // No width, so no layout, until the view gives it its own: a layout
    // before that would be done again.
    shown->setPageSize(QSizeF(0, 0));
    // The view deletes only the document it made itself; a page's goes once
    // the next one shows (a long page's takes a while: 66 ms for 64 MiB), and
    // a long page's memory, many small blocks that the C library would keep
    // once freed, goes back to the system.
    const bool pageBefore = previous->parent() == mText;
    const bool longPrevious = previous->characterCount() > kLongPageCharacters;
    mText->setDocument(shown);
    if (pageBefore) {
        QTimer::singleShot(0, this, [previous = QPointer<QTextDocument>(previous), longPrevious] {
            delete previous.data();
            if (longPrevious) orbelin::ReturnFreedMemory();
        });
    }
    mText->setTextCursor(QTextCursor(shown));
    if (mBuilder->Done()) mBuilder.reset();
    else mBuildTimer->start();
}

void Mainform::BuildSlice() {
    if (!mBuilder) return;
    if (mBuilder->Build(kSliceCost, QDeadlineTimer(kSliceMilliseconds))) StopBuilding();
}

qreal Mainform::TableWidth() const {
    return mText->contentsRect().width() - mText->verticalScrollBar()->sizeHint().width();
}

void Mainform::OpenLink(const QString& href) {
    if (OpenPageLink(href) != LinkOpening::Failed) return;
    orbelin::ShowMessage(this, QMessageBox::Warning, kProgramTitle,
                         tr("The link %1 could not be opened: no program to open it was found.").arg(href.trimmed()));
}

void Mainform::StopBuilding() {
    if (mBuildTimer != nullptr) mBuildTimer->stop();
    mBuilder.reset();
}

void Mainform::ShowContents() {
    StopBuilding();
    mCurrentPage = -1;
    mText->hide();
    mFrame1->show();
    mCmdBrowse[0]->setEnabled(false);
    mCmdBrowse[1]->setEnabled(true);
    mCmdPrint->setEnabled(false);
}

void Mainform::Browse(int step) {
    mCurrentPage = static_cast<qint16>(mCurrentPage + step);
    if (mCurrentPage >= 0) OpenPage(mCurrentPage);
    else ShowContents();
}

void Mainform::PrintPage() {
    const QTextCursor cursor = mText->textCursor();
    QPrintDialog dialog(mPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    // No page-number fields; the selection choice only when text is selected.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (cursor.hasSelection()) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    dialog.setPrintRange(cursor.hasSelection() ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    // Qt's own dialog enables its page-range choice when shown, whatever the
    // options say; switch it off once the dialog is up.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* pageRange = dialog.findChild<QRadioButton*>(QStringLiteral("printRange")))
            pageRange->setEnabled(false);
    });
    if (dialog.exec() != QDialog::Accepted) return;
    // The whole page is printed, also the part of a long page not yet added.
    if (mBuilder) {
        mBuilder->Build();
        StopBuilding();
    }
    PrintPageText(*mText->document(), cursor, *mPrinter);
}

void Mainform::EndProgram() {
    StopBuilding();
    ShowLinkCursor(false);
    close();
}

void Mainform::ShowLinkCursor(bool shown) {
    if (shown == mLinkCursorShown) return;
    mLinkCursorShown = shown;
    if (shown) QApplication::setOverrideCursor(mLinkCursor);
    else QApplication::restoreOverrideCursor();
}

bool Mainform::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                EndProgram();
                return true;
            }
            break;
        case QEvent::Resize:
            // Tables wider than the view fit it again when the view's width changes.
            if (watched == mText->viewport() && TableWidth() != mTableWidth) {
                mTableWidth = TableWidth();
                FitTables(*mText->document(), mTableWidth);
                if (mBuilder) mBuilder->FitTo(mTableWidth);
            }
            break;
        case QEvent::MouseMove:
            if (watched == mFrame1) {
                ShowLinkCursor(false);
            } else if (std::find(mLabel3.begin(), mLabel3.end(), watched) != mLabel3.end()) {
                ShowLinkCursor(true);
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == mText->viewport()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                mPressedLink =
                    mouse->button() == Qt::LeftButton ? mText->anchorAt(mouse->position().toPoint()) : QString();
            }
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click on a page's link, not a selection that ends on one.
            if (watched == mText->viewport()) {
                const QString pressed = std::exchange(mPressedLink, QString());
                if (mouse->button() == Qt::LeftButton && !pressed.isEmpty() && !mText->textCursor().hasSelection() &&
                    mText->anchorAt(mouse->position().toPoint()) == pressed) {
                    OpenLink(pressed);
                }
                break;
            }
            const auto link = std::find(mLabel3.begin(), mLabel3.end(), watched);
            if (link != mLabel3.end() && mouse->button() == Qt::LeftButton &&
                (*link)->rect().contains(mouse->position().toPoint())) {
                ShowLinkCursor(false);
                OpenPage(static_cast<int>(link - mLabel3.begin()));
                return true;
            }
            break;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace faq
