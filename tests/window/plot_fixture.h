#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "form_fixture.h"
#include "rootfinder/compute_command.h"
#include "window/EquationUnit.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

// The main window with its plot window, and typed access to the plot
// window's parts.
class PlotFixture : public FormFixture {
 protected:
  // The plot window, once the main window has made it.
  TForm2* Plot() const { return Form->findChild<TForm2*>(); }
  window::TPlotView* View() const {
    return Plot()->findChild<window::TPlotView*>(QStringLiteral("Plot"));
  }
  QLabel* Hint() const { return Plot()->findChild<QLabel*>(QStringLiteral("Hint")); }
  QPushButton* SaveButton() const {
    return Plot()->findChild<QPushButton*>(QStringLiteral("SaveButton"));
  }

  // Ctrl+G in the main window, which is then the active one.
  void OpenWithShortcut() {
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Edit(1), Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(Plot(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Plot()));
  }

  void PressWith(const QString& a, const QString& b, const QString& eps, const QString& x0) {
    SetFields(a, b, eps, x0);
    Press();
  }

  // A press of «Считать» in the equation window (Ctrl+E opens it) for an
  // own equation with at most steps steps; the plot window, when open,
  // follows it.
  void PressOwnEquation(const QString& formula, const QString& a, const QString& b,
                        const QString& eps, const QString& x0, int steps) {
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Edit(1), Qt::Key_E, Qt::ControlModifier);
    auto* equation = Form->findChild<TForm3*>();
    ASSERT_NE(equation, nullptr);
    const auto field = [equation](const char* name) {
      return equation->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    field("FormulaEdit")->setText(formula);
    field("StartEdit")->setText(a);
    field("EndEdit")->setText(b);
    field("ToleranceEdit")->setText(eps);
    field("StartValueEdit")->setText(x0);
    field("MaxStepsEdit")->setText(QString::number(steps));
    QTest::mouseClick(equation->findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                      Qt::LeftButton);
  }

  // The report's lines as the memo shows them.
  QStringList ReportLines() const { return Memo()->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

  // The plot's steps, written the way the report writes them.
  QStringList PlottedLines() const {
    QStringList lines;
    for (const rootfinder::TIterationStep& step : View()->Run().Steps) {
      lines << QString::fromStdString(rootfinder::FormatStepLine(step, Separator));
    }
    return lines;
  }
};
