#include <windows.h>

#include <string>

#include "cli/checked_output.h"
#include "cli/plot_helper.h"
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

}  // namespace

int RunPlotHelper(int argc, char* argv[]) {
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
  // stdout and stderr; its exit status is the companion's.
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
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

}  // namespace cli
