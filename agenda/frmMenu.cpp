/*
 * Runs the program from a single menu, which sits in the window's menu bar and is also given to
 * the tray icon. An entry's handler either calls the shared agenda functions or runs a file
 * command, and SetMenuOpen and SetMenuClosed switch which entries show. File commands store the
 * chosen file in AgendaPath before OpenAgenda is called. They share one dialog setup,
 * CDCreateOpen, so what one command leaves in it is seen by the next. Closing the window shuts the
 * agenda first and then announces the end of the program.
 */
#include "frmMenu.h"

#include "AgendaFiles.h"
#include "AgendaIcon.h"
#include "AppPaths.h"
#include "Clock.h"
#include "Contactsbook.h"
#include "ExchangeCommands.h"
#include "SysTray.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "frmCal.h"
#include "frmCalRead.h"
#include "modAgenda.h"
#include "modAssociate.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

const QString programTitle = QStringLiteral("Vantu Ormi");

// The tray menu's entries and whether each shows with an agenda open and with none.
struct EntryState {
    // The object name that addEntry gives the action, and the key by which it is looked up.
    const char* name;
    bool whenOpen;
    bool whenClosed;
};
// Each name here needs an action made by addEntry, because the lookup result is used without a
// null check. An action left out of the table would keep the same visibility whether an agenda is
// open or not.
const EntryState entryStates[] = {
    {"mnuMenu", true, true},
    {"mnuOpenAgenda", false, true},
    {"mnuCloseAgenda", true, false},
    {"mnuCreateAgenda", false, true},
    {"mnuBackupAgenda", true, false},
    {"mnuImportEvents", true, false},
    {"mnuExportEvents", true, false},
    {"mnuRestoreAgenda", false, true},
    {"mnuOpenContactsbook", true, false},
    {"mnuCloseContactsbook", true, false},
    {"mnuOpenCalendar", true, false},
    {"mnuCloseCalendar", true, false},
    {"mnuEditCalendar", true, false},
    {"mnuHideEditCalendar", true, false},
    {"mnuExit", true, true},
};

QIcon programIcon() {
    const QString shipped = platform::AppPaths::shippedFolder() + QStringLiteral("/BOOK02.ICO");
    QIcon icon(shipped);
    // A QIcon built from the path of a missing file need not be null, so the file is tested as
    // well. If either test fails, a 48 pixel icon is drawn instead.
    if (QFileInfo::exists(shipped) && !icon.isNull())
        return icon;
    return QIcon(QPixmap::fromImage(AgendaIcon::draw(48)));
}

} // namespace

// The order matters: trayMenu must exist before addEntry appends to it, the entries must exist
// before SetMenuClosed looks them up, and the window is sized last, when the menu bar has its
// titles.
frmMenu::frmMenu(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      trayMenu(nullptr), tray(nullptr) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(programTitle);
    setWindowIcon(programIcon());

    trayMenu = menuBar()->addMenu(QStringLiteral("&Menu"));
    trayMenu->setObjectName(QStringLiteral("SysTrayMenu"));
    addEntry("mnuMenu", "Show Menu", [this] { mnuMenu_Click(); });
    addEntry("mnuOpenAgenda", "Open Agenda", [this] { mnuOpenAgenda_Click(); });
    addEntry("mnuCloseAgenda", "Close Agenda", [this] { CloseAgenda(); });
    addEntry("mnuCreateAgenda", "Create Agenda", [this] { mnuCreateAgenda_Click(); });
    addEntry("mnuBackupAgenda", "Backup Agenda", [this] { mnuBackupAgenda_Click(); });
    addEntry("mnuImportEvents", "Import Events...",
             [this] { ExchangeCommands::importEvents(this); });
    addEntry("mnuExportEvents", "Export Events...",
             [this] { ExchangeCommands::exportEvents(this); });
    addEntry("mnuRestoreAgenda", "Restore Agenda", [this] { mnuRestoreAgenda_Click(); });
    // The window is asked for at each click rather than captured here, so the entry acts on the
    // current one after an agenda has been closed and another opened. The entries for the calendar
    // windows work the same way.
    addEntry("mnuOpenContactsbook", "Show Contacts book", [] { ShowAgendaWindow(ContactsBook()); });
    addEntry("mnuCloseContactsbook", "Hide Contacts book",
             [] { HideAgendaWindow(ContactsBook()); });
    addEntry("mnuOpenCalendar", "Show Calendar", [] { ShowDayView(); });
    addEntry("mnuCloseCalendar", "Hide Calendar", [] { HideAgendaWindow(DayView()); });
    addEntry("mnuEditCalendar", "Show Edit Calendar", [] { ShowEventEditor(); });
    addEntry("mnuHideEditCalendar", "Hide Edit Calendar", [] { HideAgendaWindow(EventEditor()); });
    QAction* exit = addEntry("mnuExit", "Exit", [this] { mnuExit_Click(); });
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = help->addAction(QStringLiteral("&About Vantu Ormi..."));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &frmMenu::mnuAbout_Click);

    tray = new SysTray(this, trayMenu);
    CDCreateOpen.filter = QStringLiteral("Address File (*.adr)|*.adr");
    CDCreateOpen.defaultSuffix = QStringLiteral("adr");
    CDCreateOpen.initialDir = agendaFolder();
    // The program starts with no agenda, so the menu begins in that state until an open succeeds.
    SetMenuClosed();

    // A window no larger than its menu bar.
    setFixedSize(qMax(320, menuBar()->sizeHint().width()), menuBar()->sizeHint().height());
}

