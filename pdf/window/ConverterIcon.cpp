/*
 * Draws the icon as shapes on a 48 x 48 grid and scales the painter to the size asked for, so that
 * each size in converterIcon() is drawn afresh rather than shrunk from a larger picture.
 */
#include "ConverterIcon.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QPixmap converterPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so the area around the sheet must be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);
    paintConverterIcon(painter);
    return pixmap;
}

void paintConverterIcon(QPainter& painter) {
    // The sheet with its top right corner folded over.
    QPainterPath sheet;
    sheet.moveTo(9, 3);
    sheet.lineTo(31, 3);
    sheet.lineTo(41, 13);
    sheet.lineTo(41, 45);
    sheet.lineTo(9, 45);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(90, 90, 90), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(31, 3);
    fold.lineTo(31, 13);
    fold.lineTo(41, 13);
    painter.setBrush(QColor(220, 220, 220));
    painter.drawPath(fold);

    // Lines of text.
    painter.setPen(QPen(QColor(120, 140, 170), 2));
    // Four lines, at 10, 14, 18 and 22; the first stops at 27 to stay clear of the fold, which
    // starts at 31.
    for (int y = 10; y <= 22; y += 4)
        painter.drawLine(QLineF(13, y, y == 10 ? 27 : 37, y));

    // The band that says what the page becomes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRoundedRect(QRectF(4, 27, 34, 14), 2, 2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A pixel size follows the painter's scale, so the word keeps its proportion to the band.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 27, 34, 14), Qt::AlignCenter, QStringLiteral("PDF"));
}

QIcon converterIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(converterPixmap(size));
    return icon;
}
