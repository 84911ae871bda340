/*
 * Keeps a list of runs in memory and mirrors it in a settings array. THistoryStore reads the array
 * at first use; Add and Clear change the copy in memory and then rewrite the whole array through
 * Write. A failed write therefore leaves the change in memory, and the next write carries it
 * along.
 */
#include "window/history_store.h"

#include <QDir>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace window {

namespace {

const QString Group = QStringLiteral("history");

// The fields of the array's current entry; a field that is missing or not
// a text (an INI value with a comma reads as a list) is left out, which
// FromFields refuses.
equation::THistoryFields FieldsAt(const QSettings& settings) {
  equation::THistoryFields fields;
  for (const char* name : equation::HistoryFieldNames()) {
    const QVariant value = settings.value(QString::fromLatin1(name));
    if (value.typeId() == QMetaType::QString) {
      fields.emplace(name, value.toString().toStdString());
    }
  }
  return fields;
}

}  // namespace

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("rootfinder"), QStringLiteral("rootfinder"));
}

std::vector<equation::THistoryEntry> ReadHistory(QSettings& settings) {
  std::vector<equation::THistoryEntry> entries;
  const int size = settings.beginReadArray(Group);
  // The size comes from the settings, so it is held between 0 and KeptCount; a damaged entry uses
  // up one of those places.
  const int read = std::clamp(size, 0, static_cast<int>(equation::THistory::KeptCount));
  for (int i = 0; i < read; ++i) {
    settings.setArrayIndex(i);
    if (std::optional<equation::THistoryEntry> entry = equation::FromFields(FieldsAt(settings))) {
      entries.push_back(std::move(*entry));
    }
  }
  settings.endArray();
  return entries;
}

void WriteHistory(QSettings& settings, std::span<const equation::THistoryEntry> entries) {
  // Without this, writing 2 entries over 5 would leave the old fields of entries 3 to 5 in the
  // settings.
  settings.remove(Group);
  settings.beginWriteArray(Group, static_cast<int>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    settings.setArrayIndex(static_cast<int>(i));
    for (const auto& [name, text] : equation::ToFields(entries[i])) {
      settings.setValue(QString::fromStdString(name), QString::fromStdString(text));
    }
  }
  settings.endArray();
}

const equation::THistory& THistoryStore::History() {
  if (!History_) {
    const std::unique_ptr<QSettings> settings = Open_();
    History_.emplace(ReadHistory(*settings));
  }
  return *History_;
}

std::optional<std::string> THistoryStore::Add(equation::THistoryEntry entry) {
  // Reads the list before changing it: History_ is empty until then, and Write would replace
  // stored entries that were never read.
  History();
  History_->Add(std::move(entry));
  return Write();
}

std::optional<std::string> THistoryStore::Clear() {
  History();
  History_->Clear();
  return Write();
}

std::optional<std::string> THistoryStore::Write() {
  // Opened for each write: QSettings keeps the first error it met.
  const std::unique_ptr<QSettings> settings = Open_();
  WriteHistory(*settings, History_->Kept());
  // The status tells of this write only after sync has put the changes into the file.
  settings->sync();
  const bool failed = settings->status() == QSettings::AccessError;
  // Writes that succeed, fail, fail, succeed and fail return a message for the second and the
  // fifth only.
  const bool first = failed && !Failing_;
  Failing_ = failed;
  if (!first) {
    return std::nullopt;
  }
  return "Не удалось сохранить историю в файле настроек " +
         QDir::toNativeSeparators(settings->fileName()).toStdString();
}

}  // namespace window
