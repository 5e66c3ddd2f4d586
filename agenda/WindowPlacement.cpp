#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace WindowPlacement {

void fixAndCentre(QWidget* window) {
    window->adjustSize();
    window->setFixedSize(window->sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        window->move(area.center() - window->rect().center());
    }
}

void hideInsteadOfMinimise(QWidget* window) {
    // Changing the state inside the state-change event confuses some window
    // managers; do it once the event is over.
    QTimer::singleShot(0, window, [window] {
        window->hide();
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    });
}

} // namespace WindowPlacement
