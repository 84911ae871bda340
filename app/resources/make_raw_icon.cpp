// Converts the application icon to the form the program loads it in: a
// header of two 32-bit words (width, height) and then the pixels as
// premultiplied ARGB32 words, both in the byte order of the machine that
// builds. Loading that needs no image reader, so neither the image-format
// plugins nor the MIME database are touched at start-up.
// Usage: make_raw_icon INPUT.png OUTPUT

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: make_raw_icon INPUT.png OUTPUT\n", stderr);
    return 2;
  }
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "make_raw_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "make_raw_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height())};
  out.write(reinterpret_cast<const char*>(size), sizeof size);
  for (int y = 0; y < image.height(); ++y) {
    out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  }
  return out.flush() && out.error() == QFileDevice::NoError ? 0 : 1;
}
