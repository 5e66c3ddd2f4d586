#pragma once

// Text decoding shared by every program, on the standard library alone:
// input bytes are UTF-8 when they are valid UTF-8, else Windows-1252.

#include <string>
#include <string_view>

namespace encoding {

bool isValidUtf8(std::string_view bytes);

// The Unicode character of a Windows-1252 byte (the five unassigned bytes map
// to the C1 control of the same value).
char32_t fromWindows1252(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when it has none.
int toWindows1252(char32_t character);

// Decodes `bytes` (UTF-8 when valid, else Windows-1252) and re-encodes them as
// Windows-1252; a character with no Windows-1252 byte becomes '?'. A leading
// UTF-8 byte order mark is dropped.
std::string toWindows1252Bytes(std::string_view bytes);

// Re-encodes text already known to be valid UTF-8 as Windows-1252 bytes; a
// character with no Windows-1252 byte becomes '?'. Appends to `out`.
void appendUtf8AsWindows1252(std::string& out, std::string_view validUtf8);

// Decodes `bytes` the same way into UTF-8.
std::string toUtf8(std::string_view bytes);

} // namespace encoding
