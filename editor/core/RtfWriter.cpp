/*
 * Writes a range of a QTextDocument as RTF. collectRuns flattens the range into paragraph starts,
 * pieces of text and paragraph ends, and write turns these into the body. The body is built first
 * because fonts and colours get their numbers when a run first uses them; the header with both
 * tables is put in front afterwards. Text outside ASCII is escaped, so the result is plain ASCII.
 */
#include "RtfWriter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Holds one of three things: a paragraph start when paragraphStart is set, a paragraph end when
// the flag is set, otherwise formatted text.
struct Run {
    QString text;
    QTextCharFormat format;
    bool paragraphEnd = false;
    // At the start of each paragraph: \pard, with \qr or \qc for its alignment.
    QString paragraphStart;
};

// \pard comes first to cancel the alignment of the paragraph before. Left and justified text both
// get it alone.
QString paragraphControls(const QTextBlock& block) {
    const Qt::Alignment alignment = block.blockFormat().alignment();
    if (alignment & Qt::AlignRight)
        return QStringLiteral("\\pard\\qr");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("\\pard\\qc");
    return QStringLiteral("\\pard");
}

// The runs of text between two Qt positions, split at paragraph ends; the
// paragraph end just past `to` too when `closeLast`.
QList<Run> collectRuns(const QTextDocument& document, int from, int to, bool closeLast) {
    QList<Run> runs;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        runs.append({QString(), QTextCharFormat(), false, paragraphControls(block)});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the range: with a fragment at 10 of length 5, from 12 and to
            // 14, the piece is mid(2, 2).
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start < end)
                runs.append({fragment.text().mid(start - fragment.position(), end - start),
                             fragment.charFormat(), false});
        }
        // A block's length includes its separator: "abc" at position 0 has length 4 and ends at 3.
        // With `to` at 3, that end is written only when closeLast is set.
        const int paragraphEnd = block.position() + block.length() - 1;
        if (paragraphEnd >= from && (paragraphEnd < to || (closeLast && paragraphEnd == to)))
            runs.append({QString(), block.charFormat(), true});
    }
    return runs;
}

// Text as RTF. In a font name, where ";" ends the name and \tab means
// nothing, those two are written as their bytes.
QString escaped(const QString& text, bool fontName = false) {
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += QLatin1Char('\\') + c;
        else if (u == u'\t' && !fontName)
            out += QLatin1String("\\tab ");
        else if (u < 0x20 || (u == u';' && fontName)) // control characters too
            out += QStringLiteral("\\'%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return out;
}

} // namespace

QString RtfWriter::write(const QTextDocument& document, int from, int to, const QFont& defaultFont,
                         bool wholeDocument) {
    const QList<Run> runs = collectRuns(document, from, to, wholeDocument);
    // The default font takes index 0, which \deff0 in the header refers to.
    QStringList fonts{defaultFont.family()};
    QList<QColor> colors;
    auto fontIndex = [&](const QTextCharFormat& format) {
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? defaultFont.family() : families.first();
        if (!fonts.contains(family))
            fonts.append(family);
        return fonts.indexOf(family);
    };
    auto colorIndex = [&](const QTextCharFormat& format) {
        if (format.foreground().style() == Qt::NoBrush)
            return 0;
        const QColor color = format.foreground().color();
        if (!colors.contains(color))
            colors.append(color);
        // Entry 0 is the empty one that opens the colour table, so real colours count from 1 and 0
        // means no colour of its own.
        return int(colors.indexOf(color)) + 1;
    };

    QString body;
    for (const Run& run : runs) {
        if (run.paragraphEnd) {
            body += QLatin1String("\\par\r\n");
            continue;
        }
        if (!run.paragraphStart.isEmpty()) {
            body += run.paragraphStart;
            continue;
        }
        const QTextCharFormat& f = run.format;
        const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                        : defaultFont.pointSizeF();
        // \plain resets the run before, so only the formats that are on need writing. Sizes are in
        // half points, 10.5 giving \fs21, and the lower bound of 1 also covers the -1 that a font
        // sized in pixels reports.
        body += QStringLiteral("\\plain\\f%1\\fs%2\\cf%3")
                    .arg(fontIndex(f))
                    .arg(qRound(std::max(points, 1.0) * 2))
                    .arg(colorIndex(f));
        if (f.fontWeight() >= QFont::Bold)
            body += QLatin1String("\\b");
        if (f.fontItalic())
            body += QLatin1String("\\i");
        if (f.fontUnderline())
            body += QLatin1String("\\ul");
        if (f.fontStrikeOut())
            body += QLatin1String("\\strike");
        // The space ends the last control word and is not text; without it, "old" after \b would
        // read as \bold.
        body += QLatin1Char(' ') + escaped(run.text);
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escaped(fonts.at(i), true));
    // The lone semicolon is the empty entry 0 that colorIndex counts on.
    rtf += QLatin1String("}\r\n{\\colortbl ;");
    for (const QColor& color : std::as_const(colors))
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg(color.red())
                   .arg(color.green())
                   .arg(color.blue());
    rtf += QLatin1String("}\r\n") + body + QLatin1String("}\r\n");
    return rtf;
}
