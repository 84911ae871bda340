#include "cli/console_windows.h"

#include <windows.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "cli/checked_output.h"

namespace cli {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The companion's texts are UTF-8 in whole characters: each piece written
// is a whole text or line. A byte that is not UTF-8 shows as U+FFFD.
std::wstring Utf16(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Writes text to the console, in as many calls as the console takes; 0, or
// EIO when the console refuses it.
int WriteToConsole(HANDLE console, std::string_view text) {
  const std::wstring wide = Utf16(text);
  const wchar_t* rest = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(left < 16384 ? left : 16384);
    if (WriteConsoleW(console, rest, chunk, &written, nullptr) == 0 || written == 0) {
      return EIO;
    }
    rest += written;
    left -= written;
  }
  return 0;
}

}  // namespace

void WriteToConsolesInUtf16() {
  if (HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(out)) {
    SetStdoutWriter([out](std::string_view text) { return WriteToConsole(out, text); });
  }
  if (HANDLE err = GetStdHandle(STD_ERROR_HANDLE); IsConsole(err)) {
    SetStderrWriter([err](std::string_view text) { return WriteToConsole(err, text); });
  }
}

}  // namespace cli
