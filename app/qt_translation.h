#pragma once

class QCoreApplication;

namespace app {

// Installs on the application the Russian translation of Qt's own texts:
// the standard context menus of text fields, the file dialog, the buttons of
// message boxes. It is built into the program (the .qm of Debian's
// qt6-translations-l10n), so it is there on every system and whatever the
// user's locale; the program's own texts are Russian already. A translation
// that does not load leaves Qt's texts in English and says so on stderr.
void InstallQtTranslation(QCoreApplication& application);

}  // namespace app
