/*
 * Fills a window with a finished comparison of methods. The constructor fixes the columns from the
 * comparison's headers; each ShowComparison call then replaces the heading, the rows and the root
 * line, or hides the table and that line and shows the error text.
 */
#include "window/CompareUnit.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidgetItem>
#include <vector>

#include "rootfinder/errors.h"
#include "ui_CompareUnit.h"
#include "window/qt_text.h"

namespace {

using window::ToQString;

// The columns of numbers, aligned right; the name and the outcome left.
bool IsNumberColumn(int column, int columns) { return column > 0 && column + 1 < columns; }

}  // namespace

TCompareForm::TCompareForm(QWidget* parent)
    : QWidget(parent), Ui_(std::make_unique<Ui::TCompareForm>()) {
  Ui_->setupUi(this);
  // A window of its own beside the equation window.
  setWindowFlag(Qt::Window);
  // An open comparison does not keep the program running once the other windows are closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  QStringList headers;
  for (const std::string& header : equation::ComparisonHeaders()) {
    headers << ToQString(header);
  }
  // The count goes first: labels are set only on columns that exist.
  Ui_->CompareTable->setColumnCount(static_cast<int>(headers.size()));
  Ui_->CompareTable->setHorizontalHeaderLabels(headers);
}

// Defined here, where Ui::TCompareForm is complete, as unique_ptr needs to delete it.
TCompareForm::~TCompareForm() = default;

void TCompareForm::ShowComparison(const std::string& heading,
                                  const equation::TComparison& comparison,
                                  const rootfinder::TDecimalSeparator& separator) {
  QTableWidget& table = *Ui_->CompareTable;
  Ui_->HeadingLabel->setText(ToQString(heading));
  // Rows left over from a longer earlier comparison are dropped here.
  table.setRowCount(static_cast<int>(comparison.Rows.size()));
  const int columns = table.columnCount();
  for (int r = 0; r < table.rowCount(); ++r) {
    const std::vector<std::string> cells =
        equation::FormatComparisonRow(comparison.Rows[static_cast<std::size_t>(r)], separator);
    // Stops at the shorter of headers and cells, so neither is overrun.
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      auto* item = new QTableWidgetItem(ToQString(cells[static_cast<std::size_t>(c)]));
      // With five columns, 1 to 3 align right, 0 and 4 left.
      item->setTextAlignment(Qt::AlignVCenter |
                             (IsNumberColumn(c, columns) ? Qt::AlignRight : Qt::AlignLeft));
      // The table owns the item and deletes the one it replaces.
      table.setItem(r, c, item);
    }
  }
  table.resizeColumnsToContents();
  table.setVisible(!comparison.Error);
  Ui_->RootLabel->setText(comparison.Error
                              ? QString()
                              : ToQString(equation::FormatComparedRoot(comparison, separator)));
  Ui_->RootLabel->setVisible(!comparison.Error);
  Ui_->ErrorLabel->setText(
      comparison.Error ? ToQString(rootfinder::ErrorDisplayText(*comparison.Error)) : QString());
  Ui_->ErrorLabel->setVisible(comparison.Error.has_value());
}
