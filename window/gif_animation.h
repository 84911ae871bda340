#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace window {

// An animated GIF, collected frame by frame and encoded at the end. Every
// frame is of the animation's size and is kept as the pixels that changed
// from the frame before, so a long animation of a growing plot takes the
// memory of its changes rather than of its frames.
//
// The file has one colour table for every frame. When the frames together
// have at most MaxExactColours colours, those are the table and every frame
// is exact; else giflib's median cut (GifQuantizeBuffer) divides the colours,
// weighted by how many pixels have them, into MaxExactColours groups, each
// drawn as the weighted mean of its colours. The table's last entry is
// transparent: after the first frame each frame is only the rectangle that
// changed, its unchanged pixels transparent over the frame before, which
// stays (disposal "do not dispose"). The file loops forever (the NETSCAPE2.0
// application extension).
class TGifAnimation {
 public:
  static constexpr int MaxExactColours = 255;

  explicit TGifAnimation(QSize size);

  // Adds a frame of the animation's size, drawn opaque, shown for delay
  // hundredths of a second. A frame of another size is refused (false).
  bool AddFrame(const QImage& frame, std::int32_t delay);

  [[nodiscard]] std::size_t FrameCount() const { return Frames_.size(); }
  // Whether the frames' colours fit the table as they are.
  [[nodiscard]] bool Exact() const { return Counts_.size() <= MaxExactColours; }

  // The GIF file's bytes; empty with *reason set when giflib fails or there
  // is no frame.
  [[nodiscard]] QByteArray Encode(QString* reason) const;

 private:
  // A row's run of changed pixels: Length of them from (X, Y), their
  // colours at Pixels_[Offset].
  struct TSpan {
    int Y = 0;
    int X = 0;
    std::size_t Offset = 0;
    int Length = 0;
  };
  struct TFrame {
    std::size_t FirstSpan = 0;
    std::int32_t Delay = 0;
  };
  // What a frame writes: the rectangle at (Left, Top) of Width whose pixels
  // change their colour table entry, row after row, the unchanged ones
  // transparent; one transparent pixel when none changes.
  struct TFrameImage {
    int Left = 0;
    int Top = 0;
    int Width = 1;
    std::vector<std::uint8_t> Rows;
  };
  // Frame f's image over canvas, the picture by table entries as the frames
  // before left it, which it updates.
  [[nodiscard]] TFrameImage FrameImage(std::size_t f,
                                       const std::unordered_map<std::uint32_t, std::uint8_t>& index,
                                       std::vector<std::uint8_t>& canvas) const;

  QSize Size_;
  // The last frame added, as 0xRRGGBB a pixel, row after row.
  std::vector<std::uint32_t> Last_;
  // The first frame is one span a row.
  std::vector<TSpan> Spans_;
  std::vector<std::uint32_t> Pixels_;
  std::vector<TFrame> Frames_;
  // How many pixels have each colour: the whole first frame, and the
  // changed pixels of the others.
  std::unordered_map<std::uint32_t, std::uint64_t> Counts_;
};

}  // namespace window
