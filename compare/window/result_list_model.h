#pragma once

#include <QAbstractListModel>
#include <memory>
#include <string>
#include <vector>

#include "line_text_source.h"
#include "result_line.h"
#include "result_store.h"

namespace compare {

// The results list: stored offsets and bytes, then the closing lines. A
// line's text is built only when the view asks for it.
class ResultListModel : public QAbstractListModel, public LineTextSource {
    Q_OBJECT

public:
    ResultListModel(std::unique_ptr<ResultStore> store, std::vector<std::string> endLines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QString LineText(int row) const;
    // The stored lines, rows 0 to Size() - 1; the closing lines follow them.
    const ResultStore& Store() const { return *mStore; }

    // Drops every line, closing lines included, and the memory they held.
    void Clear();

    qint64 TextBound(int first, int last) const override;
    QByteArray Text(int first, int last) const override;

private:
    std::unique_ptr<ResultStore> mStore;
    std::vector<std::string> mEndLines;
    LineFormatter mFormatter;
};

}  // namespace compare
