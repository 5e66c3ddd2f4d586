/*
 * Shows a notification area icon and opens a menu from it. The owner window is the parent of this
 * object, which in turn is the parent of the icon, so both go with the window. The menu is not
 * owned here and has to live as long as clicks can arrive.
 */
#include "SysTray.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

SysTray::SysTray(QWidget* ownerWindow, QMenu* trayMenu)
    : QObject(ownerWindow), owner(ownerWindow), menu(trayMenu), icon(new QSystemTrayIcon(this)) {
    // No context menu is handed to the icon: both buttons come through activated(),
    // so the menu pops up once, from one place.
    connect(icon, &QSystemTrayIcon::activated, this, &SysTray::iconActivated);
}

namespace {
std::optional<bool>& forcedAvailability() {
    // One value for the whole program, empty until setAvailable() fills it.
    static std::optional<bool> forced;
    return forced;
}
} // namespace

bool SysTray::available() {
    // The desktop is asked even when an answer is forced, as the argument is evaluated first.
    return forcedAvailability().value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void SysTray::setAvailable(std::optional<bool> forced) {
    forcedAvailability() = forced;
}

bool SysTray::opensMenu(QSystemTrayIcon::ActivationReason reason) {
    return reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context;
}

void SysTray::AddTrayIcon(const QString& tip) {
    // Read at each call, so a changed window icon shows up after calling this again.
    icon->setIcon(owner->windowIcon());
    icon->setToolTip(tip);
    icon->show();
}

void SysTray::RemoveTrayIcon() {
    icon->hide();
}

bool SysTray::isShown() const {
    return icon->isVisible();
}

QString SysTray::toolTip() const {
    return icon->toolTip();
}

void SysTray::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (opensMenu(reason))
        menu->popup(QCursor::pos());
}
