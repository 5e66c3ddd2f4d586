#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <optional>

class QMenu;
class QWidget;

// The program's icon in the notification area. A left or a right click on it
// pops up the tray menu at the mouse; other mouse events do nothing.
class SysTray : public QObject {
    Q_OBJECT
public:
    SysTray(QWidget* owner, QMenu* menu);

    // Whether the desktop has a notification area at all.
    static bool available();
    // Makes available() answer `forced` instead of asking the desktop (tests try
    // both kinds of desktop); std::nullopt asks the desktop again.
    static void setAvailable(std::optional<bool> forced);
    // Which icon events open the menu.
    static bool opensMenu(QSystemTrayIcon::ActivationReason reason);

    // The icon shows the owner window's icon with `tip` as its tip.
    void AddTrayIcon(const QString& tip);
    void RemoveTrayIcon();
    bool isShown() const;
    QString toolTip() const;

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

    QWidget* owner;
    QMenu* menu;
    QSystemTrayIcon* icon;
};
