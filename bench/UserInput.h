#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Keys sent where a user's go, each followed by the painting it asked for.
namespace bench {

// A key press and release to the focus widget (or `fallback` when no widget
// has the focus).
inline void pressKey(QWidget* fallback, int key, Qt::KeyboardModifiers mods,
                     const QString& text = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

} // namespace bench
