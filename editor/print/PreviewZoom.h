#pragma once

#include <QSize>
#include <QString>

// The preview's five zoom levels: 1 "150" (the page's area times 1.5, so
// each side times the square root of 1.5), 2 "100", 3 "75", 4 "50", 5 "25".
namespace PreviewZoom {

constexpr int Levels = 5;

QString text(int level);
// The level of a zoom list text; 0 when it is none of them.
int levelOf(const QString& text);
// The picture of a level in whole twips for a full-size page of `full`
// twips; an invalid size when a side does not fit 16 bits.
QSize pictureTwips(int level, const QSize& full);

// Which zoom buttons a level leaves enabled.
struct Buttons {
    bool zoomIn = true;
    bool zoomOut = true;
};
Buttons buttons(int level);
// One level in (towards 1) or out (towards 5); the same level at the end.
int zoomIn(int level);
int zoomOut(int level);

} // namespace PreviewZoom
