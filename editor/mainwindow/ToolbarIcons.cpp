/*
 * Draws the toolbar pictures from code on a 16 by 16 grid instead of loading image files. icon
 * asks picture for each mode and pixel ratio; picture looks the key up in the drawings table,
 * scales a painter to the grid and hands it to the drawing wrapped in a Pen. The normal picture
 * then passes through softened, while the highlighted one keeps its full colours. Pen and brush
 * settings persist in the painter, so a drawing that goes on after a helper must set what it needs
 * again.
 */
#include "ToolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// The shared palette.
const QColor ink(0x37, 0x47, 0x4f);
const QColor paper(0xfb, 0xfc, 0xfd);
const QColor blue(0x1e, 0x88, 0xe5);
const QColor green(0x43, 0xa0, 0x47);
const QColor amber(0xf9, 0xa8, 0x25);
const QColor red(0xe5, 0x39, 0x35);
const QColor grey(0x90, 0xa4, 0xae);

// Drawing helpers on the 16-unit grid; the painter is already scaled.
class Pen {
public:
    explicit Pen(QPainter& painter) : p(painter) {}

    void outline(qreal width = 1.0) {
        p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void fill(const QColor& colour) { p.setBrush(colour); }

    // A sheet of paper with a folded corner and a few text lines.
    void page(const QRectF& r, bool lines = true) {
        const qreal fold = r.width() * 0.35;
        QPainterPath path;
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - fold, r.top());
        path.lineTo(r.right(), r.top() + fold);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        outline();
        fill(paper);
        p.drawPath(path);
        p.drawPolyline(QPolygonF{QPointF(r.right() - fold, r.top()),
                                 QPointF(r.right() - fold, r.top() + fold),
                                 QPointF(r.right(), r.top() + fold)});
        if (!lines)
            return;
        p.setPen(QPen(grey, 0.8));
        // For the 10 x 13 sheet of "New" the fold is 3.5, so lines lie at y = 6.5, 8.5, 10.5 and
        // 12.5, below the fold and clear of the lower edge. The thin grey pen stays set
        // afterwards.
        for (qreal y = r.top() + fold + 1.5; y < r.bottom() - 1; y += 2)
            p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
    }

