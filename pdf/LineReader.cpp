/*
 * Splits a file into lines while holding one 64 KB block of it at a time: next() scans the buffer
 * and calls fill() whenever the buffer is used up.
 */
#include "LineReader.h"

#include "PdfWriter.h"

#include <cerrno>
#include <cstring>

namespace pdf {

bool LineReader::fill() {
    m_pos = 0;
    m_size = std::fread(m_data, 1, sizeof m_data, m_file);
    if (m_size == 0 && std::ferror(m_file))
        throw PdfError(std::string("The text file cannot be read: ") + std::strerror(errno));
    return m_size > 0;
}

bool LineReader::next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_pos == m_size && !fill())
            return any;
        // The LF of a CR LF pair may be the first byte of the next block, so it is skipped here,
        // before `any` is set; a file ending in CR LF thus gives no extra empty line.
        if (m_skipLf) {
            m_skipLf = false;
            if (m_data[m_pos] == '\n' && ++m_pos == m_size)
                continue;
        }
        any = true;
        const char* start = m_data + m_pos;
        const char* end = m_data + m_size;
        const char* stop = start;
        while (stop != end && *stop != '\r' && *stop != '\n')
            ++stop;
        line.append(start, stop);
        m_pos = static_cast<size_t>(stop - m_data);
        if (stop != end) {
            m_skipLf = *stop == '\r';
            ++m_pos;
            return true;
        }
    }
}

} // namespace pdf
