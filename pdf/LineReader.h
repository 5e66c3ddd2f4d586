#pragma once

#include <cstdio>
#include <string>

namespace pdf {

// Reads a file line by line through a large buffer. A line ends at CR LF, a
// lone CR or a lone LF; the last line need not end with one, and a final line
// end does not add an empty line.
class LineReader {
public:
    explicit LineReader(std::FILE* file) : m_file(file) {}
    // Fills `line` (without its end) and returns true, or returns false at the
    // end of the file. Throws PdfError when the file cannot be read.
    bool next(std::string& line);

private:
    bool fill();

    std::FILE* m_file;
    char m_data[1 << 16];
    size_t m_pos = 0, m_size = 0;
    bool m_skipLf = false; // the previous line ended with CR; a following LF belongs to it
};

} // namespace pdf
