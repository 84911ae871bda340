#pragma once

#include <optional>
#include <string>

// Texts between Windows' UTF-16 and the UTF-8 the program works in: names
// of files, arguments, and the system's error sentences.
namespace files {

std::string Utf8FromWide(const std::wstring& text);
// Nothing for bytes that are not UTF-8.
std::optional<std::wstring> WideFromUtf8(const std::string& text);

// The system's sentence for an error code, in the user's language, without
// its full stop and line end.
std::string SystemReason(unsigned long code);

}  // namespace files
