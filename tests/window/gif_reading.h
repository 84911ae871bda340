#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

// An animated GIF read back by giflib's own decoder (DGifSlurp), each frame
// as a viewer shows it: drawn over the frame before, its transparent pixels
// letting that show through.
struct TReadGif {
  std::string Fault;  // empty when the file was read
  QSize Screen;
  bool LoopsForever = false;
  int Colours = 0;
  std::vector<QImage> Frames;
  std::vector<int> Delays;   // hundredths of a second
  std::vector<QRect> Rects;  // where each frame's image lies on the screen
};

// How far two pictures of the same size are apart: the largest difference
// of a channel at any pixel, and the share of pixels where it exceeds
// Level.
struct TImageDistance {
  int Largest = 256;
  double ShareAbove = 1;
};

inline TImageDistance Distance(const QImage& a, const QImage& b, int level) {
  if (a.size() != b.size()) {
    return {};
  }
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  TImageDistance distance{0, 0};
  std::size_t above = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int column = 0; column < x.width(); ++column) {
      const int d = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                              std::abs(qGreen(p[column]) - qGreen(q[column])),
                              std::abs(qBlue(p[column]) - qBlue(q[column]))});
      distance.Largest = std::max(distance.Largest, d);
      above += d > level ? 1 : 0;
    }
  }
  distance.ShareAbove = static_cast<double>(above) / (x.width() * x.height());
  return distance;
}

inline TReadGif ReadGif(const QString& path) {
  TReadGif read;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
  if (gif == nullptr) {
    read.Fault = "cannot open: " + std::string(GifErrorString(error));
    return read;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    read.Fault = "cannot decode: " + std::string(GifErrorString(gif->Error));
    DGifCloseFile(gif, &error);
    return read;
  }
  read.Screen = QSize(gif->SWidth, gif->SHeight);
  read.Colours = gif->SColorMap != nullptr ? gif->SColorMap->ColorCount : 0;
  QImage canvas(read.Screen, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
        read.LoopsForever = true;
      }
    }
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    read.Delays.push_back(control.DelayTime);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& desc = image.ImageDesc;
    read.Rects.emplace_back(desc.Left, desc.Top, desc.Width, desc.Height);
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        if (index == control.TransparentColor || index >= map->ColorCount) {
          continue;
        }
        const GifColorType colour = map->Colors[index];
        canvas.setPixel(desc.Left + x, desc.Top + y, qRgb(colour.Red, colour.Green, colour.Blue));
      }
    }
    read.Frames.push_back(canvas.copy());
  }
  DGifCloseFile(gif, &error);
  return read;
}
