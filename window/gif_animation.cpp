/*
 * Stores each frame as spans of pixels that differ from the frame before, and turns them into a
 * GIF on request. AddFrame compares a frame with Last_, appends to the shared Spans_ and Pixels_
 * and counts colours in Counts_. Encode makes the colour table from those counts, then takes the
 * frames in order: FrameImage maps spans to table entries over a running canvas, and TGifWriter
 * hands the rectangles to giflib. The writer needs Start first, then the frames, then Finish.
 */
#include "window/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

// Collecting the frames of an animated GIF and encoding them with giflib.

namespace window {

namespace {

constexpr std::uint32_t RgbMask = 0xffffffU;
// The table's entry that stands for "as the frame before".
constexpr int TransparentIndex = TGifAnimation::MaxExactColours;
// How many pixels, at most, the median cut is given: each colour as many
// times as its share of the pixels asks, and at least once.
constexpr double QuantizedSample = 1 << 20;

GifColorType ColourOf(std::uint32_t rgb) {
  return {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
          static_cast<GifByteType>(rgb)};
}

// The colour table and each colour's entry in it.
struct TColourTable {
  std::vector<GifColorType> Colours;
  std::unordered_map<std::uint32_t, GifByteType> Index;
};

TColourTable ExactTable(const std::unordered_map<std::uint32_t, std::uint64_t>& counts) {
  std::vector<std::uint32_t> colours;
  colours.reserve(counts.size());
  for (const auto& [colour, count] : counts) {
    colours.push_back(colour);
  }
  // The map's order is unspecified; sorting makes the table depend on the set of colours alone.
  std::sort(colours.begin(), colours.end());
  TColourTable table;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    table.Colours.push_back(ColourOf(colours[i]));
    // With at most 255 colours the last index is 254, so the cast loses nothing and entry 255
    // stays free for transparency.
    table.Index.emplace(colours[i], static_cast<GifByteType>(i));
  }
  return table;
}

// giflib's median cut over the colours weighted by their pixels; each entry
// then the weighted mean of the colours it stands for (giflib's own means
// are of colours cut to 5 bits a channel, which would draw white as 248).
bool QuantizedTable(const std::unordered_map<std::uint32_t, std::uint64_t>& counts,
                    TColourTable* table, QString* reason) {
  std::uint64_t total = 0;
  for (const auto& [colour, count] : counts) {
    total += count;
  }
  std::vector<GifByteType> red, green, blue;
  std::vector<std::pair<std::uint32_t, std::size_t>> firsts;
  for (const auto& [colour, count] : counts) {
    // Of 10,000,000 pixels, a colour with half of them gets 524288 copies; one with a single pixel
    // rounds to 0 and is raised to 1, so that it still gets an entry in Index.
    const auto times = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::llround(QuantizedSample * count / total)));
    firsts.emplace_back(colour, red.size());
    const GifColorType rgb = ColourOf(colour);
    red.insert(red.end(), times, rgb.Red);
    green.insert(green.end(), times, rgb.Green);
    blue.insert(blue.end(), times, rgb.Blue);
  }
  std::vector<GifByteType> output(red.size());
  std::array<GifColorType, 256> map{};
  int size = TGifAnimation::MaxExactColours;
  // The sample goes in as one row of pixels; size goes in as the most colours wanted and comes
  // back as the number made.
  if (GifQuantizeBuffer(static_cast<unsigned>(red.size()), 1, &size, red.data(), green.data(),
                        blue.data(), output.data(), map.data()) != GIF_OK) {
    *reason = QStringLiteral("не удалось свести цвета анимации к %1").arg(size);
    return false;
  }
  std::vector<std::array<double, 4>> sums(static_cast<std::size_t>(size));
  for (const auto& [colour, first] : firsts) {
    // Copies of one colour all fall to the same entry, so the first copy speaks for the rest.
    const GifByteType index = output[first];
    table->Index.emplace(colour, index);
    const auto weight = static_cast<double>(counts.at(colour));
    const GifColorType rgb = ColourOf(colour);
    sums[index][0] += weight * rgb.Red;
    sums[index][1] += weight * rgb.Green;
    sums[index][2] += weight * rgb.Blue;
    sums[index][3] += weight;
  }
  table->Colours.assign(map.begin(), map.begin() + size);
  for (std::size_t i = 0; i < sums.size(); ++i) {
    // An entry that no colour fell to keeps giflib's own colour; its mean would be a division by
    // zero.
    if (sums[i][3] > 0) {
      const auto mean = [&](int channel) {
        return static_cast<GifByteType>(std::lround(sums[i][channel] / sums[i][3]));
      };
      table->Colours[i] = {mean(0), mean(1), mean(2)};
    }
  }
  return true;
}

