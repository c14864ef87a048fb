/*
 * Serves the results list. Rows below the store's size come from the store's offset and byte,
 * formatted for the system code page only when the row is asked for. The rows after them are the
 * closing lines, kept as strings. The same rows are also written as one UTF-8 block for copying,
 * with TextBound sizing it first so that Text allocates only once.
 */
#include "result_list_model.h"

#include <algorithm>
#include <cstring>

#include "code_page.h"

namespace compare {

ResultListModel::ResultListModel(std::unique_ptr<ResultStore> store, std::vector<std::string> endLines, QObject* parent)
    : QAbstractListModel(parent),
      mStore(std::move(store)),
      mEndLines(std::move(endLines)),
      mFormatter(orbelin::CodePage::System()) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(mStore->Size() + mEndLines.size());
}

QString ResultListModel::LineText(int row) const {
    if (row < 0) return {};
    const auto index = static_cast<std::size_t>(row);
    if (index < mStore->Size())
        return QString::fromStdString(mFormatter.Line(mStore->Offset(index), mStore->Byte(index)));
    const std::size_t endIndex = index - mStore->Size();
    return endIndex < mEndLines.size() ? QString::fromStdString(mEndLines[endIndex]) : QString();
}

void ResultListModel::Clear() {
    beginResetModel();
    // Clearing installs a fresh empty store rather than a null pointer, so rowCount and LineText
    // keep working afterwards.
    mStore = std::make_unique<ResultStore>();
    mEndLines = {};
    endResetModel();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return LineText(index.row());
}

qint64 ResultListModel::TextBound(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last) return 0;
    const auto stored = static_cast<qint64>(mStore->Size());
    qint64 bound = std::max<qint64>(0, std::min<qint64>(last + 1, stored) - first) *
                   static_cast<qint64>(mFormatter.LongestLineSize());
    for (qint64 row = std::max<qint64>(first, stored); row <= last; ++row)
        bound += static_cast<qint64>(mEndLines[static_cast<std::size_t>(row - stored)].size()) + 1;
    return bound;
}

QByteArray ResultListModel::Text(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last) return {};
    // One allocation: Write copies a whole fixed block, so it needs room past
    // the longest line.
    QByteArray text;
    text.resize(TextBound(first, last) + static_cast<qint64>(LineFormatter::kMaxLineSize));
    char* out = text.data();
    std::size_t size = 0;
    const std::size_t stored = mStore->Size();
    auto row = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last) + 1;
    // Stored rows are written first, and the loop below carries on from the same row into the
    // closing lines.
    for (; row < end && row < stored; ++row)
        size += mFormatter.Write(out + size, mStore->Offset(row), mStore->Byte(row));
    for (; row < end; ++row) {
        const std::string& line = mEndLines[row - stored];
        std::memcpy(out + size, line.data(), line.size());
        size += line.size();
        out[size++] = '\n';
    }
    // The buffer is cut back to the bytes actually written, which drops the slack from the bound.
    text.resize(static_cast<qint64>(size));
    return text;
}

}  // namespace compare
