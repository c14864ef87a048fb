#include "result_list_model.h"

#include "code_page.h"

ResultListModel::ResultListModel(std::unique_ptr<orbelin::ResultStore> store, std::vector<std::string> endLines,
                                 QObject* parent)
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
    if (index < mStore->Size()) return QString::fromStdString(mFormatter.Line(mStore->Offset(index), mStore->Byte(index)));
    const std::size_t endIndex = index - mStore->Size();
    return endIndex < mEndLines.size() ? QString::fromStdString(mEndLines[endIndex]) : QString();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return LineText(index.row());
}
