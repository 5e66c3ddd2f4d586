/*
 * Computes window rectangles without touching a window. tiles splits the area into lanes and each
 * lane into cells through runs, cascade repeats one size at growing offsets, and icons counts rows
 * upwards from the bottom. Each returns one rectangle per window, in order, but tiles and cascade
 * return none for an empty area.
 */
#include "TileLayout.h"

#include <QtMath>

namespace {

// Splits `length` into `parts` runs; the last takes the remainder.
QList<QPair<int, int>> runs(int start, int length, int parts) {
    QList<QPair<int, int>> list;
    const int step = length / parts;
    for (int i = 0; i < parts; ++i)
        list.append({start + i * step, i == parts - 1 ? length - i * step : step});
    return list;
}

} // namespace

QList<QRect> TileLayout::tiles(int count, const QRect& area, Qt::Orientation stacking) {
    QList<QRect> places;
    if (count <= 0 || area.isEmpty())
        return places;
    // Up to three windows share one column (or row); more make a grid.
    const int lanes = count < 4 ? 1 : int(qCeil(qSqrt(count)));
    const bool rows = stacking == Qt::Vertical;
    const auto laneRuns =
        rows ? runs(area.left(), area.width(), lanes) : runs(area.top(), area.height(), lanes);
    int placed = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        // Divides the windows left by the lanes left, so later lanes take the extra ones: 5
        // windows in 3 lanes become 1, 2 and 2.
        const int inLane = (count - placed) / (lanes - lane);
        const auto cells = rows ? runs(area.top(), area.height(), inLane)
                                : runs(area.left(), area.width(), inLane);
        for (const auto& cell : cells) {
            const auto& across = laneRuns.at(lane);
            places << (rows ? QRect(across.first, cell.first, across.second, cell.second)
                            : QRect(cell.first, across.first, cell.second, across.second));
        }
        placed += inLane;
    }
    return places;
}

QList<QRect> TileLayout::cascade(int count, const QRect& area, int step) {
    QList<QRect> places;
    if (count <= 0 || area.isEmpty())
        return places;
    step = qMax(1, step);
    const int spread = (count - 1) * step;
    const QSize size(qMax(area.width() * 3 / 4, area.width() - spread),
                     qMax(area.height() * 3 / 4, area.height() - spread));
    // Counts the offsets that fit before a window would cross the edge. An 800 x 600 area with 20
    // windows and step 20 gives size 600 x 450 and 1 + min(10, 7) = 8, so the ninth window is back
    // at the top left.
    const int fitting =
        1 + qMin((area.width() - size.width()) / step, (area.height() - size.height()) / step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % fitting) * step;
        places << QRect(area.topLeft() + QPoint(offset, offset), size);
    }
    return places;
}

QList<QRect> TileLayout::icons(int count, const QRect& area, const QSize& icon) {
    QList<QRect> places;
    const int perRow = qMax(1, area.width() / qMax(1, icon.width()));
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // QRect::bottom() is top + height - 1, hence the + 1.
        places << QRect(QPoint(area.left() + column * icon.width(),
                               area.bottom() + 1 - (row + 1) * icon.height()),
                        icon);
    }
    return places;
}
