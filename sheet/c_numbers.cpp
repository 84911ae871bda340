/*
 * Puts the calling thread under the C locale's number rules from constructor to destructor:
 * LC_NUMERIC alone on Windows, a whole locale object elsewhere.
 */
#include "sheet/c_numbers.h"

#include <clocale>

#ifndef _WIN32
#include <locale.h>
#endif

namespace sheet {

#ifdef _WIN32

TCNumbers::TCNumbers() : PreviousThreadSetting_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
  if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr)) {
    // Copied, since a later setlocale may overwrite the string returned.
    PreviousNumeric_ = numeric;
  }
  std::setlocale(LC_NUMERIC, "C");
}

TCNumbers::~TCNumbers() {
  if (!PreviousNumeric_.empty()) {
    std::setlocale(LC_NUMERIC, PreviousNumeric_.c_str());
  }
  // Last, so that LC_NUMERIC above is restored while the thread still has its own locale.
  _configthreadlocale(PreviousThreadSetting_);
}

#else

TCNumbers::TCNumbers() {
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c != static_cast<locale_t>(nullptr)) {
    CLocale_ = c;
    Previous_ = uselocale(c);
  }
}

TCNumbers::~TCNumbers() {
  if (CLocale_ != nullptr) {
    // The thread must leave the locale before it is freed.
    uselocale(static_cast<locale_t>(Previous_));
    freelocale(static_cast<locale_t>(CLocale_));
  }
}

#endif

}  // namespace sheet
