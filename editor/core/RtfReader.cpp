/*
 * Walks the RTF bytes once and writes formatted text through a QTextCursor. Parser::step sends
 * each byte to group handling, control words or text, and a stack of CharState, copied at an
 * opening brace and dropped at the closing one, gives formatting and destination their scope.
 * Characters gather in m_text under the format that held at the first of them, and flushText
 * inserts them before that format changes. A paragraph break is held back in m_pendingParagraphs
 * until more text or another break follows. Font and colour tables have to come before the text
 * that uses them, because formats are resolved while reading.
 */
#include "RtfReader.h"

#include "RtfCodePage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr int MaxDepth = 200;     // deeper groups are read as skipped
constexpr int MaxWordLength = 32; // letters kept of a control word
constexpr int MaxDigits = 10;     // digits kept of a parameter
// 24 half points are 12 points, the size used until \fs sets another and again after \plain.
constexpr int DefaultHalfPoints = 24;

enum class Destination { Body, FontTable, ColorTable, Skip };

// What a group inherits and may change for itself. Font and colour are indexes, looked up in the
// tables when a run of text begins; font -1 is the value before any \f or \plain.
struct CharState {
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    int color = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Body;
    bool starred = false; // the group began with \*
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
};

// Destinations whose text is not body text.
const QSet<QByteArray>& skippedDestinations() {
    static const QSet<QByteArray> words{"stylesheet",
                                        "info",
                                        "pict",
                                        "object",
                                        "header",
                                        "footer",
                                        "headerl",
                                        "headerr",
                                        "headerf",
                                        "footerl",
                                        "footerr",
                                        "footerf",
                                        "footnote",
                                        "fldinst",
                                        "listtable",
                                        "listoverridetable",
                                        "revtbl",
                                        "rsidtbl",
                                        "generator",
                                        "xmlnstbl",
                                        "mmathPr",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "datastore",
                                        "filetbl",
                                        "annotation",
                                        "atnid",
                                        "atnauthor",
                                        "comment",
                                        "txe",
                                        "xe",
                                        "tc",
                                        "nonshppict",
                                        "shp",
                                        "shpinst",
                                        "sp",
                                        "sn",
                                        "sv",
                                        "userprops",
                                        "docvar",
                                        "pgdsctbl",
                                        "author",
                                        "operator",
                                        "title",
                                        "subject",
                                        "keywords",
                                        "doccomm",
                                        "company",
                                        "template",
                                        "bkmkstart",
                                        "bkmkend",
                                        "objdata",
                                        "result",
                                        "picprop",
                                        "blipuid",
                                        "fonttbl_skip",
                                        "pn",
                                        "pntext",
                                        "listtext",
                                        "wgrffmtfilter",
                                        "mhtmltag",
                                        "htmltag",
                                        "pgptbl",
                                        "defchp",
                                        "defpap",
                                        "ftnsep",
                                        "ftnsepc",
                                        "ftncn",
                                        "aftnsep",
                                        "aftnsepc",
                                        "aftncn"};
    return words;
}

// Control words that stand for one character.
const QHash<QByteArray, char16_t>& symbolWords() {
    // With cell as a tab here and row as a paragraph end in bodyWord, a table becomes lines of
    // tab-separated text.
    static const QHash<QByteArray, char16_t> words{
        {"tab", u'\t'},      {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},
        {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},   {"cell", u'\t'},
        {"zwj", 0x200D},     {"zwnj", 0x200C}};
    return words;
}

class Parser {
public:
    Parser(const QByteArray& data, QTextCursor& cursor, bool wholeDocument)
        : m_data(data), m_cursor(cursor), m_wholeDocument(wholeDocument) {}

