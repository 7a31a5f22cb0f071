#pragma once

#include <QTableView>

class TDirectoryTableModel;
class TFixedCorner;
class TNumberDirectory;

// The directory grid in the design's terms: 26 columns by 1001 rows, row 0 and column 0 fixed
// (the header and the slot numbers), one selected cell at row 1..1000, column 1..25, nothing
// edited in place. Columns are 30, 124 and then 13 pixels wide, rows 20 pixels high.
class TDirectoryGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowCount = 1001;
    static constexpr int ColCount = 26;
    static constexpr int RowHeight = 20;
    static constexpr int SlotColWidth = 30;
    static constexpr int NameColWidth = 124;
    static constexpr int DigitColWidth = 13;

    TDirectoryGrid(const TNumberDirectory& directory, QWidget* parent);

    // The selected cell.
    int Row() const;
    int Col() const;
    // Selects a cell; CellClicked follows only when the selection changes.
    void SetCell(int row, int col);

    // The text of any cell, fixed ones included.
    QString Cells(int col, int row) const;
    int ColWidth(int col) const;
    int RowHeightOf(int row) const;
    // Where a cell is drawn, in viewport coordinates for a selectable cell.
    QRect CellRect(int col, int row) const;

signals:
    // The selected cell changed (keyboard or program), or a mouse click on a cell ended.
    void CellClicked();
    // A double click on a cell, after the click it begins with; on a fixed cell, with the
    // selection as it is.
    void CellDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDirectoryTableModel* model_;
    TFixedCorner* corner_;
    bool mouseDown_ = false;
    bool clickOnRelease_ = false;
};
