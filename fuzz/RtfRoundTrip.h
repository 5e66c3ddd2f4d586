#pragma once

// The property the RTF fuzz target checks and the reader's tests replay on
// its findings: whatever the reader makes of some bytes, the RTF we write of
// it reads back to the same text and the same formats the writer keeps.

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace rtfRoundTrip {

inline const QFont& defaultFont() {
    static const QFont font(QStringLiteral("Arial"), 8);
    return font;
}

// What the writer keeps of a character's format, as one comparable text.
inline QString formatKey(const QTextCharFormat& f, const QTextBlock& block) {
    const QStringList families = f.fontFamilies().toStringList();
    const double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont().pointSizeF();
    const QString color = f.foreground().style() == Qt::NoBrush
                              ? QStringLiteral("auto")
                              : f.foreground().color().name(QColor::HexArgb);
    const Qt::Alignment align = block.blockFormat().alignment();
    const char* alignment = (align & Qt::AlignRight)     ? "right"
                            : (align & Qt::AlignHCenter) ? "center"
                                                         : "left";
    return QStringLiteral("%1|%2|%3|%4%5%6%7|%8")
        .arg(families.isEmpty() ? defaultFont().family() : families.first())
        .arg(qRound(std::max(points, 1.0) * 2))
        .arg(color)
        .arg(f.fontWeight() >= QFont::Bold)
        .arg(f.fontItalic())
        .arg(f.fontUnderline())
        .arg(f.fontStrikeOut())
        .arg(alignment);
}

// The document as runs of text with one format each (neighbours the writer
// cannot tell apart merged), paragraphs marked.
inline QStringList describe(const QTextDocument& document) {
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        runs.append(QStringLiteral("<paragraph %1>").arg(formatKey({}, block)));
        QString lastKey;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString key = formatKey(it.fragment().charFormat(), block) + QLatin1Char(' ');
            if (key == lastKey)
                runs.last() += it.fragment().text();
            else
                runs.append(key + it.fragment().text());
            lastKey = key;
        }
    }
    return runs;
}

inline void read(const QByteArray& rtf, QTextDocument& document) {
    document.setDefaultFont(defaultFont());
    QTextCursor cursor(&document);
    RtfReader::read(rtf, cursor);
}

// Empty when the property holds, else what differs.
inline QString problem(const QByteArray& input) {
    QTextDocument first;
    read(input, first);
    const QString written =
        RtfWriter::write(first, 0, first.characterCount() - 1, defaultFont(), true);
    if (written.toLatin1() != written.toUtf8())
        return QStringLiteral("the written RTF is not ASCII");
    QTextDocument second;
    read(written.toLatin1(), second);
    const QStringList before = describe(first), after = describe(second);
    if (before == after)
        return QString();
    return QStringLiteral(
               "written RTF reads back otherwise\nread:\n%1\nread back:\n%2\nwritten: %3")
        .arg(before.join(QLatin1Char('\n')), after.join(QLatin1Char('\n')), written)
        .replace(QChar(0), QLatin1String("<NUL>"));
}

} // namespace rtfRoundTrip
