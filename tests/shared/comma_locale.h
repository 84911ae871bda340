#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

// Sets the C library's locale (all categories) to one whose decimal point
// is a comma, and gives it back as "C" when it ends. On Linux that is
// ru_RU.UTF-8, built with localedef (package locales) into a folder of the
// system's temporary one when the system has none installed; on Windows
// the C run time has its own. Set() is false when no such locale can be had.
class TCommaLocale {
 public:
  TCommaLocale() = default;
  ~TCommaLocale() { std::setlocale(LC_ALL, "C"); }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;

  bool Set() {
#ifdef _WIN32
    for (const char* name : {"German_Germany.1252", "de-DE", "Russian_Russia.1251", "ru-RU"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) return true;
    }
    return false;
#else
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr) return true;
    const auto dir = std::filesystem::temp_directory_path() / "rootfinder-test-locales";
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (dir / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
#endif
  }
};
