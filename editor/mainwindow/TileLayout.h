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
    // `count` windows cascaded in `area`, each `step` pixels right of and below
    // the one before. Each is as large as the cascade allows but never less
    // than three quarters of the area, so a window always stays usable; when
    // the steps reach the area's edge they start again at its top left.
    static QList<QRect> cascade(int count, const QRect& area, int step);
    // Icons of minimised windows in rows along the bottom edge, left to right.
    static QList<QRect> icons(int count, const QRect& area, const QSize& icon);
};
