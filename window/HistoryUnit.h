#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "equation/history.h"

namespace Ui {
class TForm4;
}

// The window «История»: the runs of «Своё уравнение», newest first, one line
// each (equation::HistoryLabel), «Очистить» and «Закрыть». Laid out in
// HistoryUnit.ui. Choosing an entry (a double click or Enter) hands it to
// the equation window, which fills its fields from it and presses «Считать»;
// «Очистить» asks the equation window to clear the list, without asking the
// user to confirm: the list is a convenience, not a record of work. The
// equation window owns it and shows it every change of the list.
class TForm4 : public QWidget {
  Q_OBJECT

 public:
  using TChoose = std::function<void(const equation::THistoryEntry& entry)>;

  TForm4(TChoose choose, std::function<void()> clear, QWidget* parent = nullptr);
  ~TForm4() override;

  // Shows the entries, newest first, with the first current.
  void ShowHistory(std::span<const equation::THistoryEntry> entries);

 private:
  std::unique_ptr<Ui::TForm4> Ui_;
  TChoose Choose_;
  std::function<void()> Clear_;
  std::vector<equation::THistoryEntry> Entries_;  // those shown, in the list's order
};
