/*
 * Writes a PDF front to back through one buffer, counting the bytes in `position` so that the
 * cross-reference table can say where each object starts. The order of calls is initpdf, startpdf,
 * writeobjects, then startpage and endpage in pairs, and endpdf last. That order fixes the object
 * numbers: 1 to 6 for the document, then three for each page. Failures to write are kept in
 * m_appendError, while running out of object numbers throws PdfError.
 */
#include "PdfWriter.h"

#include "PdfNumbers.h"
#include "PdfStrings.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace pdf {

namespace {

std::string numbered(int32_t number, const char* tail) {
    std::string line;
    appendInt(line, number);
    line += tail;
    return line;
}

} // namespace

// Only closes the file: lines still in m_buffer are dropped, so a complete PDF needs endpdf().
PdfWriter::~PdfWriter() {
    closeOutput();
}

void PdfWriter::initpdf(const std::string& fontName, int fontSize, int rotation, float pwidth,
                        float pheight) {
    // nearbyint rounds halves to even in the default rounding mode.
    pageheight = static_cast<int32_t>(std::nearbyint(72.0 * pheight));
    pagewidth = static_cast<int32_t>(std::nearbyint(72.0 * pwidth));
    basefont = fontName;
    textsize = int64_t(fontSize) * 10000;
    leading = int64_t(fontSize) * 12000;
    pagerotation = static_cast<int16_t>(rotation);

    // 72 points of the height stay free. For 11 inches and size 10: (792 - 72) * 10000 / 120000 =
    // 60 lines. The guard avoids dividing by a zero leading.
    linesperpage =
        leading > 0
            ? static_cast<int32_t>(roundHalfEven((int64_t(pageheight) - 72) * 10000, leading))
            : 0;
    std::string lower;
    for (char c : fontName)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const int64_t factorTenths = lower == "courier" ? 15 : lower == "arial" ? 20 : 22;
    // Courier at size 10 on a 612 point page: 15 * 612 / 100 = 91.8, rounded to 92 characters.
    charsperline =
        fontSize > 0
            ? static_cast<int32_t>(roundHalfEven(factorTenths * pagewidth, int64_t(10) * fontSize))
            : 0;
    linecount = -1;

    objectcount = 0;
    pagecount = 0;
    position = 0;
    m_buffer.clear();
    m_buffer.reserve(kFlushThreshold + 4096);
    m_offsets.assign(kMaxObjects + 1, 0);
    m_pagelist.assign(kMaxPages + 1, 0);
    // Closing comes before the clear, since a failing close stores its own error in m_appendError.
    closeOutput();
    m_appendError.clear();
}

void PdfWriter::writeline(std::string_view text, bool flush) {
    // The added 1 is the carriage return. The count includes text still in the buffer, so offsets
    // are taken from it and not from the file.
    position += static_cast<int32_t>(text.size()) + 1;
    m_buffer.append(text);
    m_buffer += '\r';
    if (m_buffer.size() > kFlushThreshold || flush)
        appendToOutput();
}

// The first failure stops further writing, but the buffer is still emptied so that a long job does
// not pile up in memory.
void PdfWriter::appendToOutput() {
    if (m_appendError.empty()) {
        if (!m_output)
            m_output = std::fopen(outputpath.c_str(), "ab");
        if (!m_output) {
            m_appendError = std::strerror(errno);
        } else if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_output) != m_buffer.size() ||
                   std::fflush(m_output) != 0) {
            m_appendError = std::strerror(errno);
        }
    }
    m_buffer.clear();
}

void PdfWriter::closeOutput() {
    if (!m_output)
        return;
    if (std::fclose(m_output) != 0 && m_appendError.empty())
        m_appendError = std::strerror(errno);
    // fclose ends the stream even when it fails; the null pointer keeps a later closeOutput() from
    // closing it again.
    m_output = nullptr;
}

// Takes the next object number and records the current position as its start, so the "obj" line
// has to be the next thing written.
void PdfWriter::allocate() {
    if (objectcount >= kMaxObjects)
        throw PdfError("The PDF file cannot hold more than 5000 objects.");
    ++objectcount;
    m_offsets[objectcount] = position;
}

void PdfWriter::startpdf() {
    writeline("%PDF-1.2");
    writeline("%\xE2\xE3\xCF\xD3");
}

