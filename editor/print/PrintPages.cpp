/*
 * Splits the text into pages by calling the layout again and again, each time from the character
 * where the last page ended. The layout is held by reference and must outlive this object.
 */
#include "PrintPages.h"

#include "FormatRange.h"

#include <QtGlobal>

PrintPages::PrintPages(const FormatRange& layout, const QRectF& textRect)
    : range(layout), rect(textRect) {}

bool PrintPages::count(const std::function<bool(int next)>& between) {
    starts = {0};
    wasStopped = false;
    int first = 0;
    while (true) {
        const int next = range.format(first, rect);
        if (next == FormatRange::NoProgress) {
            // A failed count drops its partial list, so pageCount() is then 1 and only the return
            // value tells failure.
            starts = {0};
            return false;
        }
        if (next >= range.textLength())
            return true;
        starts.append(next);
        first = next;
        if (between && !between(next)) {
            starts = {0};
            wasStopped = true;
            return false;
        }
    }
}

int PrintPages::pageStart(int page) const {
    if (starts.isEmpty())
        return 0;
    return starts[qBound(1, page, int(starts.size())) - 1];
}

void PrintPages::draw(int page, QPainter* painter) const {
    range.format(pageStart(page), rect, painter);
}
