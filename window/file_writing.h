#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "files/replace_file.h"

namespace window {

// A file name the user chose, as the writer takes it: its UTF-8 bytes
// (QFile::encodeName is that outside Windows; on Windows the writer takes
// UTF-8 itself).
std::string FileNameBytes(const QString& path);

// The reason a file error gives, in the system's words, as text.
QString FileErrorText(const files::TFileError& error);

// Writes contents to the file path names, as bytes, whole or not at all
// (files::ReplaceFile); an empty text on success, else the reason, in the
// system's words.
QString WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace window