// giflib's output callback: UserData is the byte array given to EGifOpen, and returning the full
// length tells giflib that all was written.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// The writer of one file: each call true or false with the reason kept.
class TGifWriter {
 public:
  explicit TGifWriter(QByteArray* bytes) : Gif_(EGifOpen(bytes, AppendBytes, &Error_)) {}
  ~TGifWriter() {
    if (Gif_ != nullptr) {
      EGifCloseFile(Gif_, &Error_);
    }
  }
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  bool Start(QSize size, const std::vector<GifColorType>& colours) {
    if (Gif_ == nullptr) {
      return false;
    }
    // Must come before the screen descriptor, as the file's header goes out with it; the
    // extensions used below belong to GIF89a.
    EGifSetGifVersion(Gif_, true);
    std::array<GifColorType, 256> entries{};
    std::copy(colours.begin(), colours.end(), entries.begin());
    // giflib makes a map only of a power of two entries, hence 256 with the unused ones left
    // black. It copies the map into the file, so this one can be freed on return.
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(256, entries.data()), GifFreeMapObject);
    return map != nullptr &&
           Check(EGifPutScreenDesc(Gif_, size.width(), size.height(), 8, 0, map.get())) && Loop();
  }

  // One frame: the rectangle at (left, top) of width, its rows of indexes.
  bool Frame(int left, int top, int width, const std::vector<GifByteType>& rows, std::int32_t delay,
             bool transparent) {
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay,
                                       transparent ? TransparentIndex : NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const int height = static_cast<int>(rows.size()) / width;
    if (!Check(EGifPutExtension(Gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension.data())) ||
        !Check(EGifPutImageDesc(Gif_, left, top, width, height, false, nullptr))) {
      return false;
    }
    for (int y = 0; y < height; ++y) {
      // giflib takes the row as writable, and does not write to it.
      auto* row = const_cast<GifByteType*>(rows.data() + static_cast<std::size_t>(y) * width);
      if (!Check(EGifPutLine(Gif_, row, width))) {
        return false;
      }
    }
    return true;
  }

  bool Finish() {
    // EGifCloseFile frees the file, so Gif_ is cleared first: the destructor then does not close
    // it again, and Check does not read the freed Error. The call itself puts its code into
    // Error_.
    GifFileType* gif = Gif_;
    Gif_ = nullptr;
    return Check(EGifCloseFile(gif, &Error_));
  }

  [[nodiscard]] QString Reason() const {
    const char* text = GifErrorString(Error_);
    return QStringLiteral("GIF не удалось закодировать: %1")
        .arg(text != nullptr ? QString::fromLatin1(text) : QString::number(Error_));
  }

 private:
  // Played over and over: the NETSCAPE2.0 extension with 0 repeats.
  bool Loop() {
    static constexpr std::array<GifByteType, 3> Forever = {1, 0, 0};
    return Check(EGifPutExtensionLeader(Gif_, APPLICATION_EXT_FUNC_CODE)) &&
           Check(EGifPutExtensionBlock(Gif_, 11, "NETSCAPE2.0")) &&
           Check(EGifPutExtensionBlock(Gif_, 3, Forever.data())) &&
           Check(EGifPutExtensionTrailer(Gif_));
  }

  bool Check(int status) {
    if (status != GIF_OK && Gif_ != nullptr) {
      Error_ = Gif_->Error;
    }
    return status == GIF_OK;
  }

  // Declared before Gif_, whose initialiser lets EGifOpen write the error code here; in the other
  // order this zero would overwrite it.
  int Error_ = 0;
  GifFileType* Gif_ = nullptr;
};

}  // namespace

TGifAnimation::TGifAnimation(QSize size)
    : Size_(size), Last_(static_cast<std::size_t>(std::max(0, size.width() * size.height()))) {}

