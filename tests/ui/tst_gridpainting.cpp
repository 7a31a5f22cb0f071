// How the directory grid paints: its fixed header row and slot column answer their size
// without measuring texts.
#include <QStandardItemModel>
#include <QTest>

#include "ui/DirectoryGrid.h"
#include "ui/GridCellPainting.h"

namespace {

// A header model that counts what the header asks of it.
class TCountingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        ++Asked;
        return QStandardItemModel::headerData(section, orientation, role);
    }
    mutable int Asked = 0;
};

}  // namespace

class TGridPaintingTest : public QObject {
    Q_OBJECT
private slots:
    void fixedHeaderAnswersWithoutMeasuring_data();
    void fixedHeaderAnswersWithoutMeasuring();
};

void TGridPaintingTest::fixedHeaderAnswersWithoutMeasuring_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("breadth");
    QTest::addColumn<int>("sections");
    QTest::newRow("header row") << Qt::Horizontal << TDirectoryGrid::RowHeight << 25;
    QTest::newRow("slot column") << Qt::Vertical << TDirectoryGrid::SlotColWidth << 1000;
}

void TGridPaintingTest::fixedHeaderAnswersWithoutMeasuring() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, breadth);
    QFETCH(int, sections);
    TCountingModel model(orientation == Qt::Vertical ? sections : 1,
                         orientation == Qt::Horizontal ? sections : 1);
    TFixedCellHeader header(orientation, breadth, nullptr);
    header.setModel(&model);
    model.Asked = 0;

    const QSize hint = header.sizeHint();

    QCOMPARE(model.Asked, 0);
    QCOMPARE(orientation == Qt::Horizontal ? hint.height() : hint.width(), breadth);
    QCOMPARE(orientation == Qt::Horizontal ? header.maximumHeight() : header.maximumWidth(),
             breadth);
}

QTEST_MAIN(TGridPaintingTest)
#include "tst_gridpainting.moc"
