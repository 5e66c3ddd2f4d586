/*
 * Draws a banner title upwards by moving the painter's origin near the strip's bottom and turning
 * it.
 */
#include "modRotateText.h"

#include <QPainter>
#include <QWidget>

void DrawBannerText(QWidget* picture, QPainter& painter, const QString& text) {
    const double twipsPerPixel = 1440.0 / picture->logicalDpiY();
    // At 96 dpi a pixel is 15 twips, so 9 points, 180 twips, give 12 pixels.
    QFont font(picture->font().family());
    // The character height in pixels; weight and slant stay normal.
    font.setPixelSize(qMax(1, qRound(picture->font().pointSizeF() * 20 / twipsPerPixel)));
    painter.save();
    painter.setFont(font);
    painter.setPen(picture->palette().color(picture->foregroundRole()));
    painter.translate(0, picture->contentsRect().height() - 100 / twipsPerPixel);
    painter.rotate(-90);
    painter.drawText(QPointF(0, painter.fontMetrics().ascent()), text);
    painter.restore();
}
