/*
 * Converts between UTF-16 and UTF-8 with two system calls each way, one to measure and one to fill
 * the string; SystemReason builds its UTF-8 sentence on this.
 */
#include "files/windows_text.h"

#include <windows.h>

namespace files {

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  // With flags 0 an unpaired surrogate becomes U+FFFD rather than an error.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::optional<std::wstring> WideFromUtf8(const std::string& text) {
  // The converter returns 0 for a zero length, which would read below as invalid UTF-8.
  if (text.empty()) {
    return std::wstring();
  }
  const int length = static_cast<int>(text.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) {
    return std::nullopt;
  }
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size);
  return wide;
}

std::string SystemReason(unsigned long code) {
  wchar_t* message = nullptr;
  // The system allocates the buffer, hence LocalFree below; inserts such as %1 stay as text, since
  // no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string reason = length > 0 ? Utf8FromWide(std::wstring(message, length))
                                  : "Windows error " + std::to_string(code);
  // On failure message is still null, which LocalFree accepts.
  LocalFree(message);
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace files
