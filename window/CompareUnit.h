#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "equation/comparison.h"
#include "rootfinder/number_text.h"

namespace Ui {
class TCompareForm;
}

// The window «Сравнение методов»: the methods compared on the equation of
// «Своё уравнение» (equation::CompareMethods), one row each, read-only, with
// what its |x − x*| rests on; or, when the formula, a field or the step
// bound cannot be read, that error instead of the table. Laid out in
// CompareUnit.ui. It computes nothing: the equation window runs the
// comparison and hands it over.
class TCompareForm : public QWidget {
  Q_OBJECT

 public:
  explicit TCompareForm(QWidget* parent = nullptr);
  ~TCompareForm() override;

  // Shows the comparison of what the heading names, its numbers written
  // with the separator given.
  void ShowComparison(const std::string& heading, const equation::TComparison& comparison,
                      const rootfinder::TDecimalSeparator& separator);

 private:
  std::unique_ptr<Ui::TCompareForm> Ui_;
};
