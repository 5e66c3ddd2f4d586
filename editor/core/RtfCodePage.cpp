/*
 * Decodes RTF text one byte at a time. A single-byte page is turned into a 256-entry table in the
 * constructor and needs no iconv afterwards, while a double-byte page keeps its descriptor open
 * and remembers a pending lead byte between calls to feed. A page object therefore carries state,
 * and the bytes of one text have to reach the same object in order. RtfCodePages::get hands out
 * one object per page number.
 */
#include "RtfCodePage.h"

#include "Windows1252.h"

#include <iconv.h>

namespace {

QByteArray iconvName(int codePage) {
    return codePage == 10000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(codePage);
}

// Converts a few bytes with an open descriptor; empty when they are not
// a complete, valid character of the page.
QString iconvDecode(iconv_t cd, const char* bytes, int length) {
    char in[4] = {};
    std::copy(bytes, bytes + std::min(length, 4), in);
    char out[16] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = size_t(std::min(length, 4));
    size_t outLeft = sizeof(out);
    // Clears any state an earlier call left in the descriptor, which is reused for each character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    return QString::fromUtf8(out, int(outPtr - out));
}

} // namespace

RtfCodePage::RtfCodePage(int codePage) : m_codePage(codePage) {
    if (isDoubleByte()) {
        iconv_t cd = iconv_open("UTF-8", iconvName(codePage).constData());
        // Without a descriptor, feed writes U+FFFD for a high byte and the byte after it.
        if (cd != iconv_t(-1))
            m_iconv = cd;
        return;
    }
    // The whole table starts as Windows-1252, so an unknown page or a byte that fails to convert
    // still gives a character.
    for (int byte = 0; byte < 256; ++byte)
        m_table[byte] = char16_t(encoding::fromWindows1252(static_cast<unsigned char>(byte)));
    if (codePage == 1252 || codePage <= 0)
        return;
    // One iconv descriptor for the whole table.
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    if (cd == iconv_t(-1))
        return;
    for (int byte = 0x80; byte < 256; ++byte) {
        char in = char(byte);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof(out);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Takes only a result of exactly one UTF-16 unit, low byte first: AC 20 becomes 0x20AC.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outPtr - out == 2)
            m_table[byte] = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
    }
    iconv_close(cd);
}

RtfCodePage::~RtfCodePage() {
    if (m_iconv)
        iconv_close(iconv_t(m_iconv));
}

bool RtfCodePage::isDoubleByte() const {
    return m_codePage == 932 || m_codePage == 936 || m_codePage == 949 || m_codePage == 950;
}

void RtfCodePage::feed(unsigned char byte, QString& out) {
    if (!isDoubleByte()) {
        out.append(QChar(m_table[byte]));
        return;
    }
    if (m_lead >= 0) {
        const char pair[2] = {char(m_lead), char(byte)};
        // Cleared before decoding, so a bad pair costs one replacement character and the next byte
        // starts afresh.
        m_lead = -1;
        const QString text = m_iconv ? iconvDecode(iconv_t(m_iconv), pair, 2) : QString();
        out.append(text.isEmpty() ? QString(QChar::ReplacementCharacter) : text);
        return;
    }
    if (byte < 0x80) {
        out.append(QChar(byte));
        return;
    }
    // Tried alone first: in page 932, B1 is a whole character, while 82 is incomplete and waits
    // until A0 makes it U+3042.
    const char single = char(byte);
    const QString text = m_iconv ? iconvDecode(iconv_t(m_iconv), &single, 1) : QString();
    if (!text.isEmpty())
        out.append(text); // a single-byte character of the page (e.g. half-width kana)
    else
        m_lead = byte;
}

int RtfCodePage::codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // RtfReader takes 0 as a sign to use the document's own code page.
        return 0;
    }
}

RtfCodePage& RtfCodePages::get(int codePage) {
    auto& page = m_pages[codePage];
    if (!page)
        page = std::make_unique<RtfCodePage>(codePage);
    return *page;
}
