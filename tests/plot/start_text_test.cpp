#include "plot/start_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "rootfinder/number_text.h"

namespace {

const rootfinder::TDecimalSeparator Point;
const rootfinder::TDecimalSeparator Comma(U',');

TEST(DraggedStart, KeepsTheDigitsThatTellOnePixelFromTheNext) {
  struct TCase {
    double ViewWidth;
    double Pixels;
    double X;
    const char* Text;
  };
  const TCase cases[] = {
      // A pixel of 0.01: two decimals.
      {4, 400, 3.2517345098, "3.25"},
      {4, 400, 3.2551, "3.26"},
      // Trailing zeros go; a whole number loses its point.
      {4, 400, 3.2001, "3.2"},
      {4, 400, 2.999, "3"},
      // A pixel of 0.025: the largest power of ten not above it is 0.01.
      {10, 400, 5.51234, "5.51"},
      // Rounding carries into a new digit in front.
      {4, 400, 9.996, "10"},
      {4, 400, -9.996, "-10"},
      // A pixel of 2.5: whole numbers, rounded to units.
      {1000, 400, 123.456, "123"},
      // A pixel of 250: hundreds, the digits below written as zeros.
      {100000, 400, 12345.6, "12300"},
      // A value below half the last digit's place rounds to 0, one above it
      // to that place; -0 is "0".
      {100000, 400, 30, "0"},
      {100000, 400, 70, "100"},
      {100000, 400, -70, "-100"},
      {4, 400, -0.001, "0"},
      {4, 400, 0.0, "0"},
      // Small values in fixed notation down to 0.0001.
      {0.004, 400, 0.00012345, "0.00012"},
      {0.0004, 400, 0.000012345, "1.2E-5"},
      // Large values in E notation with a bare exponent.
      {4e20, 400, 1.234567e20, "1.23E20"},
      {4e15, 400, 2.5e15, "2.5E15"},
      {4e14, 400, 2.5e14, "250000000000000"},
      // A pixel far below the value's last bit: a double's 17 digits, no
      // more.
      {1e-300, 400, 1.0 / 3, "0.33333333333333331"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(plot::FormatDraggedStart(c.X, plot::PixelWidth(c.ViewWidth, c.Pixels), Point), c.Text)
        << c.X << " in a view " << c.ViewWidth << " wide over " << c.Pixels << " pixels";
  }
}

TEST(DraggedStart, WritesTheSeparatorGiven) {
  struct TCase {
    double X;
    double Pixel;
    const rootfinder::TDecimalSeparator& Separator;
    const char* Text;
  };
  const rootfinder::TDecimalSeparator arabic(U'\u066B');
  const TCase cases[] = {
      {3.2517, 0.01, Comma, "3,25"},
      {1.234567e20, 1e17, Comma, "1,235E20"},
      {0.00012345, 1e-5, Comma, "0,00012"},
      {3.2517, 0.01, arabic,
       "3\xd9\xab"
       "25"},
      {123.456, 2.5, Comma, "123"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(plot::FormatDraggedStart(c.X, c.Pixel, c.Separator), c.Text) << c.X;
  }
}

TEST(DraggedStart, ReadsBackWithinHalfAPixel) {
  const double widths[] = {1e-9, 0.37, 4, 1000, 3.3e7, 2e200};
  const double pixelCounts[] = {1, 97, 400, 3840};
  const double positions[] = {0, 0.001, 0.25, 0.5, 0.731, 0.999999, 1};
  for (const double width : widths) {
    for (const double pixels : pixelCounts) {
      const double pixel = plot::PixelWidth(width, pixels);
      // Views about 0, and views far from it, on either side.
      for (const double lower : {-width / 2, 7 * width, -123.456 * width}) {
        for (const double at : positions) {
          const double x = lower + at * width;
          for (const auto* separator : {&Point, &Comma}) {
            const std::string text = plot::FormatDraggedStart(x, pixel, *separator);
            const double read = rootfinder::ParseNumberText(text, *separator);
            EXPECT_LE(std::fabs(read - x), pixel / 2 + std::fabs(x) * 1e-15)
                << x << " -> " << text << " with a pixel of " << pixel;
          }
        }
      }
    }
  }
}

TEST(DraggedStart, AnOddPixelWidthKeepsEveryDigit) {
  const double x = 5.123456789012345;
  for (const double pixel : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
    const std::string text = plot::FormatDraggedStart(x, pixel, Point);
    EXPECT_EQ(rootfinder::ParseNumberText(text, Point), x) << pixel << " -> " << text;
  }
}

TEST(DraggedStart, PixelWidthIsAtMostTheViewForAnyCountOfPixels) {
  EXPECT_EQ(plot::PixelWidth(4, 400), 0.01);
  EXPECT_EQ(plot::PixelWidth(4, 0), 4);
  EXPECT_EQ(plot::PixelWidth(4, -3), 4);
}

}  // namespace
