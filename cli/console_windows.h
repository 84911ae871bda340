#pragma once

namespace cli {

// Sends the text of stdout and of stderr, where each is a console, to the
// console with its wide-character API, so that the console shows every
// character whatever its code page (866, 1251 or 65001). Where one is a
// file or a pipe its text stays the UTF-8 bytes it is.
void WriteToConsolesInUtf16();

}  // namespace cli
