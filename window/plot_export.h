#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "files/file_format.h"
#include "plot/picture_parts.h"
#include "window/plot_view.h"
#include "window/resolved_fonts.h"

// Saving what the plot window shows as a picture of both plots, or of one. The run's
// table is saved by run_table_file.h.
namespace window {

// While it lives, the plot is laid out and drawn as pictures are: with the
// font families every picture format resolves alike (TResolvedFamilies),
// what is drawn cut at margin times the views' sizes and reduced for
// resolution (TPlotView::PrepareGeometry). Afterwards the screen's fonts,
// layout and cut are back, in that order.
class TPictureGeometry {
 public:
  TPictureGeometry(TPlotView& plot, double margin, double resolution = 0);
  ~TPictureGeometry();
  TPictureGeometry(const TPictureGeometry&) = delete;
  TPictureGeometry& operator=(const TPictureGeometry&) = delete;

 private:
  TPlotView& Plot_;
  std::optional<TResolvedFamilies> Families_;
};

// The kinds of picture: the picture kinds of files::TFileFormat.
enum class TPictureFormat { Png, Svg, Pdf };

// The still picture kind a saved file's format is; none for a table, and for
// the animation (window/plot_animation.h).
std::optional<TPictureFormat> PictureFormatOf(files::TFileFormat format);

// How large a picture is, and what it holds. Pixels is its size in pixels
// for PNG, in points for PDF and in user units for SVG; Scale magnifies
// every line, marker and text: the plots are laid out at Pixels / Scale and
// drawn Scale times as large. Parts are the panels and whether the caption
// is drawn: what is left out gives its room to the rest.
struct TPictureSize {
  QSize Pixels;
  double Scale = 1;
  plot::TPictureParts Parts{};
};

// An empty text when the size can be drawn (within plot/picture_bounds.h),
// else why not.
QString CheckPictureSize(const TPictureSize& size);

// The size the layout is made at: Pixels / Scale, rounded.
QSize PictureLayout(const TPictureSize& size);

// The picture the save dialog asks for: pixels as chosen, else the plot's
// size on screen magnified by the scale, so that the picture is laid out as
// the screen shows it.
TPictureSize ChosenPictureSize(const QWidget& plot, const std::optional<QSize>& pixels,
                               double scale, const plot::TPictureParts& parts = {});

// Whether every text of the plot's run lies wholly inside a picture of the
// given size, inside its own area and clear of every other text, as the
// picture would be laid out and with the fonts it would be drawn with; false
// for a size CheckPictureSize refuses. The plot is left as it was.
bool PictureFits(TPlotView& plot, const TPictureSize& size);

// Has the plot prepare, all at once, what PictureFits will lay it out with
// at each of the given sizes (those CheckPictureSize refuses aside), so that
// asking PictureFits about them afterwards costs what their pixels hold
// rather than what the run's length does; the sizes are all of the same
// parts. The answers are the same; the plot is left as it was.
void PreparePictureFits(TPlotView& plot, std::span<const TPictureSize> sizes);

// The largest scale, to a hundredth, at which a picture of the given pixels
// fits the plot's run (PictureFits); none when not even the least scale
// does. About ten layouts of the plot.
std::optional<double> LargestFittingScale(TPlotView& plot, QSize pixels,
                                          const plot::TPictureParts& parts = {});

// The largest scale, to a hundredth, within plot/picture_bounds.h's, that
// fits says holds (a larger scale never holding what a smaller does not),
// as LargestFittingScale finds it for PictureFits; none when not even the
// least scale does. About ten questions.
std::optional<double> LargestScaleWhere(const std::function<bool(double scale)>& fits);

// Writes the plots as a picture of the given size and parts to the file path names,
// as bytes, through a temporary file renamed into place only when complete
// (a FIFO or a device is written in place). Returns an empty text on
// success, else the reason; a size out of bounds writes nothing. A failure
// leaves the old file as it was, no temporary file behind and the plot as it
// was. SVG and PDF keep their texts as text, in the font the screen draws
// with.
QString SavePlotPicture(TPlotView& plot, const std::string& path, TPictureFormat format,
                        const TPictureSize& size);

// The same, but only a picture that holds every text of the run, as
// PictureFits tells, checked on the very layout it would be drawn at: *fits
// says whether it did, and one that does not is not written (the text
// returned is then empty). A size out of bounds leaves *fits as it was.
QString SavePlotPicture(TPlotView& plot, const std::string& path, TPictureFormat format,
                        const TPictureSize& size, bool* fits);

}  // namespace window
