/*
 * Replaces and escapes text by copying it from left to right into a growing string.
 */
#include "PdfStrings.h"

namespace pdf {

std::string ReplaceText(std::string_view text, std::string_view toReplace,
                        std::string_view newText) {
    // An empty search text would match at every position without moving `from` forward, and the
    // loop would never end.
    if (toReplace.empty())
        return std::string(text);
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(toReplace); at != std::string_view::npos;
         at = text.find(toReplace, from)) {
        out.append(text.substr(from, at - from));
        out.append(newText);
        from = at + toReplace.size();
    }
    out.append(text.substr(from));
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    // The 8 spare bytes leave room for a few escapes without another allocation.
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

} // namespace pdf
