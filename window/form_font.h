#pragma once

#include <QString>
#include <vector>

namespace window {

// What the form's choice of a family needs to know of one.
struct TFamilyFacts {
  QString Name;
  bool LatinAndCyrillic = false;  // the writing systems the database lists for it
  bool FixedPitch = false;
};

// The family the main form is drawn in on Windows, of the families the
// font database lists there: the first of Windows' own sans-serif faces
// with Latin and Cyrillic that is there (Tahoma, which Windows draws its
// dialogs' "MS Sans Serif" texts in, first); else another family with both
// scripts and of proportional pitch, a "Sans" one before the rest; else
// Tahoma. A family that the database lists without writing systems (Qt
// lists the system's message font so, whether or not it is installed) is
// not taken for one that is there.
[[nodiscard]] QString ChooseFormFamily(const std::vector<TFamilyFacts>& families);

// The form's family: "MS Sans Serif", where fontconfig finds a face for the
// name; on Windows, where the name is a bitmap font (in a Wine prefix one
// without Cyrillic, drawn in whatever face has the letters), the one
// ChooseFormFamily picks from the font database.
[[nodiscard]] QString FormFontFamily();

}  // namespace window
