#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "files/file_format.h"
#include "plot/picture_parts.h"

class QFileDialog;
class QWidget;

// The plot window's save dialog: where to save, as what, and how large.
namespace window {

// Where to save and as what; an empty Path means the user cancelled.
// Pixels is the picture's size in pixels (points for PDF), none for the size
// the plot has on screen; Scale magnifies every line, marker and text; Parts
// are the panels the picture holds and whether it has the caption.
struct TSaveChoice {
  QString Path;
  files::TFileFormat Format = files::TFileFormat::Png;
  std::optional<QSize> Pixels;
  double Scale = 1;
  plot::TPictureParts Parts{};
};

// Whether a picture of the given pixels (none for the size on screen),
// scale and parts holds the texts of what is to be saved.
using TPictureFit = std::function<bool(const std::optional<QSize>& pixels, double scale,
                                       const plot::TPictureParts& parts)>;

// The pictures, by pixels and scale as above, all of the given parts, that
// the dialog is about to ask fits about, told at once beforehand, so that
// whoever answers can prepare all of them together.
using TPictureFitsAhead =
    std::function<void(const std::vector<std::pair<std::optional<QSize>, double>>& pictures,
                       const plot::TPictureParts& parts)>;

// The save dialog: PNG, SVG, PDF or CSV by the chosen filter, with the
// picture's size and scale below the file name, and below them its panels
// and whether it leaves out the caption. A name that ends in one of
// those extensions keeps it; any other name gets the filter's extension.
// Only the sizes and scales that fits (when given) accepts can be chosen.
// Before it asks fits, ahead (when given) hears which pictures it will ask about.
// With the GIF filter chosen, what is offered is what animationFits (when
// given) accepts instead: the animation's frames must hold their texts too.
TSaveChoice ChooseWithDialog(QWidget* parent, const TPictureFit& fits = {},
                             const TPictureFitsAhead& ahead = {},
                             const TPictureFit& animationFits = {});

// The session's save dialog, set up for a new save over parent and not yet
// shown: Qt's own widget dialog (the same on every platform), in the folder
// last saved into in this process or else the user's pictures folder (the
// home folder when there is none), with the name "iterations.png", the PNG
// filter, and the size "as shown" at scale 1 (the combo boxes SaveSizeBox
// and SaveScaleBox), both panels (SavePanelsBox) and the caption (the check
// box SaveNoCaptionBox unticked). With fits, a scale that does not fit the
// chosen size and parts is greyed out, and so is a size that no scale fits;
// a choice greyed out moves to the first size that fits and there to the
// largest scale that fits. It is made on first use and kept to the end of the
// process: QFileDialog's destructor writes its state to the user's settings,
// and this program keeps nothing on disk between runs.
QFileDialog& PrepareSaveDialog(QWidget* parent, const TPictureFit& fits = {},
                               const TPictureFitsAhead& ahead = {},
                               const TPictureFit& animationFits = {});

// The answer of the dialog PrepareSaveDialog gave, once it has finished:
// cancelled (an empty Path), or the file, its format and the picture's
// size, scale and parts (none, 1 and every part for CSV).
TSaveChoice ChoiceOfDialog(const QFileDialog& dialog);

// Forgets the folder last saved into, as at the start of the process.
void ForgetSaveFolder();

// The choice for the dialog's answer: "run.svg" with any filter -> SVG;
// "run" with the PDF filter -> "run.pdf", PDF; "" -> cancelled.
TSaveChoice ChoiceFor(const QString& path, const QString& selectedFilter);

// The dialog's filters, PNG first.
QStringList FileFilters();

// Where a save dialog opens: the folder last saved into in this process,
// while it exists; else the user's pictures folder, when the system names
// one that exists; else home. The plot's dialog and the documents' share it
// (window/document_dialogs.h).
QString StartFolder();

// The folder a save went to, where the next dialog opens.
void RememberSaveFolder(const QString& folder);

}  // namespace window
