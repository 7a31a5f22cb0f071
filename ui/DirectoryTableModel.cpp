/*
 * Serves the directory's names and digits to a view without keeping a copy: data reads the slot
 * from the directory on each request, so the directory has to outlive the model. A change in the
 * directory arrives as a range of slots and leaves as one dataChanged over all columns of those
 * rows.
 */
#include "ui/DirectoryTableModel.h"

#include "model/NumberDirectory.h"
#include "texts/Italian.h"

TDirectoryTableModel::TDirectoryTableModel(const TNumberDirectory& directory, QObject* parent)
    : QAbstractTableModel(parent), directory_(directory) {
    // One signal per change, covering every slot it touched: a whole-model change repaints once.
    connect(&directory_, &TNumberDirectory::SlotsChanged, this, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
    });
}

int TDirectoryTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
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
    // Column 0 is the name, so column 1 shows digit cell 0.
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
    // The name column, then the number's caption one letter per digit column.
    if (section == 0) {
        return Italian::NameHeader();
    }
    // With a caption of seven letters, section 1 takes letter 0, section 7 takes letter 6, and
    // sections from 8 on stay blank.
    return section <= Italian::NumberHeader().size()
               ? QString(Italian::NumberHeader().at(section - 1))
               : QString();
}

Qt::ItemFlags TDirectoryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
