// The table of the kinds of file the program saves, which the save dialog,
// the window's save and the companion's --plot all read.

#include "files/file_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using files::TFileFormat;

// Format holds no value where the lookup must fail, so one table covers both the extensions that
// are found and those that are refused.
struct TExtensionCase {
  const char* Name;
  std::string_view Extension;
  std::optional<TFileFormat> Format;
};

class KindOfExtensionTest : public testing::TestWithParam<TExtensionCase> {};

TEST_P(KindOfExtensionTest, FindsTheKindInAnyCaseAndNothingElse) {
  const auto kind = files::KindOfExtension(GetParam().Extension);
  // Comparing presence first, with an ASSERT, means that the dereference below is reached only
  // when both sides hold a value.
  ASSERT_EQ(kind.has_value(), GetParam().Format.has_value());
  if (kind) {
    EXPECT_EQ(kind->Format, *GetParam().Format);
  }
}

// The last row passes its length, 4, because a view made from the bare literal would stop at the
// NUL and only repeat the "png" row.
const TExtensionCase ExtensionCases[] = {
    {"Png", "png", TFileFormat::Png},
    {"CapitalSvg", "SVG", TFileFormat::Svg},
    {"MixedPdf", "pDf", TFileFormat::Pdf},
    {"CapitalGif", "GIF", TFileFormat::Gif},
    {"Csv", "csv", TFileFormat::Csv},
    {"Empty", "", std::nullopt},
    {"WithTheDot", ".png", std::nullopt},
    {"Longer", "pngx", std::nullopt},
    {"Shorter", "pn", std::nullopt},
    {"Other", "jpg", std::nullopt},
    {"TrailingNul", std::string_view("png\0", 4), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, KindOfExtensionTest, testing::ValuesIn(ExtensionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An absent Extension and an empty one are different answers: "plot" has none, while "plot." has
// one of no characters.
struct TNameCase {
  const char* Name;
  std::string_view FileName;
  std::optional<std::string_view> Extension;
};

class ExtensionOfTest : public testing::TestWithParam<TNameCase> {};

TEST_P(ExtensionOfTest, IsWhatFollowsTheLastDotOfTheLastPart) {
  EXPECT_EQ(files::ExtensionOf(GetParam().FileName), GetParam().Extension);
}

// A dot that opens the last part starts no extension, so "dir/.png" has none. The backslash row
// depends on the platform: on Windows it ends a folder, elsewhere it is an ordinary character of
// the name, and what follows the only dot is "b\\plot".
const TNameCase NameCases[] = {
    {"Plain", "plot.png", "png"},
    {"KeepsTheCase", "Plot.PNG", "PNG"},
    {"LastDot", "run.1.csv", "csv"},
    {"InAFolderWithADot", "a.b/plot.svg", "svg"},
    {"FolderDotOnly", "a.b/plot", std::nullopt},
    {"NoDot", "plot", std::nullopt},
    {"LeadingDotOnly", "dir/.png", std::nullopt},
    {"EndsWithTheDot", "plot.", ""},
    {"Empty", "", std::nullopt},
#ifdef _WIN32
    {"BackslashFolder", "a.b\\plot", std::nullopt},
#else
    {"BackslashIsAName", "a.b\\plot", "b\\plot"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Rows, ExtensionOfTest, testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Inserting into the set fails on a repeated extension, which would make the lookup by extension
// ambiguous. Each filter must also lead back to the kind it came from.
TEST(FileKinds, EachFilterOffersItsOwnExtensionAndFindsItsKind) {
  std::set<std::string_view> extensions;
  for (const files::TFileKind& kind : files::FileKinds) {
    EXPECT_TRUE(extensions.insert(kind.Extension).second) << kind.Extension;
    const std::string pattern = "(*." + std::string(kind.Extension) + ")";
    EXPECT_TRUE(kind.Filter.ends_with(pattern)) << kind.Filter;
    const auto byFilter = files::KindOfFilter(kind.Filter);
    ASSERT_TRUE(byFilter.has_value()) << kind.Filter;
    EXPECT_EQ(byFilter->Format, kind.Format);
    EXPECT_EQ(files::KindOf(kind.Format).Extension, kind.Extension);
    // Only the table of the run is not a picture.
    EXPECT_EQ(kind.Picture, kind.Format != TFileFormat::Csv) << kind.Extension;
  }
  EXPECT_EQ(files::FileKinds.front().Format, TFileFormat::Png) << "the dialog's default";
}

// A lookup that trimmed spaces, ignored case or accepted a part of the filter would find a kind
// for one of these texts.
TEST(FileKinds, AFilterMustMatchWhole) {
  for (std::string_view text : {"", "Рисунок PNG", "рисунок png (*.png)", "Рисунок PNG (*.png) "}) {
    EXPECT_FALSE(files::KindOfFilter(text).has_value()) << text;
  }
}

}  // namespace
