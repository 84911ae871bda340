/*
 * Shows one press's iterations as a table and lets the user copy or save them. ShowPress hands the
 * press to the model, and the view, the column widths, the copy and the save then all read from
 * that model. The constructor creates the model before it wires the digits switch, the button and
 * the actions, and ends by entering the empty state through ShowPress. The digits switch governs
 * the copied cells too, but is not passed to the save.
 */
#include "window/TableUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <utility>
#include <vector>

#include "equation/press.h"
#include "ui_TableUnit.h"
#include "window/iteration_table_model.h"
#include "window/qt_text.h"
#include "window/table_commands.h"
#include "window/table_texts.h"
#include "window/window_action.h"

namespace {

// The rows whose texts size the columns: the first and the last ones and
// some spread between, so that opening a long run reads a few hundred rows,
// not all of them.
std::vector<int> SampleRows(int rowCount) {
  // At most 256 rows come back. For 100 rows the edge loops give 0 to 63 and 64 to 99; starting
  // the second one no earlier than Edge keeps a short table from listing rows twice.
  constexpr int Edge = 64;
  constexpr int Between = 128;
  std::vector<int> rows;
  for (int row = 0; row < std::min(rowCount, Edge); ++row) {
    rows.push_back(row);
  }
  for (int row = std::max(Edge, rowCount - Edge); row < rowCount; ++row) {
    rows.push_back(row);
  }
  if (rowCount > 2 * Edge) {
    for (int i = 1; i <= Between; ++i) {
      // For 1,000,000 rows, i = 1 gives 64 + 999872 / 129 = 7814, and i = 128 still falls before
      // the last 64 rows. The product needs long long: it outgrows a 32-bit int from about 16.8
      // million rows. With fewer than 128 rows between the edges some repeat, which only measures
      // them again.
      rows.push_back(
          Edge + static_cast<int>(static_cast<long long>(rowCount - 2 * Edge) * i / (Between + 1)));
    }
  }
  return rows;
}

}  // namespace

TTableForm::TTableForm(window::TPlotWindowHost& host, QWidget* parent)
    : QWidget(parent), Ui_(std::make_unique<Ui::TTableForm>()), Host_(host) {
  Ui_->setupUi(this);
  // Kept now because ShowPress overwrites the label for a press without steps.
  NoPressHint_ = Ui_->Hint->text();
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  Model_ = new window::TIterationTableModel([&host] { return host.Separator(); }, this);
  QTableView* view = Ui_->Table;
  view->setModel(Model_);
  // Every row as high as the others, none measured: a million rows open at
  // once.
  QHeaderView* rows = view->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  connect(Ui_->DigitsBox, &QCheckBox::toggled, this, [this](bool every) {
    Model_->SetDigits(every ? equation::TDigits::Every : equation::TDigits::AsReport);
    // The other digits change the length of the texts, so the old widths no longer fit.
    FitColumns();
  });
  connect(Ui_->SaveButton, &QPushButton::clicked, this, &TTableForm::SaveTable);
  SetUpActions();
  // Must come after the model is made, since ShowPress dereferences it.
  ShowPress(nullptr);
}

// Defined here, where Ui::TTableForm is complete; the header only declares it, and unique_ptr
// could not delete it there.
TTableForm::~TTableForm() = default;

void TTableForm::SetUpActions() {
  QAction* copy =
      window::AddWindowAction(*this, "CopyAction", QStringLiteral("Копировать"),
                              {QKeySequence(QKeySequence::Copy)}, [this] { CopySelection(); });
  QAction* all = window::AddWindowAction(*this, "SelectAllAction", QStringLiteral("Выделить всё"),
                                         {QKeySequence(QKeySequence::SelectAll)},
                                         [this] { Ui_->Table->selectAll(); });
  window::AddWindowAction(*this, "CloseAction", QStringLiteral("Закрыть"),
                          {QKeySequence(Qt::Key_Escape)}, [this] { close(); });
  connect(Ui_->Table, &QWidget::customContextMenuRequested, this,
          [this, copy, all](const QPoint& position) {
            auto* menu = new QMenu(this);
            // popup() returns at once, so the menu has to delete itself when closed. The two
            // actions survive it, as addAction() does not take ownership.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(copy);
            menu->addAction(all);
            menu->popup(Ui_->Table->viewport()->mapToGlobal(position));
          });
}

void TTableForm::ShowPress(window::TSharedPress press) {
  // The press shown already keeps its selection and its scrolling.
  const equation::TIterationTable* shown = Model_->Table();
  // Compares addresses, not contents: an equal run in another press object is loaded afresh.
  if (press != nullptr && shown != nullptr && &shown->Press() == press.get()) {
    return;
  }
  // Worked out before the press is moved into the model below, after which the pointer is empty.
  const bool steps = press != nullptr && !press->Run.Steps.empty();
  if (press == nullptr) {
    Ui_->PressLabel->clear();
    Ui_->Hint->setText(NoPressHint_);
  } else {
    Ui_->PressLabel->setText(window::ToQString(window::FormatPressLine(*press, Host_.Separator())));
    Ui_->Hint->setText(QStringLiteral("Последний расчёт не сделал ни одного шага: таблица пуста."));
  }
  Ui_->PressLabel->setVisible(press != nullptr);
  Model_->SetPress(std::move(press));
  // Measures the model's texts, so it has to follow SetPress.
  FitColumns();
  Ui_->Hint->setVisible(!steps);
  Ui_->Table->setVisible(steps);
  Ui_->SaveButton->setEnabled(steps);
}

void TTableForm::SaveTable() {
  const equation::TIterationTable* table = Model_->Table();
  // The slot is public and can be called while the button is disabled.
  if (table == nullptr || table->RowCount() == 0) {
    return;
  }
  const std::string failure = window::SaveTable(*table, Host_.Separator(), this);
  if (!failure.empty()) {
    Host_.ReportError(failure);
  }
}

void TTableForm::FitColumns() {
  QTableView* view = Ui_->Table;
  const QFontMetrics metrics = view->fontMetrics();
  const std::vector<int> rows = SampleRows(Model_->rowCount());
  // The cell's margins and the grid line.
  const int padding =
      2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
  for (int column = 0; column < Model_->columnCount(); ++column) {
    // Starting from the header's hint keeps the title readable even with no rows. A wider text in
    // a row outside the sample does not widen its column.
    int width = view->horizontalHeader()->sectionSizeHint(column);
    for (const int row : rows) {
      width = std::max(
          width,
          metrics.horizontalAdvance(Model_->data(Model_->index(row, column)).toString()) + padding);
    }
    view->setColumnWidth(column, width);
  }
}

window::TCopiedCells TTableForm::SelectedCells() const {
  const equation::TIterationTable* table = Model_->Table();
  if (table == nullptr) {
    return {};
  }
  std::vector<window::TCellRange> ranges;
  // Ranges keep a selection of the whole table small, where an index per cell would not. Both ends
  // are inclusive: top 3 and bottom 5 mean three rows.
  for (const QItemSelectionRange& range : Ui_->Table->selectionModel()->selection()) {
    ranges.push_back(
        {static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()),
         static_cast<std::size_t>(range.left()), static_cast<std::size_t>(range.right())});
  }
  return window::CopyCells(*table, ranges, Model_->Digits(), Model_->Separator());
}

void TTableForm::CopySelection() {
  window::TCopiedCells cells = SelectedCells();
  // Leaves the clipboard as it was when there is nothing to copy.
  if (cells.Plain.empty()) {
    return;
  }
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(cells.Plain));
  data->setHtml(QString::fromStdString(cells.Html));
  // The clipboard takes ownership of the data, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}
