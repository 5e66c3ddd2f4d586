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

// Decodes `bytes` the same way into UTF-8.
std::string toUtf8(std::string_view bytes);

} // namespace encoding