frmMenu::~frmMenu() {
    // closeEvent makes the same call, so after a normal close this is the second one, and the
    // function has to stand being repeated. It matters here when the window is deleted without
    // being closed.
    CloseAgendaWindowsAndConnection();
}

// Appends the entry to the menu, so the order of the calls is the order shown. The name becomes
// the object name and must match the one in entryStates.
QAction* frmMenu::addEntry(const char* name, const char* caption,
                           const std::function<void()>& handler) {
    QAction* action = trayMenu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

frmCalRead* frmMenu::dayView() const {
    return DayView();
}

Contactsbook* frmMenu::contactsBook() const {
    // Gives null when there is no contacts window or when it is of another type, so callers have
    // to check.
    return qobject_cast<Contactsbook*>(ContactsBook());
}

frmCal* frmMenu::eventEditor() const {
    return EventEditor();
}

QString frmMenu::agendaFolder() {
    return platform::AppPaths::userDataFolder(QStringLiteral("ormi"));
}

// --- start-up and the agenda's state -----------------------------------------------

void frmMenu::Form_Load(const QString& commandLinePath) {
    // A path from the command line is opened at once; without one the file type is registered
    // instead. The result of OpenAgenda is not needed, since it sets the menu for failure itself.
    if (!commandLinePath.isEmpty()) {
        AgendaPath = commandLinePath;
        OpenAgenda();
    } else {
        RegisterAgendaType();
    }
    if (SysTray::available()) {
        tray->AddTrayIcon(programTitle);
        // The window exists for its menu but is not seen.
        show();
        hide();
    } else {
        // No notification area: the window is the way to the menu.
        show();
    }
}

// Hands the shared OpenAgenda two hooks, one to build the contacts window and one to switch the
// menu. On success the menu relies on the setMenuOpen hook; on failure it is put back to the
// closed state here, even if the hook had already run.
bool frmMenu::OpenAgenda() {
    AgendaHooks hooks;
    hooks.loadContactsBook = [] {
        // Created without a parent, so this window does not own it; the pointer goes to the caller
        // of the hook.
        auto* book = new Contactsbook;
        book->Form_Load();
        return book;
    };
    hooks.setMenuOpen = [this] { SetMenuOpen(); };
    // The leading :: picks the shared function; without it the name would mean this method.
    if (::OpenAgenda(hooks, this))
        return true;
    SetMenuClosed();
    return false;
}

void frmMenu::CloseAgenda() {
    CloseAgendaWindowsAndConnection();
    SetMenuClosed();
}

void frmMenu::UnloadAgendaWindows() {
    ::UnloadAgendaWindows();
}

void frmMenu::SetMenuOpen() {
    agendaOpen = true;
    // For example, mnuOpenAgenda disappears and mnuCloseAgenda appears, while mnuMenu and mnuExit
    // show in both states.
    for (const EntryState& entry : entryStates)
        findChild<QAction*>(QString::fromLatin1(entry.name))->setVisible(entry.whenOpen);
}

void frmMenu::SetMenuClosed() {
    agendaOpen = false;
    for (const EntryState& entry : entryStates)
        findChild<QAction*>(QString::fromLatin1(entry.name))->setVisible(entry.whenClosed);
}

// --- agenda file commands ---------------------------------------------------------

void frmMenu::mnuOpenAgenda_Click() {
    CDCreateOpen.initialDir = agendaFolder();
    CDCreateOpen.title = QStringLiteral("Open agenda");
    CDCreateOpen.defaultName.clear();
    const QString path = platform::prompt().openFile(this, CDCreateOpen);
    // An empty path means the dialog was cancelled; AgendaPath then keeps its earlier value.
    if (path.isEmpty())
        return;
    AgendaPath = path;
    CDCreateOpen.defaultName.clear();
    OpenAgenda();
}

void frmMenu::mnuCreateAgenda_Click() {
    CDCreateOpen.initialDir = agendaFolder();
    CDCreateOpen.title = QStringLiteral("Create Agenda as");
    const QString path = agendaSaveName(platform::prompt().saveFile(this, CDCreateOpen));
    if (path.isEmpty())
        return;
    const QString error = AgendaFiles::createFromTemplate(
        platform::AppPaths::shippedFolder() + QStringLiteral("/TEMPLATE.bak"), path);
    // An empty text means success. After a failure AgendaPath still names the previous agenda.
    if (!error.isEmpty()) {
        report(error);
        return;
    }
    // The new file is only remembered, not opened, so the menu stays in the closed state.
    AgendaPath = path;
}

// Turns the dialog's answer into the path to write. An empty result means stop, whether the dialog
// was cancelled or the user declined to replace a file. If "work" becomes "work.adr" and that file
// exists, the question is asked here; if the name is unchanged, it is not asked again.
QString frmMenu::agendaSaveName(const QString& chosen) {
    if (chosen.isEmpty())
        return chosen;
    const QString path = AgendaFiles::withAgendaSuffix(chosen);
    // The dialog asked about the name typed, not about the one with the ending.
    if (path != chosen && QFileInfo::exists(path) &&
        platform::messageBox(this,
                             QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(path)),
                             platform::MsgButtons::YesNo, platform::MsgIcon::Warning,
                             CDCreateOpen.title, 1) != platform::MsgAnswer::Yes)
        return QString();
    return path;
}

