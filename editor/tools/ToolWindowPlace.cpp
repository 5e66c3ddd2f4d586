/*
 * Centres a tool window over the main window once; a property set on the window makes later calls
 * return early.
 */
#include "ToolWindowPlace.h"

#include <QVariant>
#include <QWidget>

void ToolWindowPlace::placeAtFirstShow(QWidget* window, const QWidget* main) {
    const char* placed = "placedOverMain";
    if (!main || window->property(placed).toBool())
        return;
    window->setProperty(placed, true);
    // The size must be settled before half of it is subtracted below.
    window->adjustSize();
    const QPoint centre = main->mapToGlobal(main->rect().center());
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
}
