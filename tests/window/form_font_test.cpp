// The family the main form is drawn in on Windows, chosen from what the font
// database lists: Windows' own faces first, and never one that the database
// names without any writing system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/form_font.h"

namespace {

struct FamilyRow {
  std::string Name;
  std::vector<window::TFamilyFacts> Families;
  QString Expected;
};

class ChooseFormFamilyTest : public testing::TestWithParam<FamilyRow> {};

TEST_P(ChooseFormFamilyTest, TakesAFaceThatIsThereWithBothScripts) {
  EXPECT_EQ(window::ChooseFormFamily(GetParam().Families).toStdString(),
            GetParam().Expected.toStdString());
}

const window::TFamilyFacts DejaVuSans{"DejaVu Sans", true, false};
const window::TFamilyFacts DejaVuSansMono{"DejaVu Sans Mono", true, true};
const window::TFamilyFacts DejaVuSerif{"DejaVu Serif", true, false};
// Wine's own MS Sans Serif has no Cyrillic.
const window::TFamilyFacts MsSansSerif{"MS Sans Serif", false, false};
// Qt lists the system's message font by name even where no such font is
// installed: then with no writing system.
const window::TFamilyFacts UninstalledTahoma{"Tahoma", false, false};

INSTANTIATE_TEST_SUITE_P(
    Rows, ChooseFormFamilyTest,
    testing::Values(
        FamilyRow{"TahomaAmongWindowsFonts",
                  {DejaVuSans, MsSansSerif, {"Tahoma", true, false}, {"Arial", true, false}},
                  "Tahoma"},
        FamilyRow{"MicrosoftSansSerifWithoutTahoma",
                  {MsSansSerif, {"Microsoft Sans Serif", true, false}, {"Arial", true, false}},
                  "Microsoft Sans Serif"},
        FamilyRow{"ListedTahomaWithoutWritingSystemsIsNotThere",
                  {DejaVuSansMono, DejaVuSerif, DejaVuSans, MsSansSerif, UninstalledTahoma},
                  "DejaVu Sans"},
        FamilyRow{"AProportionalFaceBeforeNone",
                  {DejaVuSansMono, MsSansSerif, DejaVuSerif},
                  "DejaVu Serif"},
        FamilyRow{"NothingWithCyrillicLeavesTahoma", {MsSansSerif, UninstalledTahoma}, "Tahoma"},
        FamilyRow{"AnEmptyDatabaseLeavesTahoma", {}, "Tahoma"}),
    [](const testing::TestParamInfo<FamilyRow>& info) { return info.param.Name; });

}  // namespace
