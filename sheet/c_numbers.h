#pragma once

#include <string>

namespace sheet {

// While it lives, this thread formats numbers as the C locale does. The xlsx
// library writes doubles with printf, whose decimal point is the C locale's
// LC_NUMERIC: a program that set the user's locale (Qt does, on Unix) would
// otherwise write "5,2" into the file, which no spreadsheet reads.
class TCNumbers {
 public:
  TCNumbers();
  ~TCNumbers();
  TCNumbers(const TCNumbers&) = delete;
  TCNumbers& operator=(const TCNumbers&) = delete;

 private:
#ifdef _WIN32
  int PreviousThreadSetting_ = 0;
  std::string PreviousNumeric_;
#else
  void* CLocale_ = nullptr;  // locale_t
  void* Previous_ = nullptr;
#endif
};

}  // namespace sheet
