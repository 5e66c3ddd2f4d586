/*
 * Draws the logo as vector shapes in fixed 64-unit coordinates, which the pixmap version scales to
 * the wanted size. Later shapes cover earlier ones, so the drawing order matters.
 */
#include "QuilloLogo.h"

#include <QPainter>
#include <QPainterPath>

QPixmap quilloLogo(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 32 the factor is 0.5 and the outline is 1 pixel wide.
    painter.scale(size / 64.0, size / 64.0);
    paintQuilloLogo(painter);
    return pixmap;
}

// The painter keeps the last pen and brush set here.
void paintQuilloLogo(QPainter& painter) {
    // The sheet with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x30, 0x4a, 0x6e), 2));
    painter.setBrush(QColor(0xfb, 0xfb, 0xf7));
    painter.drawPath(sheet);
    painter.setBrush(QColor(0xd8, 0xe0, 0xea));
    painter.drawPolygon(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));

    // Written lines.
    painter.setPen(QPen(QColor(0x7a, 0x8c, 0xa8), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int y = 24; y <= 50; y += 7)
        painter.drawLine(QPointF(16, y), QPointF(y == 50 ? 32 : 46, y));

    // The quill across the sheet.
    QPainterPath quill;
    quill.moveTo(30, 54);
    quill.cubicTo(38, 36, 50, 18, 62, 6);
    // The second curve returns to the start, closing the shape for filling; the nib starts there
    // too.
    quill.cubicTo(56, 22, 46, 38, 30, 54);
    painter.setPen(QPen(QColor(0x8a, 0x3b, 0x12), 1.2));
    painter.setBrush(QColor(0xd9, 0x77, 0x2b));
    painter.drawPath(quill);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(30, 54), QPointF(27, 58));
}
