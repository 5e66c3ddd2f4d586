#include "FormatRange.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// Characters below Hebrew are shaped one by one: their advances add up.
constexpr int simpleScriptEnd = 0x0590;
// Room for kerning between the summed advances and the shaped line.
constexpr qreal kerningMargin = 1.05;

QTextOption layoutOption(qreal tabDistance) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabDistance);
    return option;
}

// Where the first tab of a line ends for a given option distance.
qreal firstTabEnd(const QFont& font, QPaintDevice* device, qreal optionDistance) {
    QTextLayout layout(QStringLiteral("\tx"), font, device);
    layout.setTextOption(layoutOption(optionDistance));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    const qreal x = line.cursorToX(1);
    layout.endLayout();
    return x;
}

} // namespace

FormatRange::FormatRange(const QString& composed, const QFont& textFont, QPaintDevice* measure,
                         int pieceLength)
    : text(composed), length(int(composed.size())), font(textFont, measure), device(measure),
      chunk(std::max(pieceLength, 16)), advances(simpleScriptEnd, -1) {
    int start = 0;
    while (true) {
        starts.append(start);
        const int end = int(text.indexOf(lineEnd, start));
        if (end < 0)
            break;
        start = end + 2;
    }
    // The toolkit scales a layout's tab distance by the device's resolution
    // when no text document holds the layout: measure how much.
    const qreal probe = 1000;
    const qreal reached = firstTabEnd(font, device, probe);
    tabOptionScale = reached > 0 ? probe / reached : 1;
    tabStop = 8 * QFontMetricsF(font, measure).horizontalAdvance(QLatin1Char(' '));

    QTextLayout sample(QStringLiteral("x"), font, device);
    sample.beginLayout();
    QTextLine line = sample.createLine();
    line.setLineWidth(1e7);
    lineHeight = line.height();
    sample.endLayout();
}

void FormatRange::setTabStopPoints(qreal points) {
    if (points > 0)
        tabStop = points * device->logicalDpiX() / 72.0;
}

int FormatRange::paragraphAt(int position) const {
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return int(after - starts.begin()) - 1;
}

int FormatRange::paragraphLength(int paragraph) const {
    const int end = paragraph + 1 < starts.size() ? starts[paragraph + 1] - 2 : length;
    return end - starts[paragraph];
}

qreal FormatRange::advance(QChar c) const {
    const ushort code = c.unicode();
    if (code >= simpleScriptEnd || code < 0x20 || (code >= 0x7f && code < 0xa0))
        return -1;
    qreal& known = advances[code];
    if (known < 0) {
        const QFontMetricsF metrics(font, device);
        known = metrics.inFont(c) ? metrics.horizontalAdvance(c) : -2;
    }
    return known;
}

// True only when the paragraph's full layout is one line of `lineHeight`:
// every character in the primary font (no fallback font changes the line's
// height), and even advances made larger for kerning, with tabs moved to
// the stop after that larger position, stay within the width.
bool FormatRange::surelyOneLine(int paragraph, qreal width) const {
    const int start = starts[paragraph];
    const int end = start + paragraphLength(paragraph);
    qreal x = 0;
    for (int i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            x = (std::floor(x / tabStop) + 1) * tabStop;
        } else {
            const qreal step = advance(c);
            if (step < 0)
                return false;
            x += step * kerningMargin;
        }
        if (x > width)
            return false;
    }
    return true;
}

int FormatRange::format(int first, const QRectF& rect, QPainter* painter) const {
    if (first >= length)
        return length;
    first = std::max(first, 0);
    const QTextOption option = layoutOption(tabStop * tabOptionScale);
    const qreal width = rect.width();
    qreal y = rect.top();
    bool placed = false;
    int paragraph = paragraphAt(first);
    int offset = first - starts[paragraph];
    if (offset > paragraphLength(paragraph)) { // inside a line end
        ++paragraph;
        offset = 0;
    }
    const bool counting = !painter && shortcuts && width > 0 && tabStop > 0;
    for (; paragraph < starts.size(); ++paragraph, offset = 0) {
        if (counting && offset == 0 && surelyOneLine(paragraph, width)) {
            if (y + lineHeight > rect.bottom())
                return placed ? starts[paragraph] : NoProgress;
            y += lineHeight;
            placed = true;
            continue;
        }
        const int paragraphStart = starts[paragraph];
        const int size = paragraphLength(paragraph);
        // A long paragraph is laid out a piece at a time, so a page costs
        // what it shows and not the rest of the paragraph. A piece's last
        // line may be cut short by the piece's end: it is laid out again at
        // the start of the next piece.
        int piece = chunk;
        while (true) {
            const bool whole = size - offset <= piece;
            QTextLayout layout(text.mid(paragraphStart + offset, whole ? size - offset : piece),
                               font, device);
            layout.setTextOption(option);
            layout.beginLayout();
            int again = -1; // where the next piece starts
            QTextLine line = layout.createLine();
            while (line.isValid()) {
                line.setLineWidth(std::max<qreal>(width, 0));
                QTextLine next = layout.createLine();
                if (!whole && !next.isValid()) {
                    again = line.textStart();
                    break;
                }
                if (width <= 0 || y + line.height() > rect.bottom()) {
                    layout.endLayout();
                    return placed ? paragraphStart + offset + line.textStart() : NoProgress;
                }
                line.setPosition(QPointF(0, 0));
                if (painter)
                    line.draw(painter, QPointF(rect.left(), y));
                y += line.height();
                placed = true;
                line = next;
            }
            layout.endLayout();
            if (again < 0)
                break;
            if (again == 0)
                piece *= 2; // one line longer than the piece: take more
            offset += again;
        }
    }
    return length;
}
