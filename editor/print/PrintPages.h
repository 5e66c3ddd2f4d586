#pragma once

#include <QList>
#include <QRectF>

#include <functional>

class FormatRange;
class QPainter;

// The pages of a composed print text in one text rectangle: counted once,
// with the first character of every page kept, so a page is drawn from its
// start without laying out the pages before it again.
class PrintPages {
public:
    PrintPages(const FormatRange& range, const QRectF& textRect);

    // Lays out all pages without drawing. `between` runs after each page
    // with the first character of the next one; when it returns false the
    // count stops. False when a page cannot hold a single line or the count
    // was stopped (then `stopped()`).
    bool count(const std::function<bool(int next)>& between = {});
    bool stopped() const { return wasStopped; }
    // At least 1 once counted (an empty text still has its page).
    int pageCount() const { return int(starts.size()); }
    // First character of page n (1-based, clamped to the pages there are).
    int pageStart(int page) const;
    // Draws page n (clamped) with `painter`, which maps the measuring
    // device's pixels onto its own.
    void draw(int page, QPainter* painter) const;

private:
    const FormatRange& range;
    QRectF rect;
    QList<int> starts;
    bool wasStopped = false;
};
