#pragma once

#include <QString>

#include <array>
#include <map>
#include <memory>

// Turns the bytes of RTF text (\'hh escapes and raw 8-bit characters) into
// Unicode for one Windows code page. Single-byte pages use a table; the East
// Asian double-byte pages (932, 936, 949, 950) join a lead byte with the byte
// after it. Pages are converted with the C library's iconv; a page it does
// not know is read as Windows-1252.
class RtfCodePage {
public:
    explicit RtfCodePage(int codePage);
    ~RtfCodePage();
    RtfCodePage(const RtfCodePage&) = delete;
    RtfCodePage& operator=(const RtfCodePage&) = delete;

    int codePage() const { return m_codePage; }
    // Feeds one byte; appends the characters it completes to `out`.
    void feed(unsigned char byte, QString& out);
    // True after the lead byte of a double-byte character.
    bool waitingForSecondByte() const { return m_lead >= 0; }

    // The code page of an RTF \fcharset value, or 0 when the charset names none.
    static int codePageOfCharset(int charset);

private:
    bool isDoubleByte() const;

    int m_codePage;
    int m_lead = -1;
    std::array<char16_t, 256> m_table{};
    void* m_iconv = nullptr; // iconv descriptor of a double-byte page
};

// The code pages met in one RTF file, made on first use.
class RtfCodePages {
public:
    RtfCodePage& get(int codePage);

private:
    std::map<int, std::unique_ptr<RtfCodePage>> m_pages;
};