    // A document window: title bar in blue over a white body.
    void window(const QRectF& r) {
        outline();
        fill(paper);
        p.drawRect(r);
        // No pen and an inset of 0.5 keep the bar inside the outline. Its height is a third of the
        // window's, 2 for a height of 6, but at most 3. The painter is left without a pen.
        p.setPen(Qt::NoPen);
        fill(blue);
        p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, qMin(3.0, r.height() / 3)));
    }

    // The label takes the lower half and the shutter about the top third. The fixed insets need a
    // width of more than 7 units, or the shutter has no width left.
    void floppy(const QRectF& r) {
        outline();
        fill(blue);
        p.drawRoundedRect(r, 1, 1);
        fill(paper);
        p.drawRect(QRectF(r.left() + 2.5, r.top() + r.height() * 0.5, r.width() - 5,
                          r.height() * 0.5 - 0.5));
        fill(grey);
        p.drawRect(QRectF(r.left() + 3.5, r.top(), r.width() - 7, r.height() * 0.32));
    }

    void magnifier(const QPointF& centre, qreal radius) {
        outline(1.6);
        // The handle goes first so that the lens covers its upper end. It starts at 0.7 radius on
        // both axes, about 0.99 radius from the centre and so at the rim.
        p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
                   centre + QPointF(radius * 1.9, radius * 1.9));
        outline();
        QColor glass = blue.lighter(170);
        fill(glass);
        p.drawEllipse(centre, radius, radius);
    }

    // A filled arrow head with a short stem, pointing along `direction`.
    void arrow(const QPointF& tip, const QPointF& direction, const QColor& colour, qreal size) {
        // d runs along the arrow and n across it, both of length size for a unit direction; a
        // longer direction enlarges the arrow. The tail ends 1.6 d behind the tip, so size 2.6
        // gives a length of 4.16.
        const QPointF d = direction * size;
        const QPointF n(-d.y(), d.x());
        QPolygonF head{tip,
                       tip - d + n * 0.8,
                       tip - d * 0.55 + n * 0.3,
                       tip - d * 1.6 + n * 0.3,
                       tip - d * 1.6 - n * 0.3,
                       tip - d * 0.55 - n * 0.3,
                       tip - d - n * 0.8};
        p.setPen(QPen(colour.darker(140), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        fill(colour);
        p.drawPolygon(head);
    }

    // A curved arrow for Undo (pointing left) or Redo (pointing right).
    void turnArrow(bool left) {
        p.save();
        if (!left) {
            // Mirrors x to 16 - x, so the curve's start at x = 4 moves to 12. save and restore
            // keep the mirroring out of later drawing.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        QPainterPath path;
        path.moveTo(4, 7);
        path.cubicTo(7, 3.5, 13.5, 4, 13.5, 9);
        path.cubicTo(13.5, 11.5, 12, 13, 10, 13.5);
        // An open path would be filled as if it were closed, hence no brush. The curve is then
        // stroked twice: 1.8 of blue over 3.2 of dark blue leaves a border of 0.7 on each side.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(blue.darker(130), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(blue, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        arrow(QPointF(1.5, 9.5), QPointF(-0.6, 0.75), blue, 3.2);
        p.restore();
    }

    QPainter& p;
};

using Drawing = std::function<void(Pen&)>;

// The table is built on the first call and shared afterwards. Keys are compared exactly, case
// included.
const QHash<QString, Drawing>& drawings() {
    static const QHash<QString, Drawing> table = {
        {"New",
         [](Pen& d) {
             d.page(QRectF(3, 1.5, 10, 13));
             d.p.setPen(QPen(green.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
             d.p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
             d.p.drawLine(QPointF(10, 12.5), QPointF(15, 12.5));
         }},
        {"Open",
         [](Pen& d) {
             d.outline();
             d.fill(amber.darker(115));
             d.p.drawPolygon(QPolygonF{QPointF(1.5, 3.5), QPointF(5.5, 3.5), QPointF(7, 5),
                                       QPointF(13, 5), QPointF(13, 13.5), QPointF(1.5, 13.5)});
             d.fill(amber);
             d.p.drawPolygon(QPolygonF{QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5),
                                       QPointF(13, 13.5)});
         }},
        {"Save", [](Pen& d) { d.floppy(QRectF(2, 2, 12, 12)); }},
        {"saveAll",
         [](Pen& d) {
             d.floppy(QRectF(1, 1, 10, 10));
             d.floppy(QRectF(5, 5, 10, 10));
         }},
        {"Print",
         [](Pen& d) {
             d.page(QRectF(4, 1.5, 8, 6), false);
             d.outline();
             d.fill(grey);
             // The body starts at 6.5 and hides the last unit of the sheet, which ends at 7.5, so
             // the paper seems to go into it.
             d.p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.2, 1.2);
             d.fill(paper);
             d.p.drawRect(QRectF(4, 10.5, 8, 4));
             d.p.setPen(Qt::NoPen);
             d.fill(green);
             d.p.drawEllipse(QPointF(12.5, 8.5), 0.8, 0.8);
         }},
        {"PrintPreview",
         [](Pen& d) {
             d.page(QRectF(2, 1.5, 10, 13));
             d.magnifier(QPointF(9.5, 9.5), 2.8);
         }},
        {"Cut",
         [](Pen& d) {
             d.p.setPen(QPen(grey.darker(130), 1.4, Qt::SolidLine, Qt::RoundCap));
             d.p.drawLine(QPointF(5.5, 1.5), QPointF(10.5, 10));
             d.p.drawLine(QPointF(10.5, 1.5), QPointF(5.5, 10));
             d.p.setPen(QPen(red, 1.5));
             d.p.setBrush(Qt::NoBrush);
             d.p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
             d.p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
         }},
        {"Copy",
         [](Pen& d) {
             d.page(QRectF(1.5, 1.5, 8.5, 10.5));
             d.page(QRectF(6, 4.5, 8.5, 10.5));
         }},
        {"Paste",
         [](Pen& d) {
             d.outline();
             d.fill(amber.darker(125));
             d.p.drawRoundedRect(QRectF(2, 2.5, 11, 12.5), 1, 1);
             d.page(QRectF(6, 6, 8.5, 9.5));
             // page has left a thin grey pen, so the clip needs the ink outline set again.
             d.outline();
             d.fill(grey);
             d.p.drawRoundedRect(QRectF(5, 1.2, 5, 2.8), 0.8, 0.8);
         }},
        {"Undo", [](Pen& d) { d.turnArrow(true); }},
        {"Redo", [](Pen& d) { d.turnArrow(false); }},
        {"Find", [](Pen& d) { d.magnifier(QPointF(6.5, 6.5), 4.2); }},
        {"FindP",
         [](Pen& d) {
             d.magnifier(QPointF(6, 8), 3.6);
             d.arrow(QPointF(12.5, 1), QPointF(0, -1), green, 2.6);
         }},
        {"FindN",
         [](Pen& d) {
             d.magnifier(QPointF(6, 6), 3.6);
             d.arrow(QPointF(12.5, 15), QPointF(0, 1), green, 2.6);
         }},
        {"Replace",
         [](Pen& d) {
             d.page(QRectF(1.5, 1.5, 9, 12));
             d.p.setPen(QPen(ink, 0.8));
             d.fill(amber);
             QPolygonF pencil{QPointF(7, 14), QPointF(7.6, 11.4), QPointF(14, 5),
                              QPointF(15.6, 6.6), QPointF(9.2, 13)};
             d.p.drawPolygon(pencil);
             d.fill(red);
             d.p.drawPolygon(
                 QPolygonF{QPointF(14, 5), QPointF(15, 4), QPointF(16.6, 5.6), QPointF(15.6, 6.6)});
         }},
        {"NextWindow",
         [](Pen& d) {
             d.window(QRectF(1.5, 1.5, 10, 9));
             d.arrow(QPointF(15.5, 12.5), QPointF(1, 0), green, 3);
         }},
        {"PrevWindow",
         [](Pen& d) {
             d.window(QRectF(4.5, 1.5, 10, 9));
             d.arrow(QPointF(0.5, 12.5), QPointF(-1, 0), green, 3);
         }},
        {"TileH",
         [](Pen& d) {
             d.window(QRectF(1.5, 1.5, 13, 6));
             d.window(QRectF(1.5, 8.5, 13, 6));
         }},
        {"TileV",
         [](Pen& d) {
             d.window(QRectF(1.5, 1.5, 6, 13));
             d.window(QRectF(8.5, 1.5, 6, 13));
         }},
        {"Cascade",
         [](Pen& d) {
             // Painted from back to front: each later window covers part of the one before.
             d.window(QRectF(1, 1, 9, 8));
             d.window(QRectF(3.5, 3.5, 9, 8));
             d.window(QRectF(6, 6, 9, 8.5));
         }},
        {"SelWindow",
         [](Pen& d) {
             d.window(QRectF(1.5, 1.5, 13, 13));
             // window leaves no pen, so the list needs one; the round cap makes each point a dot.
             d.p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap));
             for (qreal y : {7.0, 9.5, 12.0}) {
                 d.p.drawPoint(QPointF(4, y));
                 d.p.drawLine(QPointF(6, y), QPointF(12, y));
             }
         }},
        // The customise dialog's entry for a separator: a groove.
        {"-",
         [](Pen& d) {
             // The dark line covers x 7 to 8 and the light one 8 to 9, which together look sunken.
             d.p.setPen(QPen(grey.darker(120), 1.0));
             d.p.drawLine(QPointF(7.5, 2), QPointF(7.5, 14));
             d.p.setPen(QPen(paper, 1.0));
             d.p.drawLine(QPointF(8.5, 2), QPointF(8.5, 14));
         }},
        {"Properties",
         [](Pen& d) {
             d.page(QRectF(2, 1.5, 10, 13));
             d.p.setPen(QPen(blue.darker(130), 0.8));
             d.fill(blue);
             d.p.drawEllipse(QPointF(11, 11), 4, 4);
             d.p.setPen(QPen(paper, 1.5, Qt::SolidLine, Qt::RoundCap));
             d.p.drawLine(QPointF(11, 10.5), QPointF(11, 13));
             d.p.drawPoint(QPointF(11, 8.5));
         }},
    };
    return table;
}

