#pragma once

#include "LineGutter.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPixmap;

// The gutter `picLines` of a document window: it draws the line numbers of
// the last layout it was given and takes the markers (`imgMarkers`) the user
// drops with the left mouse button. Markers stay where they were dropped.
class GutterPicture : public QWidget {
    Q_OBJECT
public:
    explicit GutterPicture(QWidget* parent = nullptr);

    // Background and digit colours.
    void setColors(const QColor& back, const QColor& digits);
    // Draws these numbers; the gutter takes the view's width.
    void showNumbers(const LineGutter::View& view);
    const LineGutter::View& view() const { return current; }

    int MarkerCount() const { return int(imgMarkers.size()) - 1; }
    // Places a marker at this height, its right edge on the gutter's.
    void placeMarker(int y);
    QWidget* marker(int index) const;
    // A window used again for another document starts without markers.
    void removeMarkers();

    // The 16 by 16 marker picture, drawn in code.
    static QPixmap markerPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LineGutter::View current;
    QList<QLabel*> imgMarkers; // element 0: the hidden template
};
