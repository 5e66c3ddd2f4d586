#pragma once

#include <QList>
#include <QRect>

// Places for arranged document windows inside the frame's client area.
class TileLayout {
public:
    // `count` windows tiled in `area`. Tiling horizontally stacks them one
    // above the other, vertically puts them side by side; from four windows on
    // they form a grid whose rows (or columns) take what is left over.
    static QList<QRect> tiles(int count, const QRect& area, Qt::Orientation stacking);
    // Icons of minimised windows in rows along the bottom edge, left to right.
    static QList<QRect> icons(int count, const QRect& area, const QSize& icon);
};
