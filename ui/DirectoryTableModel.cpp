#include "ui/DirectoryTableModel.h"

#include <array>

#include "model/NumberDirectory.h"

namespace {

// Row 0 of the grid from column 1 on: the name column, then "NUMERO:" one letter per column.
constexpr std::array<const char*, 8> kHeader = {"NOME", "N", "U", "M", "E", "R", "O", ":"};

}  // namespace

TDirectoryTableModel::TDirectoryTableModel(const TNumberDirectory& directory, QObject* parent)
    : QAbstractTableModel(parent), directory_(directory) {
    // One signal per change, covering every slot it touched: a whole-model change repaints once.
    connect(&directory_, &TNumberDirectory::SlotsChanged, this, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
    });
}

int TDirectoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TNumberDirectory::SlotCount;
}

int TDirectoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + TNumberDirectory::DigitCellCount;
}

QVariant TDirectoryTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return QVariant();
    }
    const TDirectoryEntry& entry = directory_.Entry(index.row());
    if (index.column() == 0) {
        return entry.Name;
    }
    return entry.Digits.at(index.column() - 1).Text();
}

QVariant TDirectoryTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    if (orientation == Qt::Vertical) {
        return QString::number(section);
    }
    return section < static_cast<int>(kHeader.size()) ? QString::fromLatin1(kHeader.at(section))
                                                      : QString();
}

Qt::ItemFlags TDirectoryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
