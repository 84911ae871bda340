#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace files {

// The kinds of file the program saves: the plot as a picture, or the run as
// a table. The window's save dialog, its save and the companion's --plot
// and --animate all read them from FileKinds. GIF is the animation of the
// run's steps (window/plot_animation.h), a picture of its own kind.
enum class TFileFormat { Png, Svg, Pdf, Gif, Csv };

struct TFileKind {
  TFileFormat Format;
  // The file name's extension, without the dot, in lower case.
  std::string_view Extension;
  // The save dialog's filter for it, in UTF-8.
  std::string_view Filter;
  // A drawing of the plot; the others are tables of the run.
  bool Picture;
};

// PNG first: the save dialog offers it by default.
inline constexpr std::array<TFileKind, 5> FileKinds = {{
    {TFileFormat::Png, "png", "Рисунок PNG (*.png)", true},
    {TFileFormat::Svg, "svg", "Рисунок SVG (*.svg)", true},
    {TFileFormat::Pdf, "pdf", "Документ PDF (*.pdf)", true},
    {TFileFormat::Gif, "gif", "Анимация GIF (*.gif)", true},
    {TFileFormat::Csv, "csv", "Таблица CSV (*.csv)", false},
}};

// The entry of a format.
const TFileKind& KindOf(TFileFormat format);

// The kind an extension names, in any ASCII letter case: "svg" and "SVG" ->
// SVG; nothing for any other text, "" and ".png" included.
std::optional<TFileKind> KindOfExtension(std::string_view extension);

// The extension of a file name's last part, after its last dot ("a.b/c.PNG"
// -> "PNG"; on Windows a backslash parts the name too); nothing for a part
// without a dot or with only a leading one (".png").
std::optional<std::string_view> ExtensionOf(std::string_view fileName);

// The kind whose dialog filter is exactly the text; nothing for any other.
std::optional<TFileKind> KindOfFilter(std::string_view filter);

}  // namespace files
