#pragma once

#include "Prompt.h"

#include <QMainWindow>

#include <functional>

class Contactsbook;
class QAction;
class QMenu;
class SysTray;
class frmCal;
class frmCalRead;

// The agenda program's tray window "Vantu Ormi". It stays hidden while the
// desktop has a notification area: its tray icon pops up the tray menu, from
// which agendas are opened, created, closed, backed up and restored and the
// three agenda windows are shown and hidden. Without a notification area the
// window itself stays on screen with the menu in its menu bar.
class frmMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);
    ~frmMenu() override;

    // Start-up: opens the agenda of the command line (an empty text: none, and the
    // agenda file type is registered), puts the tray icon and hides the window.
    void Form_Load(const QString& commandLinePath);

    // Opens the agenda at AgendaPath with its three windows (the contacts book is
    // this window's part); a file that is no usable agenda is named with the
    // reason and the menu stays for no agenda.
    bool OpenAgenda();
    void CloseAgenda();
    void UnloadAgendaWindows();
    void SetMenuOpen();
    void SetMenuClosed();
    bool agendaIsOpen() const { return agendaOpen; }

    QMenu* SysTrayMenu() const { return trayMenu; }
    const SysTray& trayIcon() const { return *tray; }
    frmCalRead* dayView() const;
    Contactsbook* contactsBook() const;
    frmCal* eventEditor() const;

    // The menu commands.
    void mnuMenu_Click();
    void mnuOpenAgenda_Click();
    void mnuCreateAgenda_Click();
    void mnuBackupAgenda_Click();
    void mnuRestoreAgenda_Click();
    void mnuAbout_Click();
    void mnuExit_Click();

    // The folder the agenda dialogs start in and backups are restored into.
    static QString agendaFolder();

signals:
    // The tray window is gone: the program ends.
    void programEnds();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addEntry(const char* name, const char* caption, const std::function<void()>& handler);
    void report(const QString& text);
    // The path a save dialog gave, with the agenda ending; empty when the user
    // will not replace the file of that name.
    QString agendaSaveName(const QString& chosen);

    bool agendaOpen = false;
    platform::FileRequest CDCreateOpen;
    QMenu* trayMenu;
    SysTray* tray;
};