void frmMenu::mnuBackupAgenda_Click() {
    CloseAgenda(); // the file must not be in use while it is copied
    CDCreateOpen.title = QStringLiteral("Where do you want to put your backup ?");
    // A name of its own: the agenda's name would propose the agenda itself.
    CDCreateOpen.defaultName = AgendaFiles::backupName(AgendaPath, platform::clock().now().date());
    const QString path = agendaSaveName(platform::prompt().saveFile(this, CDCreateOpen));
    if (!path.isEmpty()) {
        const QString error = AgendaFiles::backupAgenda(AgendaPath, path);
        if (!error.isEmpty())
            report(error);
    }
    // Create Agenda does not clear the default name itself, so without this its dialog would
    // propose the name of the backup.
    CDCreateOpen.defaultName.clear();
    // Reached after a cancel or a failed copy too, because the agenda was closed at the top for
    // the copy.
    OpenAgenda();
}

// The menu offers this only while no agenda is open. The restored file is not opened and
// AgendaPath is left as it was.
void frmMenu::mnuRestoreAgenda_Click() {
    CDCreateOpen.title = QStringLiteral("Select Agenda to restore");
    CDCreateOpen.defaultName.clear();
    const QString path = platform::prompt().openFile(this, CDCreateOpen);
    if (path.isEmpty())
        return;
    CDCreateOpen.defaultName.clear();
    // What is restored replaces an agenda of the same name: it must be one.
    const QString reason = CheckAgendaFile(path, AgendaUse::CopyFrom);
    if (!reason.isEmpty()) {
        // The reason is worded to fit inside this sentence, and nothing has been written at this
        // point.
        report(QStringLiteral("\"%1\" cannot be restored: %2.")
                   .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    const QString error =
        AgendaFiles::restoreAgenda(path, AgendaFiles::restoreTarget(path, agendaFolder()));
    if (!error.isEmpty())
        report(error);
}

// --- windows ------------------------------------------------------------------------

void frmMenu::mnuMenu_Click() {
    ShowAgendaWindow(this);
}

void frmMenu::mnuAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmMenu::mnuExit_Click() {
    // Leaving through close() runs closeEvent, so Exit does the same clean-up as the window's
    // close button, also while the window is hidden.
    close();
}

void frmMenu::report(const QString& text) {
    platform::messageBox(this, text, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

void frmMenu::changeEvent(QEvent* event) {
    // Without a tray the window minimises in the usual way, as a hidden one could not be brought
    // back.
    QMainWindow::changeEvent(event);
    // Minimising puts the window back into the tray, when there is one to find it in.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && SysTray::available())
        WindowPlacement::hideInsteadOfMinimise(this);
}

void frmMenu::closeEvent(QCloseEvent* event) {
    CloseAgendaWindowsAndConnection();
    SetMenuClosed();
    tray->RemoveTrayIcon();
    event->accept();
    // Sent last, so that whoever is connected finds the agenda closed and the tray icon removed.
    emit programEnds();
}
