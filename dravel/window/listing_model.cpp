/*
 * Holds the shown page as rows of ready-made text. The decoder calls AddRow through RowSink, and
 * each ListedRow becomes four Latin-1 strings plus its numeric offset. BeginPage and EndPage wrap
 * a page in one model reset.
 */
#include "listing_model.h"

#include "hex_text.h"

namespace dravel {

int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int ListingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QString ListingModel::Text(int row, int column) const {
    // A row or column outside the page gives an empty string, so callers may ask freely.
    if (row < 0 || row >= rowCount()) return {};
    const Row& r = mRows[static_cast<std::size_t>(row)];
    switch (column) {
        case 0: return r.Offset;
        case 1: return r.Bytes;
        case 2: return r.Mnemonic;
        case 3: return r.Operands;
        default: return {};
    }
}

// at() throws std::out_of_range for a row outside the page, unlike Text.
std::uint32_t ListingModel::Offset(int row) const { return mRows.at(static_cast<std::size_t>(row)).At; }

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    return {};
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // QStringList::value gives an empty string for a section past the list, as before SetHeaders
    // is called.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return mHeaders.value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    }
    return {};
}

void ListingModel::AddRow(ListedRow row) {
    mRows.push_back({row.Offset(), QString::fromLatin1(orbelin::OffsetText(row.Offset())),
                     QString::fromLatin1(row.Bytes()), QString::fromLatin1(row.Mnemonic()),
                     QString::fromLatin1(row.Operands())});
}

void ListingModel::BeginPage() {
    // The rows are cleared only after beginResetModel, so views never read a half-changed model.
    beginResetModel();
    mRows.clear();
}

void ListingModel::EndPage() { endResetModel(); }

void ListingModel::SetHeaders(const QStringList& headers) {
    mHeaders = headers;
    // Sections 0 to 3 are the model's four columns.
    emit headerDataChanged(Qt::Horizontal, 0, 3);
}

}  // namespace dravel
