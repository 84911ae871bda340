#pragma once

#include <QSettings>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "equation/history.h"

namespace window {

// Opens the settings the program keeps its history in.
using TSettingsOpener = std::function<std::unique_ptr<QSettings>()>;

// The settings of the program for this user: an INI file of the user's
// (~/.config/rootfinder/rootfinder.ini, %APPDATA%\rootfinder\rootfinder.ini
// on Windows), where QSettings::setPath points the user's INI files.
std::unique_ptr<QSettings> OpenUserSettings();

// The entries the settings keep in the group "history", newest first: at
// most equation::THistory::KeptCount of its array, whatever size it gives,
// each one damaged (a field missing or not a text, or one FromFields
// refuses) skipped.
std::vector<equation::THistoryEntry> ReadHistory(QSettings& settings);

// Writes the entries as the group "history" in place of what it held.
void WriteHistory(QSettings& settings, std::span<const equation::THistoryEntry> entries);

// THE HISTORY AS THE SETTINGS KEEP IT
// The list of the own equation's runs, read from the settings once, at the
// first use, and written to them after each change.
class THistoryStore {
 public:
  explicit THistoryStore(TSettingsOpener open) : Open_(std::move(open)) {}

  // The list, read from the settings the first time.
  const equation::THistory& History();

  // Add and Clear change the list and write it. Each returns the message of
  // an error writing the settings: the first of a series, none for the
  // failures after it until a write succeeds again (a press does not bring
  // up the same error every time).
  std::optional<std::string> Add(equation::THistoryEntry entry);
  std::optional<std::string> Clear();

 private:
  std::optional<std::string> Write();

  TSettingsOpener Open_;
  std::optional<equation::THistory> History_;  // none before the first use
  bool Failing_ = false;                       // the last write failed
};

}  // namespace window
