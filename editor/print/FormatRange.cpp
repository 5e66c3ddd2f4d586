#include "FormatRange.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
const QString lineEnd = QStringLiteral("\r\n");
}

FormatRange::FormatRange(const QString& text, const QFont& textFont, QPaintDevice* measure)
    : length(int(text.size())), font(textFont, measure), device(measure) {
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
        QTextLayout layout(paragraphs[paragraph].mid(offset), font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 0));
            if (width <= 0 || y + line.height() > rect.bottom()) {
                layout.endLayout();
                return placed ? starts[paragraph] + offset + line.textStart() : NoProgress;
            }
            line.setPosition(QPointF(0, 0));
            if (painter)
                line.draw(painter, QPointF(rect.left(), y));
            y += line.height();
            placed = true;
        }
        layout.endLayout();
    }
    return length;
}
