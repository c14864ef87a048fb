#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "decoder.h"

namespace dravel {

// The rows of the page shown; the decoder appends to it as its row sink.
class ListingModel : public QAbstractTableModel, public RowSink {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void AddRow(ListedRow row) override;

    // A page is built between these two: the view sees one reset.
    void BeginPage();
    void EndPage();

    void SetHeaders(const QStringList& headers);
    QString Text(int row, int column) const;
    // The file offset of row's first byte.
    std::uint32_t Offset(int row) const;

private:
    struct Row {
        std::uint32_t At;
        QString Offset, Bytes, Mnemonic, Operands;
    };
    std::vector<Row> mRows;
    QStringList mHeaders;
};

}  // namespace dravel
