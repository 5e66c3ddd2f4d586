#pragma once

// Text helpers for PDF literal strings.

#include <string>
#include <string_view>

namespace pdf {

// `text` with every occurrence of `toReplace` replaced by `newText`, left to
// right; inserted text is never searched again. Case-sensitive.
std::string ReplaceText(std::string_view text, std::string_view toReplace,
                        std::string_view newText);

// Escapes a literal string's text: backslash doubled, then "(" to "\(" and
// ")" to "\)". Same result as the three ReplaceText calls, in one pass.
void appendEscaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

} // namespace pdf
