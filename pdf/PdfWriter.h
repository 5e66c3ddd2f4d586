#pragma once

// The state of one PDF job and the operations that write the file front to
// back: header, document objects, pages, catalog, page tree, cross-reference
// table and trailer. Every piece of output is one line ending in a carriage
// return; `position` is the byte offset where the next line starts.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// An error that ends the step it happens in; its text is shown to the user.
struct PdfError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PdfWriter {
public:
    static constexpr int kMaxObjects = 5000;
    static constexpr int kMaxPages = 5000;
    static constexpr size_t kFlushThreshold = 32000;

    PdfWriter() = default;
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Page metrics and a reset of the counters, before anything is written.
    void initpdf(const std::string& fontName, int fontSize, int rotation, float pwidth,
                 float pheight);

    void writeline(std::string_view text, bool flush = false);
    void startpdf();
    // `creationDate` is the 14 digits YYYYMMDDHHNNSS.
    void writeobjects(const std::string& creationDate);
    // Returns the position of the first byte of the page's stream data.
    int32_t startpage();
    void endpage(int32_t streamstart);
    void endpdf();
    // Closes the output file; also done by endpdf and the destructor.
    void closeOutput();

    // Job texts, already Windows-1252 bytes; escaped when written.
    std::string docauthor, doccreator, dockeywords, docsubject, doctitle;
    std::string inputpath, outputpath;

    // Writer state.
    int32_t position = 0;
    int32_t objectcount = 0;
    int32_t pagecount = 0;
    static constexpr int32_t infoobject = 1;
    static constexpr int32_t rootobject = 2;
    static constexpr int32_t pagesobject = 3;
    static constexpr int32_t encodingobject = 5;
    static constexpr int32_t resourcesobject = 6;

    // Page metrics.
    std::string basefont;
    int64_t textsize = 0; // ten-thousandths of a point
    int64_t leading = 0;  // ten-thousandths of a point
    int16_t pagerotation = 0;
    int32_t pagewidth = 0, pageheight = 0;
    int32_t linesperpage = 0, charsperline = 0;
    // The page number stands at x = pagewidth / 2, y = pagenumbery.
    static constexpr int32_t pagenumbery = 25;
    int32_t linecount = -1;

    // The first failure to append to the output, empty when none happened.
    const std::string& appendError() const { return m_appendError; }

private:
    void allocate();
    void appendToOutput();

    std::string m_buffer;
    std::vector<int32_t> m_offsets;  // by object number; [0] unused
    std::vector<int32_t> m_pagelist; // by page number; [0] unused
    std::FILE* m_output = nullptr;
    std::string m_appendError;
};

} // namespace pdf