// The normal picture: the same drawing with its colours softened.
QImage softened(const QImage& image) {
    // In this format the colour channels are not multiplied by alpha, and a row can be read as
    // QRgb. Working on a copy leaves the caller's image unchanged.
    QImage soft = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < soft.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(soft.scanLine(y));
        for (int x = 0; x < soft.width(); ++x) {
            const QRgb c = row[x];
            const int g = qGray(c);
            // Three fifths colour, two fifths grey. The palette's red (229, 57, 53) has grey 115
            // and becomes (183, 80, 77); alpha is kept, so smoothed edges stay smooth.
            auto mix = [g](int v) { return (v * 3 + g * 2) / 5; };
            row[x] = qRgba(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)), qAlpha(c));
        }
    }
    return soft;
}

} // namespace

QPixmap ToolbarIcons::picture(const QString& key, bool highlighted, int size, qreal ratio) {
    // A size of 20 at ratio 2 gives 40 device pixels, and each grid unit then covers 2.5 of them.
    const int device = qRound(size * ratio);
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto drawing = drawings().constFind(key);
    // An unknown key gives a fully transparent picture of the requested size, not a null one. The
    // block also ends the painter before the image is read.
    if (drawing != drawings().constEnd()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(device / 16.0, device / 16.0);
        Pen pen(painter);
        (*drawing)(pen);
    }
    QPixmap pixmap = QPixmap::fromImage(highlighted ? image : softened(image));
    // Without the ratio a 40 pixel picture would count as 40 units wide instead of 20.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon ToolbarIcons::icon(const QString& key) {
    QIcon icon;
    // Two ratios and two modes make four pixmaps, so there is a sharp one for ordinary and for
    // double-density screens. Active is the mode for an item under the mouse.
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(picture(key, false, 20, ratio), QIcon::Normal);
        icon.addPixmap(picture(key, true, 20, ratio), QIcon::Active);
    }
    return icon;
}
