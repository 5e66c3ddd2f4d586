/*
 * Paints a column of line numbers and keeps bookmark labels on top of it. showNumbers stores a
 * finished layout, and paintEvent reads that copy at each repaint, so the numbers change through
 * that call alone. The markers are child labels in one list whose element 0 is a hidden template:
 * a left click appends a label with the same picture, and removeMarkers cuts the list back to the
 * template.
 */
#include "GutterPicture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int markerSize = 16;
}

GutterPicture::GutterPicture(QWidget* parent) : QWidget(parent) {
    // Qt fills the widget with the palette's Window colour only while this is on; the background
    // given to setColors shows through it.
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Line numbers"));
    auto* base = new QLabel(this);
    base->setObjectName(QStringLiteral("imgMarkers0"));
    base->setPixmap(markerPicture());
    base->setFixedSize(markerSize, markerSize);
    base->setEnabled(false);
    base->hide();
    // Must stay element 0: placeMarker copies its picture and MarkerCount leaves it out of the
    // count.
    imgMarkers << base;
}

void GutterPicture::setColors(const QColor& back, const QColor& digits) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, back);
    colours.setColor(QPalette::WindowText, digits);
    setPalette(colours);
}

void GutterPicture::showNumbers(const LineGutter::View& view) {
    current = view;
    if (width() != view.width) {
        setFixedWidth(view.width);
        // The markers keep their right edge on the gutter's, so that they
        // stay in view when it narrows.
        for (int i = 1; i < imgMarkers.size(); ++i)
            imgMarkers.at(i)->move(view.width - markerSize, imgMarkers.at(i)->y());
    }
    update();
}

void GutterPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const double ascent = QFontMetricsF(font()).ascent();
    // With first 0 and count 30, i runs from 0 to 31 and the numbers 1 to 32 are drawn. drawText
    // takes the baseline, hence the ascent added to each row's top.
    for (int i = 0; i < current.numberCount(); ++i)
        painter.drawText(QPointF(0, current.top + i * current.lineHeight + ascent),
                         LineGutter::numberText(current.first + i + 1));
}

void GutterPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        placeMarker(int(event->position().y()));
}

// The x position comes from the stored view, so showNumbers has to have run before a marker is
// placed.
void GutterPicture::placeMarker(int y) {
    auto* marker = new QLabel(this);
    marker->setObjectName(QStringLiteral("imgMarkers") + QString::number(imgMarkers.size()));
    marker->setPixmap(imgMarkers.first()->pixmap());
    marker->setFixedSize(markerSize, markerSize);
    marker->move(current.width - markerSize, y);
    marker->show();
    imgMarkers << marker;
}

// Placed markers have the indexes 1 to MarkerCount(); 0 gives the hidden template. The index is
// not checked.
QWidget* GutterPicture::marker(int index) const {
    return imgMarkers.at(index);
}

void GutterPicture::removeMarkers() {
    // Deleting a child label also takes it off this widget, so list and screen stay in step.
    while (imgMarkers.size() > 1)
        delete imgMarkers.takeLast();
}

// A small red bookmark ribbon with a dark outline and a light fold.
QPixmap GutterPicture::markerPicture() {
    QPixmap picture(markerSize, markerSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(3.5, 1.5);
    ribbon.lineTo(12.5, 1.5);
    ribbon.lineTo(12.5, 14.5);
    ribbon.lineTo(8, 10.5);
    ribbon.lineTo(3.5, 14.5);
    ribbon.closeSubpath();
    painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
    painter.setBrush(QColor(0xd8, 0x30, 0x30));
    painter.drawPath(ribbon);
    painter.setPen(QPen(QColor(0xf4, 0xa0, 0xa0), 1));
    painter.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 10.5));
    return picture;
}