    void run() {
        while (m_pos < m_data.size() && !m_done)
            step();
        flushText();
        // The last \par of a file ends the text; it adds no empty line.
        const int trailing = m_wholeDocument ? m_pendingParagraphs - 1 : m_pendingParagraphs;
        // The count is 0 or 1 here, so a whole file inserts nothing and a piece inserts its last
        // break.
        if (trailing > 0)
            insertParagraphs(trailing);
    }

private:
    void step() {
        const char c = m_data.at(m_pos++);
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        // Raw line breaks only lay out the RTF source; a break in the text comes from a control
        // word or from a backslash before the line end.
        case '\r':
        case '\n':
            break;
        default:
            textByte(static_cast<unsigned char>(c));
            break;
        }
    }

    CharState& state() { return m_stack.back(); }
    bool skipping() const { return m_stack.back().destination == Destination::Skip; }

    void openGroup() {
        flushText();
        m_skipFallback = 0;
        // Groups past the limit are only counted, which keeps the stack at 200 entries at most and
        // still pairs each closing brace with its opening one.
        if (m_extraDepth > 0 || m_stack.size() >= MaxDepth) {
            ++m_extraDepth;
            return;
        }
        // The copy includes the destination, so everything nested in a skipped group is skipped as
        // well.
        CharState inner = m_stack.back();
        inner.starred = false;
        m_stack.push_back(inner);
    }

    void closeGroup() {
        // Has to come before the pop, because flushText takes the paragraph's alignment from the
        // top of the stack.
        flushText();
        m_skipFallback = 0;
        if (m_extraDepth > 0) {
            --m_extraDepth;
            return;
        }
        // Finishes a name that had no closing semicolon; after a semicolon this call does nothing.
        if (state().destination == Destination::FontTable)
            endFontName();
        // The bottom entry of the stack belongs to no group and is never popped, so state() stays
        // valid even after the last brace.
        if (m_stack.size() <= 2) { // the outer group of the file ends the document
            m_done = m_stack.size() == 2;
            if (m_stack.size() == 2)
                m_stack.pop_back();
            return;
        }
        m_stack.pop_back();
    }

    void readControl() {
        if (m_pos >= m_data.size())
            return;
        const char c = m_data.at(m_pos);
        // A backslash with a non-letter is complete in itself: no parameter and no delimiting
        // space follow it.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (m_pos < m_data.size() &&
               std::isalpha(static_cast<unsigned char>(m_data.at(m_pos)))) {
            // Letters past the limit are consumed but not kept, so they do not turn up as text.
            if (word.size() < MaxWordLength)
                word.append(m_data.at(m_pos));
            ++m_pos;
        }
        bool hasParam = false;
        bool negative = false;
        long long value = 0;
        if (m_pos < m_data.size() && m_data.at(m_pos) == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_data.size() &&
               std::isdigit(static_cast<unsigned char>(m_data.at(m_pos)))) {
            // Ten digits give at most 9999999999, which fits a long long; the clamp below brings
            // it into the range of int. Further digits are consumed and ignored.
            if (digits++ < MaxDigits)
                value = value * 10 + (m_data.at(m_pos) - '0');
            hasParam = true;
            ++m_pos;
        }
        // One space is the delimiter and belongs to the control word; a second space is text.
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        value = std::clamp<long long>(negative ? -value : value, -2147483647LL, 2147483647LL);
        controlWord(word, hasParam, int(value));
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\'': {
            const int byte = readHex();
            if (byte >= 0)
                textByte(static_cast<unsigned char>(byte), true);
            break;
        }
        case '*':
            // Takes effect at the next control word, where controlWord decides whether the group
            // is skipped.
            state().starred = true;
            break;
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(c));
            break;
        case '~':
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        default: // \- optional hyphen, \| \: formula and index marks
            break;
        }
    }

    // Reads two hex digits, so e9 gives 14 * 16 + 9 = 233. At the end of the data or at any other
    // character it returns -1; that character stays unread and the next step handles it.
    int readHex() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (m_pos >= m_data.size())
                return -1;
            const char c = m_data.at(m_pos);
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return -1;
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(c))
                                      ? c - '0'
                                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
            ++m_pos;
        }
        return value;
    }

    void controlWord(const QByteArray& word, bool hasParam, int value) {
        if (word == "bin") { // binary data: skipped raw, wherever it is
            // The raw bytes may contain braces and backslashes, so they are jumped over before any
            // test for skipped groups; otherwise they would upset the nesting. A length beyond the
            // data stops at its end, and a negative one skips nothing.
            m_pos = std::min<qsizetype>(m_data.size(), m_pos + std::max(value, 0));
            return;
        }
        if (m_extraDepth > 0 || skipping())
            return;
        if (state().starred || skippedDestinations().contains(word)) {
            if (word != "shppict" && word != "fldrslt") { // picture wrapper's text is none
                // The text gathered so far is still wanted and goes out before the group turns to
                // Skip. The setting ends with the group, when its state is popped.
                flushText();
                state().destination = Destination::Skip;
                return;
            }
        }
        // A whole control word counts as one fallback character, just as one byte does in
        // textByte.
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        if (state().destination == Destination::FontTable) {
            fontTableWord(word, value);
            return;
        }
        if (state().destination == Destination::ColorTable) {
            colorTableWord(word, value);
            return;
        }
        bodyWord(word, hasParam, value);
    }

    void bodyWord(const QByteArray& word, bool hasParam, int value) {
        // \b and \b1 switch a format on, \b0 switches it off.
        const bool on = !hasParam || value != 0;
        CharState& s = state();
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            // A new table replaces the old one, so colour indexes count from 0 again.
            m_colors.clear();
            m_colorStarted = false;
        } else if ((word == "page" || word == "sect") && m_pendingParagraphs > 0) {
            // A page or section break right after a paragraph's end ends
            // nothing more: no empty paragraph.
        } else if (word == "par" || word == "line" || word == "page" || word == "sect" ||
                   word == "row") {
            paragraph();
        } else if (word == "u") {
            textChar(QChar(char16_t(value < 0 ? value + 65536 : value)));
            m_skipFallback = s.unicodeSkip;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(value, 0, 10);
        } else if (symbolWords().contains(word)) {
            textChar(QChar(symbolWords().value(word)));
        } else if (word == "ansicpg") {
            m_codePage = value > 0 ? value : 1252;
        } else if (word == "pc" || word == "pca") {
            m_codePage = word == "pc" ? 437 : 850;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "deff") {
            // Only remembered here; \plain is what applies it to the text.
            m_defaultFont = value;
        } else {
            formatWord(word, hasParam, value, on);
        }
    }

    void formatWord(const QByteArray& word, bool hasParam, int value, bool on) {
        CharState& s = state();
        if (word == "plain") {
            flushText();
            s.font = m_defaultFont;
            s.halfPoints = DefaultHalfPoints;
            s.color = 0;
            s.bold = s.italic = s.underline = s.strike = false;
        } else if (word == "pard") {
            // Alignment words do not flush, unlike the character formats below: alignment belongs
            // to the whole paragraph, and the latest value is applied when its text is inserted.
            s.alignment = Qt::AlignLeft;
        } else if (word == "ql" || word == "qj") {
            // Justified text is read as left-aligned.
            s.alignment = Qt::AlignLeft;
        } else if (word == "qr") {
            s.alignment = Qt::AlignRight;
        } else if (word == "qc") {
            s.alignment = Qt::AlignHCenter;
        } else if (word == "b") {
            setFormat(s.bold, on);
        } else if (word == "i") {
            setFormat(s.italic, on);
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
                   word == "uldash" || word == "ulth" || word == "ulwave") {
            setFormat(s.underline, on);
        } else if (word == "ulnone") {
            setFormat(s.underline, false);
        } else if (word == "strike" || word == "striked") {
            setFormat(s.strike, on);
        } else if (word == "f" && hasParam) {
            flushText();
            s.font = value;
        } else if (word == "fs" && hasParam) {
            flushText();
            // 2 to 3276 half points are 1 to 1638 points.
            s.halfPoints = std::clamp(value, 2, 3276);
        } else if (word == "cf" && hasParam) {
            flushText();
            s.color = value;
        }
    }

    void setFormat(bool& flag, bool on) {
        // Repeating a format that is already set does not split the run.
        if (flag != on)
            flushText();
        flag = on;
    }

    void fontTableWord(const QByteArray& word, int value) {
        if (word == "f") {
            // Fonts may be listed without a group of their own, so a new \f also closes the name
            // before it.
            endFontName();
            m_fontIndex = value;
            m_fonts[value] = FontEntry{};
        } else if (word == "fcharset" && m_fontIndex >= 0) {
            // A charset that names no page stores 0, and the name and text in this font are then
            // read in the document's code page.
            m_fonts[m_fontIndex].codePage = RtfCodePage::codePageOfCharset(value);
        } else if (word == "cpg" && m_fontIndex >= 0 && value > 0) {
            m_fonts[m_fontIndex].codePage = value;
        } else if (word == "u" && m_fontIndex >= 0) { // a name in any script, as we write it
            m_fontName += QChar(char16_t(value < 0 ? value + 65536 : value));
            m_skipFallback = state().unicodeSkip;
        }
    }

    void colorTableWord(const QByteArray& word, int value) {
        const int component = std::clamp(value, 0, 255);
        if (word == "red")
            m_color.setRed(component);
        else if (word == "green")
            m_color.setGreen(component);
        else if (word == "blue")
            m_color.setBlue(component);
        else
            return;
        // Lets the closing semicolon tell a colour with components from an empty entry.
        m_colorStarted = true;
    }

    // Stores the gathered name in the entry that is open. An m_fontIndex of -1 means that none is,
    // so the semicolon, the closing brace and the next \f can all call this for the same font. A
    // blank name leaves the entry without one, and charFormat then sets no family.
    void endFontName() {
        if (m_fontIndex < 0)
            return;
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        if (!name.isEmpty())
            m_fonts[m_fontIndex].name = name.trimmed();
        m_fontName.clear();
        m_fontIndex = -1;
    }

    int currentCodePage() const {
        const auto font = m_fonts.constFind(m_stack.back().font);
        if (font != m_fonts.constEnd() && font->codePage > 0)
            return font->codePage;
        return m_codePage;
    }

    // A byte of text (raw or \'hh): decoded in the code page of the font.
    void textByte(unsigned char byte, bool escaped = false) {
        if (m_extraDepth > 0 || skipping())
            return;
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        if (state().destination == Destination::ColorTable) {
            if (byte == ';') {
                // An entry without components is stored as an invalid colour and keeps its place.
                // The table ";\red255\green0\blue0;" gives an invalid entry 0 and red as entry 1,
                // so \cf1 is red.
                m_colors.append(m_colorStarted ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorStarted = false;
            }
            return;
        }
        if (state().destination == Destination::FontTable) {
            // Only a plain semicolon ends the name; one written as \'3b is fed to it as a
            // character.
            if (byte == ';' && !escaped) {
                endFontName();
                return;
            }
            // A font's name is written in that font's own code page.
            const int own = m_fontIndex >= 0 ? m_fonts.value(m_fontIndex).codePage : 0;
            m_pages.get(own > 0 ? own : m_codePage).feed(byte, m_fontName);
            return;
        }
        RtfCodePage& page = m_pages.get(currentCodePage());
        // A plain character is itself, unless it is the second byte of a
        // double-byte character whose first byte came as \'hh.
        if (byte < 0x80 && !escaped && !page.waitingForSecondByte()) {
            appendText(QChar(byte));
            return;
        }
        QString decoded;
        // Stays empty when the byte is only a lead byte; the page keeps it until the next one
        // arrives.
        page.feed(byte, decoded);
        for (QChar c : decoded)
            appendText(c);
    }

    // Takes characters that are already Unicode, so no code page is involved. In tables and
    // skipped groups they are dropped.
    void textChar(QChar c) {
        if (m_extraDepth > 0 || skipping() || state().destination != Destination::Body)
            return;
        appendText(c);
    }

    void appendText(QChar c) {
        if (c.unicode() == 0)
            return;
        // A held break becomes real only now that text follows it. m_text is empty at this point,
        // because paragraph() flushed it.
        if (m_pendingParagraphs > 0)
            insertParagraphs(m_pendingParagraphs);
        // The run's format is fixed at its first character. Whatever changes a character format
        // has to flush first, or later characters would be inserted in the old one.
        if (m_text.isEmpty())
            m_runFormat = charFormat();
        m_text.append(c);
    }

    // Ends the current paragraph but leaves the new block for later. In "a\par\par b" the first
    // \par only sets the pending count, the second inserts a block and sets it again, and b
    // inserts another: a, an empty paragraph, b.
    void paragraph() {
        if (m_extraDepth > 0 || skipping() || state().destination != Destination::Body)
            return;
        flushText();
        if (m_pendingParagraphs > 0)
            insertParagraphs(m_pendingParagraphs);
        // Aligns the block being ended, which matters for an empty paragraph that flushText never
        // reached.
        setAlignment();
        m_pendingParagraphs = 1;
    }

    void insertParagraphs(int count) {
        m_pendingParagraphs = 0;
        for (int i = 0; i < count; ++i) {
            m_cursor.insertBlock();
            // insertBlock carries over the format of the block before it, so the alignment is set
            // anew from the current state.
            setAlignment();
        }
    }

    void setAlignment() {
        QTextBlockFormat format;
        format.setAlignment(state().alignment);
        // Merging changes the alignment alone and keeps the block's other properties.
        m_cursor.mergeBlockFormat(format);
    }

    QTextCharFormat charFormat() const {
        const CharState& s = m_stack.back();
        QTextCharFormat format;
        const auto font = m_fonts.constFind(s.font);
        if (font != m_fonts.constEnd() && !font->name.isEmpty())
            format.setFontFamilies({font->name});
        // Dividing by 2.0 keeps half sizes: 21 gives 10.5 points.
        format.setFontPointSize(s.halfPoints / 2.0);
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        // Index 0, an index outside the table and an empty entry all set no foreground, which
        // leaves the text in its default colour.
        if (s.color > 0 && s.color < m_colors.size() && m_colors.at(s.color).isValid())
            format.setForeground(m_colors.at(s.color));
        return format;
    }

    void flushText() {
        if (m_text.isEmpty())
            return;
        setAlignment();
        m_cursor.insertText(m_text, m_runFormat);
        m_text.clear();
    }

    // The data and the cursor are the caller's and have to outlive the parser.
    const QByteArray& m_data;
    QTextCursor& m_cursor;
    bool m_wholeDocument;
    qsizetype m_pos = 0;
    bool m_done = false;
    std::vector<CharState> m_stack{CharState{}};
    // Number of open groups that have no entry in m_stack; while it is above zero, text and words
    // other than \bin are ignored.
    int m_extraDepth = 0;
    int m_skipFallback = 0;
    // Used for a font that names no code page of its own.
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = -1;
    QString m_fontName;
    QList<QColor> m_colors;
    QColor m_color{0, 0, 0};
    bool m_colorStarted = false;
    RtfCodePages m_pages;
    QString m_text;
    QTextCharFormat m_runFormat;
    int m_pendingParagraphs = 0;
};

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray& data) {
    qsizetype pos = 0;
    while (pos < data.size() && std::isspace(static_cast<unsigned char>(data.at(pos))))
        ++pos;
    // Near the end of the data mid returns fewer than five bytes, and the comparison fails.
    return data.mid(pos, 5) == "{\\rtf";
}

bool RtfReader::read(const QByteArray& rtf, QTextCursor& cursor, bool wholeDocument) {
    if (!looksLikeRtf(rtf))
        return false;
    // The edit block makes the whole insertion one undo step; it opens only after the check above,
    // so rejected data leaves the cursor alone.
    cursor.beginEditBlock();
    Parser(rtf, cursor, wholeDocument).run();
    cursor.endEditBlock();
    return true;
}
