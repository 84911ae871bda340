#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "files/file_format.h"

class QWidget;

// The plot window's save dialog: where to save, as what, and how large.
namespace window {

// Where to save and as what; an empty Path means the user cancelled.
// Pixels is the picture's size in pixels (points for PDF), none for the size
// the plot has on screen; Scale magnifies every line, marker and text.
struct TSaveChoice {
  QString Path;
  files::TFileFormat Format = files::TFileFormat::Png;
  std::optional<QSize> Pixels;
  double Scale = 1;
};

// The save dialog: PNG, SVG, PDF or CSV by the chosen filter. A name that
// ends in one of those extensions keeps it; any other name gets the
// filter's extension.
TSaveChoice ChooseWithDialog(QWidget* parent);

// The choice for the dialog's answer: "run.svg" with any filter -> SVG;
// "run" with the PDF filter -> "run.pdf", PDF; "" -> cancelled.
TSaveChoice ChoiceFor(const QString& path, const QString& selectedFilter);

// The dialog's filters, PNG first.
QStringList FileFilters();

}  // namespace window
