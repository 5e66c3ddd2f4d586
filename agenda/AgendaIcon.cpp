#include "AgendaIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace AgendaIcon {

QImage draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    paint(p);
    return image;
}

void paint(QPainter& p) {
    // Cover and the page edges on the right.
    p.setPen(QPen(QColor(20, 70, 40), 1.5));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(10, 5, 33, 39), 3, 3);
    p.setBrush(QColor(40, 120, 70));
    p.drawRoundedRect(QRectF(6, 3, 33, 40), 3, 3);

    // A calendar page on the cover: a red header and a grid of days.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 12, 21, 20));
    p.setBrush(QColor(200, 50, 40));
    p.drawRect(QRectF(13, 12, 21, 5));
    p.setBrush(QColor(60, 60, 60));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(15 + col * 4.5, 19.5 + row * 4, 2.5, 2.5));

    // Binding rings on the spine.
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.setBrush(Qt::NoBrush);
    for (int y : {10, 20, 30, 38})
        p.drawArc(QRectF(3, y - 2, 6, 4), 0, 360 * 16);
}

} // namespace AgendaIcon
