#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "form_fixture.h"
#include "plot/legend.h"
#include "rootfinder/compute_command.h"
#include "window/EquationUnit.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

// The main window with the two windows it opens, the plot window and the
// window of the own equation, and typed access to their parts.
class PlotFixture : public FormFixture {
 protected:
  // THE PLOT WINDOW, once the main window has made it.
  TForm2* Plot() const { return Form->findChild<TForm2*>(); }
  window::TPlotView* View() const {
    return Plot()->findChild<window::TPlotView*>(QStringLiteral("Plot"));
  }
  QLabel* Hint() const { return Plot()->findChild<QLabel*>(QStringLiteral("Hint")); }
  QPushButton* SaveButton() const {
    return Plot()->findChild<QPushButton*>(QStringLiteral("SaveButton"));
  }
  QSlider* Steps() const { return Plot()->findChild<QSlider*>(QStringLiteral("StepSlider")); }
  QAction* Action(const char* name) const {
    auto* action = Plot()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // A key in the plot window, which is then the active one.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(Plot());
    QTest::keyClick(Plot(), key, modifiers);
  }

  // Ctrl+G in the main window, which is then the active one.
  void OpenWithShortcut() {
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Edit(1), Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(Plot(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Plot()));
  }
  // The plot window open at the size the plot's tests lay it out at.
  void OpenAtTestSize() {
    ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
    Plot()->resize(1000, 600);
  }
  // The plot window at that size showing a press of these fields, drawn.
  void OpenOn(const QString& a, const QString& b, const QString& eps, const QString& x0) {
    ASSERT_NO_FATAL_FAILURE(OpenAtTestSize());
    PressWith(a, b, eps, x0);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }

  void PressWith(const QString& a, const QString& b, const QString& eps, const QString& x0) {
    SetFields(a, b, eps, x0);
    Press();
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

  // Each legend hides nothing: inside its panel it lies within the panel's
  // data area and touches nothing drawn; otherwise it lies outside that
  // area. Both stay visible.
  void ExpectLegendsHideNothing(const std::string& where) const {
    const window::TPlotView::TParts& parts = View()->Parts();
    for (const auto& [panel, legend] : {std::pair{parts.Cobweb, parts.CobwebLegend},
                                        std::pair{parts.Convergence, parts.ConvergenceLegend}}) {
      const QRect box = legend->outerRect();
      const QRect data = panel->rect();
      if (legend->layout() == panel->insetLayout()) {
        const plot::TPixelRect rect{static_cast<double>(box.left()), static_cast<double>(box.top()),
                                    static_cast<double>(box.width()),
                                    static_cast<double>(box.height())};
        EXPECT_FALSE(plot::TouchesDrawn(rect, View()->DrawnPixels(panel)))
            << where << ": the legend at " << box.x() << "," << box.y() << " covers data";
        EXPECT_TRUE(data.contains(legend->rect())) << where;
      } else {
        EXPECT_FALSE(data.intersects(box)) << where << ": a legend outside overlaps the panel";
      }
      EXPECT_TRUE(legend->visible()) << where;
    }
  }

  // THE WINDOW OF THE OWN EQUATION, once the main window has made it.
  TForm3* Equation() const { return Form->findChild<TForm3*>(); }
  template <typename T>
  T* EquationPart(const char* name) const {
    T* part = Equation()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }

  // Ctrl+E in the main window, which is then the active one; the equation
  // window is active after it.
  void OpenEquation() {
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Edit(1), Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(Equation(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Equation()));
    QApplication::setActiveWindow(Equation());
  }

  void SetEquation(const QString& formula, const QString& a, const QString& b, const QString& eps,
                   const QString& x0) {
    EquationPart<QLineEdit>("FormulaEdit")->setText(formula);
    EquationPart<QLineEdit>("StartEdit")->setText(a);
    EquationPart<QLineEdit>("EndEdit")->setText(b);
    EquationPart<QLineEdit>("ToleranceEdit")->setText(eps);
    EquationPart<QLineEdit>("StartValueEdit")->setText(x0);
  }

  // Presses «Считать» and says what the press reported, if anything.
  TReportedError PressEquation() {
    return ReportOf(
        [this] { QTest::mouseClick(EquationPart<QPushButton>("ComputeButton"), Qt::LeftButton); });
  }

  // A press of «Считать» in the equation window, opened by Ctrl+E, for an
  // own equation with at most steps steps; the plot window, when open,
  // follows it.
  void PressOwnEquation(const QString& formula, const QString& a, const QString& b,
                        const QString& eps, const QString& x0, int steps) {
    ASSERT_NO_FATAL_FAILURE(OpenEquation());
    SetEquation(formula, a, b, eps, x0);
    EquationPart<QLineEdit>("MaxStepsEdit")->setText(QString::number(steps));
    PressEquation();
  }
};

// The plot window open on the worked example, and a directory to save into.
class PlotOfTheWorkedExample : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_TRUE(Directory.isValid());
    ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
    PressWith("0", "10", "0.01", "5");
  }

  QTemporaryDir Directory;
};
