#pragma once

#include <cstddef>
#include <string_view>

namespace rootfinder {

// The length of the UTF-8 sequence of one code point at the start of bytes,
// with the code point; 0 when the bytes there are not UTF-8 (a stray
// continuation byte, a truncated, overlong or surrogate sequence, or a value
// past U+10FFFF) or there are none.
std::size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint);

// How many code points bytes that are UTF-8 hold: the bytes that begin one
// (every byte but a continuation byte).
std::size_t CodePointCount(std::string_view bytes);

}  // namespace rootfinder
