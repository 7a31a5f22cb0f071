/*
 * Builds the report dialog from top to bottom in a vertical layout: the sentence, the table if the
 * report has columns, then the OK button. It only builds: the caller owns the result and has to
 * show it, while the dialog owns the widgets inside.
 */
#include "ui/ReportDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// With a table: room for a problem's wording beside its line. Without: one sentence on a line.
constexpr QSize kSize(720, 400);
constexpr int kPlainWidth = 480;

QTableWidget* MakeTable(const TReport& report, QWidget* parent) {
    auto* table = new QTableWidget(int(report.Rows.size()), int(report.Columns.size()), parent);
    table->setObjectName(QStringLiteral("ReportTable"));
    table->setHorizontalHeaderLabels(report.Columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    for (int row = 0; row < report.Rows.size(); ++row) {
        for (int column = 0; column < report.Rows[row].size(); ++column) {
            table->setItem(row, column, new QTableWidgetItem(report.Rows[row][column]));
        }
    }
    // Comes after the cells are filled, because the widths are measured from their contents; the
    // last column then takes whatever width is left.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

}  // namespace

std::unique_ptr<QDialog> MakeReportDialog(const TReport& report) {
    // The parent is the window active at this moment, or none. A parent deletes its children too,
    // so the caller has to release the dialog while that window still exists.
    auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("ReportDialog"));
    dialog->setWindowTitle(report.Title);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog.get());
    auto* text = new QLabel(report.Text, dialog.get());
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (!report.Columns.isEmpty()) {
        layout->addWidget(MakeTable(report, dialog.get()));
        dialog->resize(kSize);
    } else {
        dialog->setMinimumWidth(kPlainWidth);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    // Return or Esc closes it, as a message box; the table still scrolls with the mouse.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    return dialog;
}
