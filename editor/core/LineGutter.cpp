#include "LineGutter.h"

#include <QFontMetricsF>

#include <cmath>

// The height of a line of text in this font as the text box lays out its
// rows: the line spacing rounded up to whole pixels.
double LineGutter::rowHeight(const QFontMetricsF& metrics) {
    return std::ceil(metrics.lineSpacing());
}

int LineGutter::visibleCount(double boxHeight, double lineHeight) {
    if (lineHeight <= 0)
        return 0;
    return int(std::nearbyint(boxHeight / lineHeight)); // default rounding: halves to even
}

QString LineGutter::numberText(int number) {
    return (number < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           QString::number(std::abs(number));
}

LineGutter::View LineGutter::layout(const QFont& font, int firstLine, int boxHeight) {
    const QFontMetricsF metrics(font);
    View view;
    view.first = firstLine;
    view.lineHeight = rowHeight(metrics);
    view.charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    view.count = visibleCount(boxHeight, view.lineHeight);
    const double digits = metrics.horizontalAdvance(QString::number(firstLine + view.count));
    view.width = int(std::ceil(digits + view.charWidth + 3));
    return view;
}