// Writes objects 1, 4, 5 and 6: information, font, encoding and resources. References to them use
// these numbers, so adding or moving an object here means changing the constants in the header
// too.
void PdfWriter::writeobjects(const std::string& creationDate) {
    const std::string date = "D:" + creationDate;
    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline("<<");
    writeline("/Author (" + escaped(docauthor) + ")");
    writeline("/CreationDate (" + date + ")");
    writeline("/Creator (" + escaped(doccreator) + ")");
    writeline("/Producer (Vantu PDF Converter)");
    writeline("/Title (" + escaped(doctitle) + ")");
    writeline("/Subject (" + escaped(docsubject) + ")");
    writeline("/Keywords (" + escaped(dockeywords) + ")");
    writeline(">>");
    writeline("endobj");

    objectcount = 3; // 2 and 3 are reserved for the catalog and the page tree
    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline("<<");
    writeline("/Type /Font");
    writeline("/Subtype /Type1");
    writeline("/Name /F1");
    writeline(numbered(encodingobject, " 0 R").insert(0, "/Encoding "));
    writeline("/BaseFont /" + basefont);
    writeline(">>");
    writeline("endobj");

    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline("<<");
    writeline("/Type /Encoding");
    writeline("/BaseEncoding /WinAnsiEncoding");
    writeline(">>");
    writeline("endobj");

    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline("<<");
    writeline(numbered(objectcount - 2, " 0 R >>").insert(0, "  /Font << /F1 "));
    writeline("  /ProcSet [ /PDF /Text ]");
    writeline(">>");
    writeline("endobj");
}

int32_t PdfWriter::startpage() {
    // A page needs three objects; refuse the page rather than leave it half written.
    if (objectcount + 3 > kMaxObjects || pagecount >= kMaxPages)
        throw PdfError("The document needs more pages than one PDF file can hold (at most " +
                       std::to_string((kMaxObjects - 6) / 3) +
                       "). The PDF file holds the pages that fit; the rest of the text is "
                       "missing.");
    allocate();
    const int32_t page = objectcount;
    ++pagecount;
    m_pagelist[pagecount] = page;
    writeline(numbered(page, " 0 obj"));
    writeline("<<");
    writeline("/Type /Page");
    writeline(numbered(pagesobject, " 0 R").insert(0, "/Parent "));
    writeline(numbered(resourcesobject, " 0 R").insert(0, "/Resources "));
    // A page takes three numbers in a row: the page, its stream at page + 1 and the stream's
    // length at page + 2, which endpage() writes once it is known. The first page uses 7, 8 and 9.
    writeline(numbered(page + 1, " 0 R").insert(0, "/Contents "));
    writeline(numbered(pagerotation, "").insert(0, "/Rotate "));
    writeline(">>");
    writeline("endobj");

    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline("<<");
    writeline(numbered(objectcount + 1, " 0 R").insert(0, "/Length "));
    writeline(">>");
    writeline("stream");
    const int32_t streamstart = position;
    writeline("BT");
    writeline("/F1 " + fixed4(textsize) + " Tf");
    writeline(numbered(pageheight - 40, " Tm").insert(0, "1 0 0 1 50 "));
    writeline(fixed4(leading) + " TL");
    return streamstart;
}

void PdfWriter::endpage(int32_t streamstart) {
    writeline("ET");
    // Taken before "endstream" is written, so it covers "BT" up to the carriage return after "ET".
    const int32_t length = position - streamstart;
    writeline("endstream");
    writeline("endobj");
    allocate();
    writeline(numbered(objectcount, " 0 obj"));
    writeline(numbered(length, ""));
    writeline("endobj");
    linecount = 0;
}

// The catalog and page tree come last because the page numbers are complete only now. They use the
// reserved numbers 2 and 3 instead of allocate(), so objectcount stays the highest number in use.
void PdfWriter::endpdf() {
    m_offsets[rootobject] = position;
    writeline(numbered(rootobject, " 0 obj"));
    writeline("<<");
    writeline("/Type /Catalog");
    writeline(numbered(pagesobject, " 0 R").insert(0, "/Pages "));
    writeline(">>");
    writeline("endobj");

    m_offsets[pagesobject] = position;
    writeline(numbered(pagesobject, " 0 obj"));
    writeline("<<");
    writeline("/Type /Pages");
    writeline(numbered(pagecount, "").insert(0, "/Count "));
    writeline("/MediaBox [ 0 0 " + std::to_string(pagewidth) + " " + std::to_string(pageheight) +
              " ]");
    std::string kids = "/Kids [ ";
    for (int32_t page = 1; page <= pagecount; ++page) {
        appendInt(kids, m_pagelist[page]);
        kids += " 0 R ";
    }
    kids += "]";
    writeline(kids);
    writeline(">>");
    writeline("endobj");

    // Kept before the line is written, as startxref must give the offset of the word "xref"
    // itself.
    const int32_t xref = position;
    writeline("xref");
    writeline(numbered(objectcount + 1, "").insert(0, "0 "));
    writeline("0000000000 65535 f ");
    // Each entry must be exactly 20 bytes: 10 digits, 9 characters of tail and the carriage
    // return.
    for (int32_t i = 1; i <= objectcount; ++i)
        writeline(tenDigits(m_offsets[i]) + " 00000 n ");
    writeline("trailer");
    writeline("<<");
    writeline(numbered(objectcount + 1, "").insert(0, "/Size "));
    writeline(numbered(rootobject, " 0 R").insert(0, "/Root "));
    writeline(numbered(infoobject, " 0 R").insert(0, "/Info "));
    writeline(">>");
    writeline("startxref");
    writeline(numbered(xref, ""));
    writeline("%%EOF", true);
    closeOutput();
}

} // namespace pdf
