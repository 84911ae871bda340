#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace window {

// Writes contents to the file path names, as bytes, whole or not at all
// (files::ReplaceFile); an empty text on success, else the reason, in the
// system's words.
QString WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace window
