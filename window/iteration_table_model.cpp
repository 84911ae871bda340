/*
 * Serves an iteration table to a Qt view, forming text as cells are asked for. SetPress swaps the
 * table inside a model reset, and data goes through RowAt, which keeps the last row formed.
 * SetDigits changes only how numbers are written, so it announces new text and keeps the rows.
 */
#include "window/iteration_table_model.h"

#include <string>

#include "window/qt_text.h"

namespace window {

TIterationTableModel::TIterationTableModel(TSeparatorSource separator, QObject* parent)
    : QAbstractTableModel(parent), Separator_(std::move(separator)) {}

void TIterationTableModel::SetPress(TSharedPress press) {
  beginResetModel();
  // The cached row is found by its index alone, so row 0 of the old table would otherwise be shown
  // as row 0 of the new one.
  LastRow_.reset();
  Table_.reset();
  if (press != nullptr) {
    Table_.emplace(std::move(press));
  }
  endResetModel();
}

void TIterationTableModel::SetDigits(equation::TDigits digits) {
  if (digits == Digits_) {
    return;
  }
  Digits_ = digits;
  // An empty table has no corner cells to name.
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
  }
}

// A valid parent is a cell, and the cells of a flat table have no children.
int TIterationTableModel::rowCount(const QModelIndex& parent) const {
  // A run makes at most equation::MaxMethodStepLimit steps, well within int.
  return parent.isValid() || !Table_ ? 0 : static_cast<int>(Table_->RowCount());
}

int TIterationTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !Table_ ? 0 : static_cast<int>(Table_->Columns().size());
}

// Needs a table and an index in range, which data checks first. The reference holds until another
// row is asked for or the press changes.
const equation::TTableRow& TIterationTableModel::RowAt(int index) const {
  if (!LastRow_ || LastRow_->first != index) {
    LastRow_.emplace(index, Table_->Row(static_cast<std::size_t>(index)));
  }
  return LastRow_->second;
}

QVariant TIterationTableModel::data(const QModelIndex& index, int role) const {
  if (!Table_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole: {
      const equation::TTableColumn column =
          Table_->Columns()[static_cast<std::size_t>(index.column())];
      return ToQString(equation::FormatCell(RowAt(index.row()), column, Digits_, Separator_()));
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant TIterationTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  // Row headers, and sections outside the table, are left to Qt's default.
  if (orientation != Qt::Horizontal || !Table_ || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(equation::ColumnTitle(Table_->Columns()[static_cast<std::size_t>(section)]));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return QAbstractTableModel::headerData(section, orientation, role);
  }
}

}  // namespace window
