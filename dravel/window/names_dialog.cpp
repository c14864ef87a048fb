/*
 * Lets the user pick one executable name from a table filtered as they type, and keeps the offset
 * of the name picked. NamesModel shows the dialog's own vector as three columns, a
 * QSortFilterProxyModel filters it, and the view shows the proxy's rows. Keyboard focus stays in
 * the text box, and the event filter turns arrow and page keys into row moves. accept() maps the
 * selected proxy row back to the vector to read its offset. When nothing is selected, it shows a
 * message and leaves the dialog open.
 */
#include "names_dialog.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "hex_text.h"
#include "problem_label.h"

namespace dravel {

namespace {

// The names as rows of offset, name and ordinal, read in place.
class NamesModel : public QAbstractTableModel {
public:
    // Reads the dialog's const vector by reference, so the rows never change and no change signals
    // are needed. The vector must outlive the model.
    NamesModel(const std::vector<ExeName>& names, QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), mNames(names), mHeaders(std::move(headers)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(mNames.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const ExeName& name = mNames[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
            case 0: return QString::fromStdString(orbelin::OffsetText(name.Offset));
            case 1: return QString::fromStdString(name.Text);
            default: return name.Ordinal ? QString::number(*name.Ordinal) : QString();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= mHeaders.size()) return {};
        return mHeaders[section];
    }

private:
    const std::vector<ExeName>& mNames;
    QStringList mHeaders;
};

}  // namespace

NamesDialog::NamesDialog(std::vector<ExeName> names, QWidget* parent)
    : QDialog(parent),
      mNames(std::move(names)),
      mText(new QLineEdit(this)),
      mList(new QTableView(this)),
      mFilter(new QSortFilterProxyModel(this)),
      mMessage(new QLabel(this)) {
    setObjectName("NamesDialog");
    setWindowTitle(tr("Go to name"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(tr("Name (type any part of it):"), this);
    prompt->setBuddy(mText);
    layout->addWidget(prompt);
    mText->setObjectName("NameText");
    mText->installEventFilter(this);
    layout->addWidget(mText);

    mFilter->setSourceModel(new NamesModel(mNames, {tr("Offset"), tr("Name"), tr("Ordinal")}, mFilter));
    // Only the name column is matched, so typed digits never match an offset or an ordinal.
    mFilter->setFilterKeyColumn(1);
    mFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    mList->setObjectName("Names");
    mList->setModel(mFilter);
    mList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->verticalHeader()->hide();
    mList->horizontalHeader()->setStretchLastSection(true);
    // The list never takes focus, so typing always reaches mText, and eventFilter supplies the
    // moves through the rows.
    mList->setFocusPolicy(Qt::NoFocus);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    mList->setFont(fixed);
    // Row height is the font height plus 4 pixels. eventFilter divides the viewport by this same
    // size to count a page, so the two stay tied.
    mList->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 4);
    mList->setColumnWidth(0, QFontMetrics(fixed).horizontalAdvance("0000:0000") + 16);
    mList->setColumnWidth(1, QFontMetrics(fixed).horizontalAdvance(QString(40, 'M')));
    mList->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(64, 'M')), 320);
    // Only a PE's names have ordinals.
    mList->setColumnHidden(
        2, std::none_of(mNames.begin(), mNames.end(), [](const ExeName& name) { return name.Ordinal.has_value(); }));
    layout->addWidget(mList);
    connect(mList, &QTableView::doubleClicked, this, [this] { accept(); });

    mMessage->setObjectName("Message");
    mMessage->setWordWrap(true);
    mMessage->setStyleSheet("color: #B00000");
    mMessage->hide();
    layout->addWidget(mMessage);

    layout->addWidget(orbelin::OkCancelButtons(this));

    connect(mText, &QLineEdit::textChanged, this, &NamesDialog::Filter);
    // Filter hides mMessage, so it must run before Refuse or it would hide the message just shown.
    // It also selects the first row of the full list.
    Filter({});
    if (mNames.empty())
        Refuse(
            tr("This file names no places: it is not a 32-bit PE or ELF program, or its tables "
               "name nothing."));
    mText->setFocus();
}

void NamesDialog::Filter(const QString& text) {
    mFilter->setFilterFixedString(text);
    mMessage->hide();
    // The first match is reselected after every change, so Enter or OK takes it with no key press
    // in the list.
    if (mFilter->rowCount() > 0) mList->selectRow(0);
}

void NamesDialog::Refuse(const QString& message) {
    mMessage->setText(message);
    mMessage->show();
    mText->setFocus();
}

bool NamesDialog::eventFilter(QObject* watched, QEvent* event) {
    // The keys that move through a list move through the names while the
    // typing goes on in the box.
    if (watched == mText && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                const int rows = mFilter->rowCount();
                if (rows == 0) return true;
                // Rows per page, at least 1 so that a viewport shorter than a row still moves.
                // With a 320-pixel viewport and 18-pixel rows a page is 17, so PageUp from row 5
                // gives -12, which the clamp below turns into row 0.
                const int page =
                    std::max(1, mList->viewport()->height() / mList->verticalHeader()->defaultSectionSize());
                const QModelIndexList chosen = mList->selectionModel()->selectedRows();
                int row = chosen.isEmpty() ? 0 : chosen.first().row();
                switch (static_cast<QKeyEvent*>(event)->key()) {
                    case Qt::Key_Up: row -= 1; break;
                    case Qt::Key_Down: row += 1; break;
                    case Qt::Key_PageUp: row -= page; break;
                    default: row += page; break;
                }
                mList->selectRow(std::clamp(row, 0, rows - 1));
                return true;
            }
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NamesDialog::accept() {
    const QModelIndexList chosen = mList->selectionModel()->selectedRows();
    if (chosen.isEmpty()) {
        // With no names, the constructor's message is shown again, since Filter only hides
        // mMessage and keeps its text.
        Refuse(mNames.empty() ? mMessage->text() : tr("No name contains \"%1\".").arg(mText->text()));
        return;
    }
    // The selection holds a proxy index, whose row counts only the rows the filter left. It is
    // mapped to the source row before indexing mNames: if "main" leaves source rows 3 and 9, proxy
    // row 1 becomes row 9.
    mOffset = mNames[static_cast<std::size_t>(mFilter->mapToSource(chosen.first()).row())].Offset;
    QDialog::accept();
}

}  // namespace dravel
