/*
 * Picks the form's font family by trying preferences in turn on facts about each family, which are
 * gathered from the font database on Windows only; elsewhere the name is fixed. The choice works
 * on plain facts, so it can be made without a font database.
 */
#include "window/form_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <array>

namespace window {

QString ChooseFormFamily(const std::vector<TFamilyFacts>& families) {
  const auto usable = [](const TFamilyFacts& family) {
    return family.LatinAndCyrillic && !family.FixedPitch;
  };
  static const std::array<QString, 4> windowsFaces = {
      QStringLiteral("Tahoma"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Segoe UI"),
      QStringLiteral("Arial")};
  // The outer loop runs over the preferences, so with Arial listed before Tahoma the answer is
  // still Tahoma.
  for (const QString& face : windowsFaces) {
    const auto found = std::find_if(families.begin(), families.end(), [&](const TFamilyFacts& f) {
      return f.Name.compare(face, Qt::CaseInsensitive) == 0 && usable(f);
    });
    if (found != families.end()) {
      return found->Name;
    }
  }
  const auto sans = std::find_if(families.begin(), families.end(), [&](const TFamilyFacts& f) {
    // Case matters here: DejaVu Sans passes, while DejaVu Sans Mono does not, even if its pitch is
    // given as proportional.
    return usable(f) && f.Name.contains(QStringLiteral("Sans")) &&
           !f.Name.contains(QStringLiteral("Mono"));
  });
  if (sans != families.end()) {
    return sans->Name;
  }
  const auto any = std::find_if(families.begin(), families.end(), usable);
  // An empty list ends here too and gives Tahoma.
  return any != families.end() ? any->Name : windowsFaces.front();
}

QString FormFontFamily() {
#ifdef _WIN32
  std::vector<TFamilyFacts> families;
  for (const QString& name : QFontDatabase::families()) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
    families.push_back(
        {name, systems.contains(QFontDatabase::Latin) && systems.contains(QFontDatabase::Cyrillic),
         QFontDatabase::isFixedPitch(name)});
  }
  return ChooseFormFamily(families);
#else
  return QStringLiteral("MS Sans Serif");
#endif
}

}  // namespace window
