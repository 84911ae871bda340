#pragma once

#include <string>
#include <string_view>

namespace rootfinder {

// VISIBLE TEXT
// What the user typed comes back in messages: an error that quotes a field
// or a formula, a plot's title. A character that shows nothing, or that
// turns the direction of the text around it, would garble such a message
// (U+202E shows the rest of it reversed) or hide what is wrong (U+200B in
// "co​s"); those are shown by their code instead.

// Whether the code point is one that a message shows as "U+XXXX": a control
// (Unicode category Cc: U+0000-U+001F, U+007F-U+009F), a format character
// (Cf, Unicode 15.0: U+00AD, U+200B, U+FEFF, the bidirectional controls
// U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069 and the rest), or a
// line or paragraph separator (Zl U+2028, Zp U+2029).
[[nodiscard]] bool IsHiddenCharacter(char32_t codePoint);

// The UTF-8 text with each hidden character replaced by "U+" and at least
// four upper-case hexadecimal digits ("U+202E", "U+E0041"), and each byte
// that is not part of a valid UTF-8 sequence by "\x" and two such digits
// ("\xFF"), so that the byte itself is named, not a stand-in for it. Every
// other character stays as it is. The result is valid UTF-8 without a
// hidden character, and a text that is already so comes back unchanged.
[[nodiscard]] std::string VisibleText(std::string_view text);

}  // namespace rootfinder
