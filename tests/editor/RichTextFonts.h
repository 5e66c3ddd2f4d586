#pragma once

// The font family of every run of a rich text box, in order: what a test
// compares to see that rich text kept its own fonts.

#include "RichTextBox.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

inline QStringList fontFamiliesOf(const RichTextBox* box) {
    QStringList families;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            families << it.fragment().charFormat().font().family();
    return families;
}
