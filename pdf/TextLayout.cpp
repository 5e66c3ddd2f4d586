/*
 * Turns lines of text into the text operators of PDF pages. writetext() opens the first page and
 * passes each line to layOutLine(), which decodes, escapes, trims and cuts it and hands the pieces
 * to writeSegment(); newPage() closes one page and opens the next. The writer's linecount is the
 * index, from 0, of the piece about to be written on the current page, and it must be raised once
 * for each piece.
 */
#include "TextLayout.h"

#include "LineReader.h"
#include "PdfNumbers.h"
#include "PdfStrings.h"
#include "PdfWriter.h"
#include "Windows1252.h"

#include <cstring>

namespace pdf {

namespace {

constexpr std::string_view kBreakChars = "*&^%$#,. ;<=>[])}!\"";

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string_view trimSpaces(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// True when `head` ends with the first character of an escape pair. Every
// backslash in escaped text starts a pair, so pairs are read left to right.
bool endsInsideEscape(std::string_view head) {
    size_t i = 0;
    while (i < head.size())
        i += head[i] == '\\' ? 2 : 1;
    return i > head.size();
}

} // namespace

size_t wrapCut(std::string_view head) {
    const size_t n = head.size();
    const size_t m = n / 2;
    // With 92 characters, positions 92 down to 46 are tried. The backslash is not a break
    // character, so a cut here cannot split an escape pair. `pos >= 1` keeps the unsigned index
    // from passing zero.
    for (size_t pos = n; pos >= m && pos >= 1; --pos)
        if (kBreakChars.find(head[pos - 1]) != std::string_view::npos)
            return pos;
    // A single character is returned whole; a cut of 0 would keep layOutLine() looping.
    if (n > 1 && endsInsideEscape(head))
        return n - 1;
    return n;
}

void TextLayout::writetext(std::FILE* input) {
    LineReader reader(input);
    m_streamstart = m_writer.startpage();
    m_pageOpen = true;
    // layOutLine() adds 1 before it writes, so the first line gets index 0.
    m_writer.linecount = -1;
    try {
        std::string line;
        while (reader.next(line))
            layOutLine(line);
    } catch (...) {
        // newPage() can throw after closing a page and before the next is open; m_pageOpen is then
        // false, and the page is not ended twice.
        if (m_pageOpen)
            endCurrentPage();
        throw;
    }
    endCurrentPage();
}

void TextLayout::layOutLine(std::string_view raw) {
    std::string_view line = raw;
    if (m_utf8 && !isAscii(raw)) {
        m_decoded.clear();
        encoding::appendUtf8AsWindows1252(m_decoded, raw);
        line = m_decoded;
    }

    PdfWriter& w = m_writer;
    w.linecount += 1;
    if (line.find('\f') != std::string_view::npos || w.linecount >= w.linesperpage)
        newPage();

    m_escaped.clear();
    appendEscaped(m_escaped, line);
    std::string_view rest = trimSpaces(m_escaped);
    // The limit counts escaped bytes, so an escaped bracket takes two places. It is at least 1, so
    // each cut moves forward.
    const size_t limit = w.charsperline > 0 ? size_t(w.charsperline) : 1;
    // Only the text still to come is tested for a form feed: remember the last one.
    const size_t lastFormFeed = rest.rfind('\f');
    size_t done = 0;
    while (rest.size() - done > limit) {
        const size_t cut = wrapCut(rest.substr(done, limit));
        writeSegment(rest.substr(done, cut));
        done += cut;
        w.linecount += 1;
        const bool formFeedAhead = lastFormFeed != std::string_view::npos && lastFormFeed >= done;
        if (formFeedAhead || w.linecount >= w.linesperpage)
            newPage();
    }
    writeSegment(rest.substr(done));
}

void TextLayout::writeSegment(std::string_view segment) {
    m_lineOut.assign("T* (");
    m_lineOut.append(segment);
    m_lineOut.append("\r\n) Tj");
    m_writer.writeline(m_lineOut);
}

void TextLayout::newPage() {
    endCurrentPage();
    m_streamstart = m_writer.startpage();
    m_pageOpen = true;
}

void TextLayout::endCurrentPage() {
    PdfWriter& w = m_writer;
    // Half the width in ten-thousandths: 595 * 5000 = 2975000, written as 297.5.
    std::string x = fixed4(int64_t(w.pagewidth) * 5000);
    w.writeline("1 0 0 1 " + x + " " + std::to_string(w.pagenumbery) + " Tm");
    w.writeline("(" + std::to_string(w.pagecount) + ") Tj");
    w.writeline("/F1 " + fixed4(w.textsize) + " Tf");
    w.endpage(m_streamstart);
    m_pageOpen = false;
}

} // namespace pdf
