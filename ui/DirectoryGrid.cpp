/*
 * Shows the number directory as a table view with fixed headers and turns selection by mouse,
 * keyboard or program into two signals. The public coordinates count the fixed row and column as
 * 0, so methods shift by one to reach the model's indexes. A left press holds the report back
 * until the release through mouseDown_ and clickOnRelease_, while other moves are reported at once
 * by currentChanged.
 */
#include "ui/DirectoryGrid.h"

#include <QMouseEvent>

#include "texts/Italian.h"
#include "ui/DirectoryTableModel.h"
#include "ui/GridCellPainting.h"

TDirectoryGrid::TDirectoryGrid(const TNumberDirectory& directory, QWidget* parent)
    : QTableView(parent),
      model_(new TDirectoryTableModel(directory, this)),
      corner_(new TFixedCorner(Italian::SlotHeader(), this)) {
    setHorizontalHeader(new TFixedCellHeader(Qt::Horizontal, RowHeight, this));
    setVerticalHeader(new TFixedCellHeader(Qt::Vertical, SlotColWidth, this));
    setItemDelegate(new TGridCellDelegate(this));
    setModel(model_);

    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);

    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // With 0, no minimum taken from the style or font stands in the way of the 13 pixel digit
        // columns.
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(DigitColWidth);
    horizontalHeader()->resizeSection(0, NameColWidth);
    verticalHeader()->setDefaultSectionSize(RowHeight);

    // The CellClicked this raises reaches no outside listener, as none can have connected during
    // construction.
    setCurrentIndex(model_->index(0, 0));

    // Headers and corner get their own mouse events, so the grid watches them through eventFilter.
    for (QObject* fixedCells :
         {static_cast<QObject*>(horizontalHeader()->viewport()),
          static_cast<QObject*>(verticalHeader()->viewport()), static_cast<QObject*>(corner_)}) {
        fixedCells->installEventFilter(this);
    }
}

int TDirectoryGrid::Row() const {
    // With no current cell the invalid index has row -1, and the result is 0.
    return currentIndex().row() + 1;
}

int TDirectoryGrid::Col() const {
    return currentIndex().column() + 1;
}

void TDirectoryGrid::SetCell(int row, int col) {
    setCurrentIndex(model_->index(row - 1, col - 1));
}

QString TDirectoryGrid::Cells(int col, int row) const {
    if (row == 0 && col == 0) {
        return corner_->Text();
    }
    if (row == 0) {
        return model_->headerData(col - 1, Qt::Horizontal).toString();
    }
    if (col == 0) {
        return model_->headerData(row - 1, Qt::Vertical).toString();
    }
    return model_->index(row - 1, col - 1).data().toString();
}

int TDirectoryGrid::ColWidth(int col) const {
    return col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
}

int TDirectoryGrid::RowHeightOf(int row) const {
    return row == 0 ? horizontalHeader()->height() : rowHeight(row - 1);
}

QRect TDirectoryGrid::CellRect(int col, int row) const {
    // A fixed cell, at row or column 0, maps to an invalid index and gives an empty rectangle.
    return visualRect(model_->index(row - 1, col - 1));
}

void TDirectoryGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A mouse click reports itself when the button is released.
    if (!mouseDown_ && current.isValid()) {
        emit CellClicked();
    }
}

void TDirectoryGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Set before the base class handles the press: that call moves the current cell, and
    // currentChanged would otherwise report the click early.
    mouseDown_ = true;
    // Decided at the press, so a press on empty space stays unreported wherever the button is
    // released.
    clickOnRelease_ = indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
}

void TDirectoryGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !mouseDown_) {
        return;
    }
    mouseDown_ = false;
    if (clickOnRelease_) {
        emit CellClicked();
    }
}

void TDirectoryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex cell = indexAt(event->position().toPoint());
    // A double click outside the cells counts as a plain press, and its release finds the state a
    // press leaves.
    if (!cell.isValid()) {
        mousePressEvent(event);
        return;
    }
    // The release that ends the double click must not empty the editors again.
    mouseDown_ = false;
    clickOnRelease_ = false;
    // Normally the first click of the pair has already selected the cell and reported itself.
    setCurrentIndex(cell);
    // If the cell was not current before, currentChanged has already emitted CellClicked, since
    // mouseDown_ was cleared first; listeners get the click before the double click.
    emit CellDoubleClicked();
}

// A double click on the header row or the slot-number column loads the selected slot, as one
// anywhere else in the grid does; its click selects nothing.
bool TDirectoryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport() ||
         watched == corner_)) {
        emit CellDoubleClicked();
        // Returning true consumes the event, so the header or corner does not handle it as well.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Typing in the grid does nothing: cells are not edited in place and not searched.
void TDirectoryGrid::keyboardSearch(const QString&) {}

void TDirectoryGrid::updateGeometries() {
    // The base class lays out the headers first, because the corner takes its size from them.
    QTableView::updateGeometries();
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->raise();
}