bool TGifAnimation::AddFrame(const QImage& frame, std::int32_t delay) {
  if (frame.size() != Size_) {
    return false;
  }
  const QImage image = frame.convertToFormat(QImage::Format_RGB32);
  // Last_ starts as zeros, so without this flag the black pixels of the first frame would pass for
  // unchanged.
  const bool first = Frames_.empty();
  // FirstSpan is taken before any span is added; a frame that changes nothing shares it with the
  // next frame and so has no spans.
  Frames_.push_back({Spans_.size(), delay});
  const int width = Size_.width();
  for (int y = 0; y < Size_.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint32_t* last = Last_.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      if (!first && (row[x] & RgbMask) == last[x]) {
        ++x;
        continue;
      }
      // If last holds A A A A and the row is A B B A, one span results with X = 1 and Length = 2,
      // and its two colours go to Pixels_.
      TSpan span{y, x, Pixels_.size(), 0};
      for (; x < width && (first || (row[x] & RgbMask) != last[x]); ++x) {
        last[x] = row[x] & RgbMask;
        Pixels_.push_back(last[x]);
        ++Counts_[last[x]];
      }
      span.Length = x - span.X;
      Spans_.push_back(span);
    }
  }
  return true;
}

TGifAnimation::TFrameImage TGifAnimation::FrameImage(
    std::size_t f, const std::unordered_map<std::uint32_t, std::uint8_t>& index,
    std::vector<std::uint8_t>& canvas) const {
  const std::size_t end = f + 1 < Frames_.size() ? Frames_[f + 1].FirstSpan : Spans_.size();
  const auto changes = [&](const auto& change) {
    for (std::size_t s = Frames_[f].FirstSpan; s < end; ++s) {
      const TSpan& span = Spans_[s];
      for (int i = 0; i < span.Length; ++i) {
        const std::size_t at = static_cast<std::size_t>(span.Y) * Size_.width() + span.X + i;
        const GifByteType entry = index.at(Pixels_[span.Offset + i]);
        // Two different colours may share an entry after the median cut; such a pixel would look
        // the same and is left out.
        if (entry != canvas[at]) {
          change(span.X + i, span.Y, at, entry);
        }
      }
    }
  };
  int left = Size_.width(), top = Size_.height(), right = -1, bottom = -1;
  // This pass only measures: were canvas updated already, the second pass would find no changes.
  changes([&](int x, int y, std::size_t /*at*/, GifByteType /*entry*/) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  });
  if (right < 0) {
    return {0, 0, 1, {TransparentIndex}};
  }
  TFrameImage image{left, top, right - left + 1, {}};
  // Changes at (3, 2) and (5, 4) give Left 3, Top 2, Width 3 and nine entries; the second change
  // lands at (4 - 2) * 3 + (5 - 3) = 8.
  image.Rows.assign(static_cast<std::size_t>(image.Width) * (bottom - top + 1), TransparentIndex);
  changes([&](int x, int y, std::size_t at, GifByteType entry) {
    canvas[at] = entry;
    image.Rows[static_cast<std::size_t>(y - top) * image.Width + (x - left)] = entry;
  });
  return image;
}

QByteArray TGifAnimation::Encode(QString* reason) const {
  if (Frames_.empty()) {
    *reason = QStringLiteral("в анимации нет кадров");
    return {};
  }
  TColourTable table;
  if (Exact()) {
    table = ExactTable(Counts_);
  } else if (!QuantizedTable(Counts_, &table, reason)) {
    return {};
  }
  // Declared before writer so that it outlives it: on an early return the writer's destructor
  // closes the file and may still append here.
  QByteArray bytes;
  TGifWriter writer(&bytes);
  if (!writer.Start(Size_, table.Colours)) {
    *reason = writer.Reason();
    return {};
  }
  // The picture as the frames so far leave it, by the table's entries.
  std::vector<GifByteType> canvas(Last_.size(), TransparentIndex);
  // The order matters, since each image is made against the canvas the earlier ones left. The
  // canvas starts with an entry that no colour has, so the first image covers the whole picture
  // and needs no transparency.
  for (std::size_t f = 0; f < Frames_.size(); ++f) {
    const TFrameImage image = FrameImage(f, table.Index, canvas);
    if (!writer.Frame(image.Left, image.Top, image.Width, image.Rows, Frames_[f].Delay, f > 0)) {
      *reason = writer.Reason();
      return {};
    }
  }
  if (!writer.Finish()) {
    *reason = writer.Reason();
    return {};
  }
  return bytes;
}

}  // namespace window
