#pragma once

#include <QAbstractTableModel>
#include <QVariant>
#include <optional>
#include <utility>

#include "equation/iteration_table.h"
#include "window/services.h"

namespace window {

// The iteration table of a press for a view: a row per step, a column per
// column of equation::TIterationTable, each cell's text formed when the view
// asks for it (FormatCell, with the separator of the moment), so that a run
// of a million steps costs nothing more to show than its visible rows. The
// numbers are right-aligned; the header titles are the table's column
// titles. Without a press it has no rows and no columns.
class TIterationTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TIterationTableModel(TSeparatorSource separator, QObject* parent = nullptr);

  // Shows the table of a press, or none.
  void SetPress(TSharedPress press);
  // How many digits the numbers show.
  void SetDigits(equation::TDigits digits);
  [[nodiscard]] equation::TDigits Digits() const { return Digits_; }
  // The table shown, none without a press.
  [[nodiscard]] const equation::TIterationTable* Table() const {
    return Table_ ? &*Table_ : nullptr;
  }
  [[nodiscard]] rootfinder::TDecimalSeparator Separator() const { return Separator_(); }

  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override;

 private:
  // The row at index, formed once for all its cells in turn.
  [[nodiscard]] const equation::TTableRow& RowAt(int index) const;

  TSeparatorSource Separator_;
  std::optional<equation::TIterationTable> Table_;
  equation::TDigits Digits_ = equation::TDigits::AsReport;
  mutable std::optional<std::pair<int, equation::TTableRow>> LastRow_;
};

}  // namespace window
