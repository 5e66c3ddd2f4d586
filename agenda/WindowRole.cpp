/*
 * Keeps the role in a dynamic property of the window, from which an accessibility factory builds
 * the interface when Qt asks for one.
 */
#include "WindowRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

const char* const RoleProperty = "vantuAccessibleRole";

QAccessibleInterface* windowWithRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    // Widgets without the property get null, which leaves them to Qt's other factories.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void WindowRole::set(QWidget* window, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(windowWithRole);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(RoleProperty, int(role));
}
