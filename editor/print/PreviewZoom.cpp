/*
 * Maps zoom levels to list texts, picture sizes and button states. Levels count from 1 while the
 * text table counts from 0, hence the level - 1 in each lookup.
 */
#include "PreviewZoom.h"

#include <cmath>

namespace PreviewZoom {

namespace {
const char* const texts[Levels] = {"150", "100", "75", "50", "25"};

// Whole twips, halves to even (the default rounding mode).
int scaled(int twips, int level) {
    switch (level) {
    case 1:
        return int(std::nearbyint(twips * std::sqrt(1.5)));
    case 2:
        return twips;
    default:
        return int(std::nearbyint(twips * (level == 3 ? 0.75 : level == 4 ? 0.5 : 0.25)));
    }
}
} // namespace

QString text(int level) {
    return level >= 1 && level <= Levels ? QString::fromLatin1(texts[level - 1]) : QString();
}

int levelOf(const QString& zoomText) {
    for (int level = 1; level <= Levels; ++level)
        if (zoomText == QLatin1String(texts[level - 1]))
            return level;
    return 0;
}

QSize pictureTwips(int level, const QSize& full) {
    const int width = scaled(full.width(), level);
    const int height = scaled(full.height(), level);
    // Both sides are tested after scaling, so a page may fail at level 1 only: a side of 11906
    // twips becomes 14582 there and passes, one of 26755 becomes 32768 and does not.
    if (width > 32767 || height > 32767)
        return QSize();
    return QSize(width, height);
}

Buttons buttons(int level) {
    return {level != 1, level != Levels};
}

int zoomIn(int level) {
    return level > 1 ? level - 1 : 1;
}

int zoomOut(int level) {
    return level < Levels ? level + 1 : Levels;
}

} // namespace PreviewZoom
