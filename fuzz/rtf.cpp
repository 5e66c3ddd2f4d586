// The RTF reader on arbitrary bytes: it never crashes or hangs, and whatever
// it reads, the RTF we write of it reads back to the same text and formats.

#include "FuzzSupport.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QFont& defaultFont() {
    static const QFont font(QStringLiteral("Arial"), 8);
    return font;
}

// What the writer keeps of a character's format, as one comparable text.
QString formatKey(const QTextCharFormat& f, const QTextBlock& block) {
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
QStringList describe(const QTextDocument& document) {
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

QString read(const QByteArray& rtf, QTextDocument& document) {
    document.setDefaultFont(defaultFont());
    QTextCursor cursor(&document);
    RtfReader::read(rtf, cursor);
    return document.toRawText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    QTextDocument first;
    const QString text = read(input, first);
    const QString written = RtfWriter::write(first, 0, first.characterCount() - 1, defaultFont());
    fuzz::check(written.size() == written.toLatin1().size(), "written RTF is not ASCII");
    QTextDocument second;
    const QString again = read(written.toLatin1(), second);
    fuzz::check(again == text, "written RTF reads back to other text",
                QStringLiteral("first:  %1\nsecond: %2\nRTF: %3")
                    .arg(text.toHtmlEscaped(), again.toHtmlEscaped(), written));
    const QStringList before = describe(first), after = describe(second);
    fuzz::check(before == after, "written RTF reads back to other formats",
                QStringLiteral("first:\n%1\nsecond:\n%2\nRTF: %3")
                    .arg(before.join('\n'), after.join('\n'), written));
    return 0;
}
