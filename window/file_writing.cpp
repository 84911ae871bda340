/*
 * Passes a path and contents to the file writer and turns the writer's exception into text, so a
 * files::TFileError reaches the caller of WriteWholeFile as a message and not as an exception.
 */
#include "window/file_writing.h"

#include <QFile>

#include "files/replace_file.h"

namespace window {

std::string FileNameBytes(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

QString FileErrorText(const files::TFileError& error) {
#ifdef _WIN32
  return QString::fromUtf8(error.what());
#else
  return QString::fromLocal8Bit(error.what());
#endif
}

QString WriteWholeFile(const std::string& path, std::string_view contents) {
  try {
    files::ReplaceFile(path, contents);
  } catch (const files::TFileError& error) {
    return FileErrorText(error);
  }
  return {};
}

}  // namespace window
