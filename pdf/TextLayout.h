#pragma once

// Lays a text file out into PDF pages: escapes and trims each line, wraps long
// lines at a break character, breaks pages when a page is full or a line holds
// a form feed, and numbers every page.

#include <cstdio>
#include <string>
#include <string_view>

namespace pdf {

class PdfWriter;

// Where a segment of `head` (an escaped text longer than the line allows, cut
// to the line's length) ends: just after the rightmost break character in its
// second half, else after all of it; a hard cut never splits an escape pair.
size_t wrapCut(std::string_view head);

class TextLayout {
public:
    // `utf8`: the input's bytes are UTF-8 (else Windows-1252).
    TextLayout(PdfWriter& writer, bool utf8) : m_writer(writer), m_utf8(utf8) {}

    // The text pass: reads `input` to its end and leaves the last page ended.
    // On an error the open page is still ended, so the file stays well formed,
    // and the error is thrown on.
    void writetext(std::FILE* input);

private:
    void layOutLine(std::string_view raw);
    void writeSegment(std::string_view segment);
    void newPage();
    void endCurrentPage();

    PdfWriter& m_writer;
    bool m_utf8;
    int32_t m_streamstart = 0;
    bool m_pageOpen = false;
    std::string m_decoded, m_escaped, m_lineOut;
};

} // namespace pdf
