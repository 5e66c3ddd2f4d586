#include "FormatRange.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
const QString lineEnd = QStringLiteral("\r\n");
}

FormatRange::FormatRange(const QString& text, const QFont& textFont, QPaintDevice* measure,
                         int pieceLength)
    : length(int(text.size())), font(textFont, measure), device(measure),
      chunk(std::max(pieceLength, 16)) {
    int start = 0;
    while (true) {
        const int end = int(text.indexOf(lineEnd, start));
        starts.append(start);
        paragraphs.append(text.mid(start, (end < 0 ? length : end) - start));
        if (end < 0)
            break;
        start = end + 2;
    }
    tabStop = 8 * QFontMetricsF(font, measure).horizontalAdvance(QLatin1Char(' '));
}

int FormatRange::paragraphAt(int position) const {
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return int(after - starts.begin()) - 1;
}

int FormatRange::format(int first, const QRectF& rect, QPainter* painter) const {
    if (first >= length)
        return length;
    first = std::max(first, 0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabStop);
    const qreal width = rect.width();
    qreal y = rect.top();
    bool placed = false;
    int paragraph = paragraphAt(first);
    int offset = first - starts[paragraph];
    if (offset > paragraphs[paragraph].size()) { // inside a line end
        ++paragraph;
        offset = 0;
    }
    for (; paragraph < paragraphs.size(); ++paragraph, offset = 0) {
        const QString& text = paragraphs[paragraph];
        // A long paragraph is laid out a piece at a time, so a page costs
        // what it shows and not the rest of the paragraph. A piece's last
        // line may be cut short by the piece's end: it is laid out again at
        // the start of the next piece.
        int piece = chunk;
        while (true) {
            const bool whole = text.size() - offset <= piece;
            QTextLayout layout(whole ? text.mid(offset) : text.mid(offset, piece), font, device);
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
                    return placed ? starts[paragraph] + offset + line.textStart() : NoProgress;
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
