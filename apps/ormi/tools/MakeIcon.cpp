// Saves the agenda program's icon, drawn in code, as the icon file given.
#include "AgendaIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BOOK02.ICO\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "ico");
    if (!writer.write(AgendaIcon::draw(48))) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
