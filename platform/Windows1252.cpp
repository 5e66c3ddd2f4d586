/*
 * Tells UTF-8 from Windows-1252 input and converts text to one or the other. `utf8Sequence` is the
 * one judge of UTF-8: `isValidUtf8` runs it over the whole input, and `decode` then picks a single
 * encoding for all the bytes, so one bad sequence makes the entire text Windows-1252. The two
 * whole-text converters differ only in how they write the characters `decode` hands them.
 */
#include "Windows1252.h"

namespace encoding {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the set equals Latin-1.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reads one UTF-8 sequence at `i`; returns its length, or 0 when it is not valid.
size_t utf8Sequence(std::string_view s, size_t i, char32_t& out) {
    // Through `unsigned char`, since a plain `char` may be signed: 0xE2 would then be negative and
    // pass for ASCII below.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t length;
    // The smallest character that needs this length, so that longer forms are refused: C0 80
    // decodes to 0, which is below 0x80.
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, out = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, out = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, out = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        out = (out << 6) | (b & 0x3F);
    }
    if (out < minimum || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF))
        return 0;
    return length;
}

// Expects a valid character; none is checked here. U+20AC takes the three-byte branch: E0|02,
// 80|02, 80|2C, so E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view withoutBom(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return bytes;
}

// Calls `emit` with each character of `bytes`, decoded as this file describes.
template <typename Emit> void decode(std::string_view bytes, Emit emit) {
    if (isValidUtf8(bytes)) {
        // Only on the UTF-8 side: when a later byte is not valid, EF BB BF stays and comes out as
        // three Windows-1252 characters.
        bytes = withoutBom(bytes);
        char32_t c;
        for (size_t i = 0; i < bytes.size();) {
            // Cannot stall on a length of 0, because the whole text has just passed `isValidUtf8`.
            i += utf8Sequence(bytes, i, c);
            emit(c);
        }
    } else {
        for (char b : bytes)
            emit(fromWindows1252(static_cast<unsigned char>(b)));
    }
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    char32_t c;
    for (size_t i = 0; i < bytes.size();) {
        size_t length = utf8Sequence(bytes, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

char32_t fromWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighTable[byte - 0x80] : char32_t(byte);
}

int toWindows1252(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    // The five C1 controls in the table map back to their own bytes, U+0081 to 0x81, but U+0080 is
    // not in it and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == character)
            return 0x80 + i;
    return -1;
}

void appendUtf8AsWindows1252(std::string& out, std::string_view validUtf8) {
    char32_t c;
    for (size_t i = 0; i < validUtf8.size();) {
        size_t length = utf8Sequence(validUtf8, i, c);
        if (length == 0) { // not valid after all: keep the byte
            out += validUtf8[i++];
            continue;
        }
        i += length;
        int b = toWindows1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
}

std::string toWindows1252Bytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    decode(bytes, [&out](char32_t c) {
        int b = toWindows1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    });
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    // Only a first guess: a Windows-1252 byte can grow, as 0x80 does to the three bytes of U+20AC.
    out.reserve(bytes.size());
    decode(bytes, [&out](char32_t c) { appendUtf8(out, c); });
    return out;
}

} // namespace encoding
