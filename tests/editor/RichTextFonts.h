#pragma once

// The font family of every run of a rich text box, in order: what a test
// compares to see that rich text kept its own fonts. Read from the box's
// formatted copy of its content.

#include "RichTextBox.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

inline QStringList fontFamiliesOf(const RichTextBox* box) {
    QStringList families;
    const std::unique_ptr<QTextDocument> content = box->formattedCopy();
    for (QTextBlock block = content->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            families << it.fragment().charFormat().font().family();
    return families;
}

#include <QBrush>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>

// Every run of text with all its character and paragraph formats, in
// words: what a test compares to see that formats came back exactly.
inline QString describeFormat(const QTextFormat& format) {
    QStringList parts;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant& value = it.value();
        QString shown;
        if (value.typeId() == QMetaType::QBrush) {
            const QBrush brush = value.value<QBrush>();
            shown = QString::number(brush.style()) + brush.color().name();
        } else if (value.typeId() == QMetaType::QColor) {
            shown = value.value<QColor>().name();
        } else {
            shown = value.toString();
            if (shown.isEmpty())
                shown = QString::fromLatin1(value.typeName());
        }
        parts << QString::number(it.key(), 16) + "=" + shown;
    }
    return parts.join(QLatin1Char(' '));
}

inline QStringList formatRunsOf(const RichTextBox* box) {
    QStringList runs;
    const std::unique_ptr<QTextDocument> content = box->formattedCopy();
    for (QTextBlock block = content->begin(); block.isValid(); block = block.next()) {
        runs << "paragraph: " + describeFormat(block.blockFormat());
        QString text, format;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString here = describeFormat(it.fragment().charFormat());
            if (here != format && !text.isEmpty()) {
                runs << text + " | " + format;
                text.clear();
            }
            format = here;
            text += it.fragment().text();
        }
        if (!text.isEmpty())
            runs << text + " | " + format;
    }
    return runs;
}

// The font (family, size, bold, italic, underline, strike-through) of every
// character.
inline QStringList characterFontsOf(const RichTextBox* box) {
    QStringList fonts;
    const std::unique_ptr<QTextDocument> content = box->formattedCopy();
    QTextCursor cursor(content.get());
    for (int pos = 1; pos < content->characterCount(); ++pos) {
        cursor.setPosition(pos);
        fonts << cursor.charFormat().font().toString();
    }
    return fonts;
}
