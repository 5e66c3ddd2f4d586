/*
 * Turns an Enter press into a call of the given action through an event filter, which is a child
 * of the watched widget and so is deleted with it.
 */
#include "EnterKey.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<bool()> action)
        : QObject(parent), action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Keypad Enter carries KeypadModifier, so that bit is masked out; Shift+Enter or
            // Ctrl+Enter still fails the test below and goes on without calling the action.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (enter && mods == Qt::NoModifier && action())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> action;
};

} // namespace

void onEnter(QWidget* widget, std::function<bool()> action) {
    auto* filter = new EnterFilter(widget, std::move(action));
    widget->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

} // namespace platform
