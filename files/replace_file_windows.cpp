#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "files/replace_file.h"
#include "files/windows_text.h"

// The Windows side of ReplaceFile: the name's bytes are UTF-8, as the
// program hands every text on; the file is written beside its target under
// a temporary name and put in its place only when complete.
namespace files {

namespace {

[[noreturn]] void Fail(DWORD code) { throw TFileError(SystemReason(code)); }

std::wstring ToWide(const std::string& utf8) {
  if (utf8.empty()) {
    Fail(ERROR_PATH_NOT_FOUND);
  }
  std::optional<std::wstring> wide = WideFromUtf8(utf8);
  if (!wide) {
    throw TFileError("the name is not valid UTF-8");
  }
  return std::move(*wide);
}

// The directory part of a path, with its separator: "a\\b.png" -> "a\\".
std::wstring DirectoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// A new, empty file beside the target that no one else has opened.
HANDLE CreateTemporary(const std::wstring& directory, std::wstring& name) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  unsigned long long seed = static_cast<unsigned long long>(counter.QuadPart) ^
                            (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    wchar_t suffix[17];
    for (int i = 0; i < 16; ++i) {
      suffix[i] = L"0123456789abcdef"[(seed >> (4 * i)) & 0xF];
    }
    suffix[16] = L'\0';
    name = directory + L".rootfinder-" + suffix + L".tmp";
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) {
      Fail(GetLastError());
    }
  }
  Fail(ERROR_FILE_EXISTS);
}

void WriteAll(HANDLE file, std::string_view contents) {
  while (!contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1U << 30));
    DWORD written = 0;
    if (!WriteFile(file, contents.data(), chunk, &written, nullptr)) {
      Fail(GetLastError());
    }
    contents.remove_prefix(written);
  }
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view contents) {
  const std::wstring target = ToWide(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
    Fail(GetLastError());
  }
  // What the system itself says when a directory or a read-only file is
  // opened for writing.
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    Fail(ERROR_ACCESS_DENIED);
  }
  std::wstring temporary;
  const HANDLE file = CreateTemporary(DirectoryOf(target), temporary);
  try {
    WriteAll(file, contents);
    if (!FlushFileBuffers(file)) {
      Fail(GetLastError());
    }
  } catch (...) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    throw;
  }
  const bool closed = CloseHandle(file) != 0;
  const DWORD closeError = GetLastError();
  // An existing file's attributes and security go over to the new one.
  const bool placed =
      closed && ((exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
                 MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  if (!placed) {
    const DWORD error = closed ? GetLastError() : closeError;
    DeleteFileW(temporary.c_str());
    Fail(error);
  }
}

}  // namespace files
