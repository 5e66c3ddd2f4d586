/*
 * Scales by horizontal DPI, rounding to nearest: at 96, 15 twips make 1 pixel.
 */
#include "Twips.h"

#include <QWidget>

namespace Twips {

int toPixels(const QWidget* widget, int twips) {
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

} // namespace Twips
