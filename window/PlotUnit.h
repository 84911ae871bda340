#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "rootfinder/number_text.h"
#include "rootfinder/iteration.h"
#include "window/PlotView.h"

namespace Ui {
class TForm2;
}

// The plot window: the cobweb diagram and the convergence plot of the main
// window's last press, laid out in PlotUnit.ui, with a button that saves them
// as a picture or the run as a table. It is a separate, non-modal window
// that follows every press while it is open; before the first press it
// shows a hint. What it needs of the program comes in through the
// constructor, as for the main window.
class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Gives the decimal separator of the caption's numbers, asked at each press.
  using TSeparatorSource = std::function<rootfinder::TDecimalSeparator()>;
  // Receives the message of a save that failed, with its reason.
  using TErrorReporter = std::function<void(std::string_view message)>;

  // Where to save and as what; an empty Path means the user cancelled.
  struct TSaveChoice {
    QString Path;
    TSaveFormat Format = TSaveFormat::Png;
  };
  using TFileChooser = std::function<TSaveChoice(QWidget* parent)>;

  TForm2(TSeparatorSource separatorSource, TErrorReporter reportError, QWidget* parent = nullptr);
  ~TForm2() override;

  // Shows the run of a press: its steps, or a note that it made none.
  void ShowPress(const rootfinder::TIterationRecord& record);

  // Replaces the file dialog the save button asks (tests give their own).
  void SetFileChooser(TFileChooser chooser);

  // The save dialog: PNG, SVG, PDF or CSV by the chosen filter. A name that
  // ends in one of those extensions keeps it; any other name gets the
  // filter's extension.
  static TSaveChoice ChooseWithDialog(QWidget* parent);
  // The choice for the dialog's answer: "run.svg" with any filter -> SVG;
  // "run" with the PDF filter -> "run.pdf", PDF; "" -> cancelled.
  static TSaveChoice ChoiceFor(const QString& path, const QString& selectedFilter);
  // The dialog's filters, PNG first.
  static QStringList FileFilters();

 public slots:
  void Button1Click();

 private:
  std::unique_ptr<Ui::TForm2> Ui_;
  TSeparatorSource SeparatorSource_;
  TErrorReporter ReportError_;
  TFileChooser ChooseFile_;
};
