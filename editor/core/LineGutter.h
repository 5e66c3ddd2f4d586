#pragma once

#include <QString>

class QFont;
class QFontMetricsF;

// The arithmetic of the line-number gutter: how many numbers fill the text
// box's height, how each reads and how wide the gutter must be. Work is
// proportional to the numbers in view, never to the document.
class LineGutter {
public:
    struct View {
        int first = 0;         // 0-based index of the top line in view
        int count = 0;         // box height / line height, halves to even
        double lineHeight = 0; // height of a line of text in the gutter's font
        double charWidth = 0;  // width of "0"
        int width = 0;         // the gutter's width in pixels
        double top = 0;        // where the top row in view begins, in the gutter
        // Numbers drawn: first + 1 up to first + count + 2.
        int numberCount() const { return count + 2; }
    };

    static View layout(const QFont& font, int firstLine, int boxHeight);
    // Height / line height rounded to the nearest whole number, halves to even.
    static int visibleCount(double boxHeight, double lineHeight);
    // Height of one line of text, as the text box spaces its rows.
    static double rowHeight(const QFontMetricsF& metrics);
    // The number as the numeric print shows it: a blank in place of the sign.
    static QString numberText(int number);
};
