#pragma once

// Input sent where a user's goes: keys to the widget that has the focus,
// mouse buttons and drops to the widget under the pointer.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

// The widget that a key typed now reaches once `widget` took the focus as a
// click or Tab gives it: the application's focus widget when the window is
// active, else the focus widget the window will hand keys to.
inline QWidget* keyTarget(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    if (widget->window()->isActiveWindow() && QApplication::focusWidget())
        return QApplication::focusWidget();
    return widget->window()->focusWidget();
}

// The widget under `point` (in `widget`'s pixels) and the point in its own pixels.
struct PointTarget {
    QWidget* widget;
    QPoint point;
};
inline PointTarget widgetAt(QWidget* widget, QPoint point) {
    QWidget* child = widget->childAt(point);
    QWidget* target = child ? child : widget;
    return {target, target->mapFrom(widget, point)};
}

// A click of `button` at `point` of `widget`, received by the widget there.
inline void clickAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {}) {
    const PointTarget target = widgetAt(widget, point);
    QTest::mouseClick(target.widget, button, modifiers, target.point);
}

// The vertical scroll bar a user drags to scroll `widget`'s view.
inline QScrollBar* verticalScrollBarOf(QWidget* widget) {
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical)
            return bar;
    return nullptr;
}
