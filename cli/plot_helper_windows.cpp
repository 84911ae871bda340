#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/checked_output.h"
#include "cli/plot_helper.h"
#include "cli/plot_helper_ending.h"
#include "files/windows_text.h"

namespace cli {

namespace {

// One argument as CommandLineToArgvW and the C run-time read it back:
// quoted when it holds a space, a tab or a quote (or is empty), with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring ProgramDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// How a process that ended with the exit code did: a crash leaves the
// exception's code, which a shell shows as its low byte (5 for an access
// violation), so it is named.
std::string Ending(DWORD code) {
  struct TException {
    DWORD Code;
    const char* Name;
  };
  static constexpr TException Exceptions[] = {
      {0xC0000005, "access violation"},
      {0xC000001D, "illegal instruction"},
      {0xC0000094, "integer division by zero"},
      {0xC00000FD, "stack overflow"},
      {0xC0000374, "heap corruption"},
      {0xC0000409, "stack buffer overrun"},
      {0x80000003, "breakpoint"},
  };
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  for (const TException& exception : Exceptions) {
    if (exception.Code == code) {
      return std::string("ended by exception ") + hex + " (" + exception.Name + ")";
    }
  }
  // NTSTATUS codes of errors, which no program exits with of its own.
  if ((code & 0xC0000000) == 0xC0000000) {
    return std::string("ended by exception ") + hex;
  }
  return "ended with status " + std::to_string(code);
}

}  // namespace

int RunPlotHelper(int argc, char* argv[], const std::string& file) {
  const std::wstring helper = ProgramDirectory() + L"rootfinder-plot.exe";
  if (GetFileAttributesW(helper.c_str()) == INVALID_FILE_ATTRIBUTES) {
    WriteStderr("rootfinder-cli: the picture helper rootfinder-plot is not installed\n");
    return 1;
  }
  std::wstring commandLine = Quoted(helper);
  for (int i = 1; i < argc; ++i) {
    commandLine += L' ';
    // The arguments came from UTF-16, so they are UTF-8.
    commandLine += Quoted(files::WideFromUtf8(argv[i]).value_or(std::wstring()));
  }
  // The helper writes the report and its errors to this process's own
  // stdout and stderr; its exit status is the companion's when it is one.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    WriteStderr("rootfinder-cli: cannot run " + files::Utf8FromWide(helper) + ": " +
                files::SystemReason(GetLastError()) + "\n");
    return 1;
  }
  CloseHandle(process.hThread);
  DWORD status = 0;
  const bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &status);
  const DWORD reason = ended ? 0 : GetLastError();
  CloseHandle(process.hProcess);
  if (!ended) {
    return ReportPlotHelperFailure(file, "could not be waited for: " + files::SystemReason(reason));
  }
  return IsPlotHelperStatus(status) ? static_cast<int>(status)
                                    : ReportPlotHelperFailure(file, Ending(status));
}

}  // namespace cli
