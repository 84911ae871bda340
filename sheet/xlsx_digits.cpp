#include "sheet/xlsx_digits.h"

#if defined(__ELF__)
// Built with its shortest-digits formatter, the library has this function;
// built with "%.16G", it has none, and the weak reference stays null.
extern "C" int lxw_sprintf_dbl(char* data, double number) __attribute__((weak));
#endif

namespace sheet {

TXlsxDigits LibraryDigits() {
#if defined(__ELF__)
  return &lxw_sprintf_dbl != nullptr ? TXlsxDigits::Every : TXlsxDigits::Sixteen;
#elif ROOTFINDER_XLSX_EVERY_DIGIT
  return TXlsxDigits::Every;
#else
  return TXlsxDigits::Sixteen;
#endif
}

std::string_view XlsxDigitsNote(TXlsxDigits digits) {
  switch (digits) {
    case TXlsxDigits::Every:
      return "Числа — значения double, вычисленные программой: в ячейках записаны все их цифры, "
             "при чтении получается то же число. Показано 8 значащих цифр.";
    case TXlsxDigits::Sixteen:
      return "Числа — значения double, вычисленные программой: в ячейках записано 16 значащих "
             "цифр, при чтении число отличается от вычисленного не более чем на половину "
             "единицы 16-й цифры (до 4 единиц последнего разряда double; все цифры — в таблице "
             ".csv). Показано 8 значащих цифр.";
  }
  return {};
}

}  // namespace sheet
