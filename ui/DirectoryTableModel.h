#pragma once

#include <QAbstractTableModel>

class TNumberDirectory;

// The directory as the grid shows it, read straight from the model: row = slot, column 0 = the
// name, columns 1..24 = the digit cells. The grid's fixed row and slot column are the headers:
// "NOME" and the letters of "NUMERO:" across, the slot numbers down.
class TDirectoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDirectoryTableModel(const TNumberDirectory& directory, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TNumberDirectory& directory_;
};
