// Draws the installed icons into a hicolor theme tree: each program's icon and
// the two file types' icons as PNG at every size and as scalable SVG, from the
// same painting code the programs use for their window icons.
#include "AgendaIcon.h"
#include "ConverterIcon.h"
#include "QuilloLogo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>

namespace {

using Paint = std::function<void(QPainter&)>;

struct Icon {
    QString context; // "apps" or "mimetypes"
    QString name;
    Paint paint; // on a 64 x 64 square
};

// The returned painter function fits drawing code made for a square of `units` to the 64 x 64
// square: 48 gives a scale of about 1.33, so the far corner (48, 48) lands on (64, 64), and 64
// changes nothing. The scale stays set on the painter afterwards, so each drawing needs a painter
// of its own.
Paint scaled(double units, void (*paint)(QPainter&)) {
    return [units, paint](QPainter& painter) {
        painter.scale(64.0 / units, 64.0 / units);
        paint(painter);
    };
}

// A project group: the editor's sheet in front of a second sheet.
void paintProjectGroup(QPainter& painter) {
    painter.setPen(QPen(QColor(0x30, 0x4a, 0x6e), 2));
    painter.setBrush(QColor(0xd8, 0xe0, 0xea));
    // The back sheet goes first, since the logo is painted over it. Shrunk to 0.86 the logo's
    // square is about 55 units wide, and moved down by 8 it ends near 63, still inside the 64.
    painter.drawRect(QRectF(16, 2, 40, 50));
    painter.save();
    painter.translate(0, 8);
    painter.scale(0.86, 0.86);
    paintQuilloLogo(painter);
    painter.restore();
}

bool writePng(const Icon& icon, int size, const QString& root) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that all drawing has
        // reached the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 64-unit square to the pixel size, 16 giving 0.25. A scale set by the icon's own
        // painter multiplies with this one.
        painter.scale(size / 64.0, size / 64.0);
        icon.paint(painter);
    }
    const QString folder = QStringLiteral("%1/%2x%2/%3").arg(root).arg(size).arg(icon.context);
    return QDir().mkpath(folder) && image.save(folder + QLatin1Char('/') + icon.name + ".png");
}

bool writeSvg(const Icon& icon, const QString& root) {
    const QString folder = root + QStringLiteral("/scalable/") + icon.context;
    if (!QDir().mkpath(folder))
        return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QLatin1Char('/') + icon.name + ".svg");
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(icon.name);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    icon.paint(painter);
    // Ending the painter completes the SVG document, so its result counts as part of the write.
    return painter.end();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HICOLOR_FOLDER\n", argv[0]);
        return 2;
    }
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the icons be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QList<Icon> icons = {
        {"apps", "org.vantu.Quillo", scaled(64, paintQuilloLogo)},
        {"apps", "org.vantu.Ormi", scaled(48, AgendaIcon::paint)},
        {"apps", "org.vantu.PdfConverter", scaled(48, paintConverterIcon)},
        {"mimetypes", "application-x-agenda", scaled(48, AgendaIcon::paint)},
        {"mimetypes", "application-x-quillo-project", paintProjectGroup},
    };
    for (const Icon& icon : icons) {
        bool ok = writeSvg(icon, root);
        // The write stands before `&& ok`, so a failed size does not keep the remaining sizes of
        // this icon from being tried. The icons after it are not.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            ok = writePng(icon, size, root) && ok;
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(icon.name));
            return 1;
        }
    }
    return 0;
}
