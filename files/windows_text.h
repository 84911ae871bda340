#pragma once

#include <string>

// Texts between Windows' UTF-16 and the UTF-8 the program works in: names
// of files, arguments, and the system's error sentences.
namespace files {

std::string Utf8FromWide(const std::wstring& text);
// Invalid UTF-8 turns into U+FFFD; see ReplaceFile for names, which refuse it.
std::wstring WideFromUtf8(const std::string& text);

// The system's sentence for an error code, in the user's language, without
// its full stop and line end.
std::string SystemReason(unsigned long code);

}  // namespace files
