/*
 * Keeps at most one agenda open: its shared connection, its three windows and today's events live
 * in the globals and statics here, and the functions below act on them. A caller sets AgendaPath
 * and then calls OpenAgenda(), which checks the file over a short-lived connection of its own
 * before the windows are loaded. Queries reach the shared connection through OpenConnection(),
 * which follows AgendaPath. Closing deletes the windows first, then empties the event list and
 * drops the connection.
 */
#include "modAgenda.h"

#include "Connection.h"
#include "DbError.h"
#include "EventTime.h"
#include "RecordSet.h"
#include "frmCal.h"
#include "frmCalRead.h"

#include "Prompt.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

QString AgendaPath;
QVector<TodayEvent> TodayEvents;

namespace {

std::unique_ptr<Connection>& connectionStore() {
    static std::unique_ptr<Connection> connection;
    return connection;
}

// The tables an agenda must hold, with the number of columns the program reads
// by position (a table may have more after them).
struct RequiredTable {
    const char* name;
    int columns;
};
// A QPointer turns null by itself when its window is deleted, wherever that happens, so the null
// tests below stay valid without the windows reporting their end.
struct AgendaWindows {
    QPointer<frmCalRead> dayView;
    QPointer<QWidget> contactsBook;
    QPointer<frmCal> eventEditor;
};

AgendaWindows& windows() {
    static AgendaWindows store;
    return store;
}

// Windows still loaded when the event loop ends would outlive the application
// object; whatever way the program ends, they go first.
void unloadWhenTheProgramEnds() {
    // Stays false while there is no application object, so a later call tries again; once true,
    // opening further agendas adds no second handler.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { CloseAgendaWindowsAndConnection(); });
    connected = true;
}

// tblCal needs 7 because CalColumn runs from Id = 0 to Sound = 6; a table with 6 columns is
// refused, one with 9 passes.
const RequiredTable requiredTables[] = {{"tblCal", 7}, {"tblPhonebook", 14}};

QString reasonOf(const DbError& error) {
    // Extended SQLite codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT, 517 or
    // 0x205, becomes 5, which is SQLITE_BUSY.
    switch (error.number & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("the file is not an agenda database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the agenda is in use by another program");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("the file cannot be opened");
    default:
        return error.description;
    }
}

// Asked as the program runs (its effective user), as the engine will write.
bool canWriteFolderOf(const QFileInfo& file) {
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    // Creating a file in a folder takes search permission as well as write permission, so both are
    // asked for.
    return faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString checkTables(Connection& connection) {
    for (const RequiredTable& table : requiredTables) {
        QString name = QString::fromLatin1(table.name);
        // This comparison is case-sensitive: a table named "tblcal" counts as missing.
        QVariant found = connection.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1"),
            {name});
        if (found.toInt() == 0)
            return QStringLiteral("the table %1 is missing").arg(name);
        QVariant columns =
            connection.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?1)"), {name});
        // Columns after the agenda's own (a newer version's) are left alone.
        if (columns.toInt() < table.columns)
            return QStringLiteral("the table %1 does not have the agenda's columns").arg(name);
    }
    return QString();
}

} // namespace

// A changed AgendaPath replaces the connection and leaves earlier references dangling, so callers
// should ask again rather than keep one. The paths are compared as text.
Connection& OpenConnection() {
    auto& connection = connectionStore();
    if (!connection || connection->path() != AgendaPath)
        connection = std::make_unique<Connection>(AgendaPath);
    connection->open();
    return *connection;
}

void ReleaseConnection() {
    connectionStore().reset();
}

// Tells that the connection object exists, not that open() succeeded on it.
bool HasConnection() {
    return connectionStore() != nullptr;
}

QString CheckAgendaFile(const QString& path, AgendaUse use) {
    const bool opening = use == AgendaUse::Open;
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("the file does not exist");
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (!info.isReadable())
        return QStringLiteral("the file cannot be read");
    if (opening && !info.isWritable())
        return QStringLiteral("the file is read-only");
    // The engine writes its journal beside the agenda when it changes it.
    if (opening && !canWriteFolderOf(info))
        return QStringLiteral("the folder \"%1\" is read-only")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    // SQLite may read a file's content only when it is first needed, so a file that is no database
    // can get through open() and fail in checkTables(); the try covers both.
    try {
        Connection connection(path);
        connection.open();
        if (opening && sqlite3_db_readonly(connection.handle(), "main") == 1)
            return QStringLiteral("the file is read-only");
        QString tables = checkTables(connection);
        // A file to copy from is finished here, with or without a reason; the write lock below is
        // tried only for opening.
        if (!tables.isEmpty() || !opening)
            return tables;
        // A shared lock shows whether another program holds the file for writing.
        connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // BEGIN IMMEDIATE takes the write lock at once and fails as busy when another connection
        // has it. The rollback gives the lock back with nothing written.
        connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError& error) {
        return reasonOf(error);
    }
    return QString();
}

QString DayQuery() {
    // The rows are read by CalColumn position, so the table's own column order matters.
    return QStringLiteral("SELECT * FROM tblCal WHERE datum = ?1 ORDER BY tid");
}

void OpenDayQuery(RecordSet& rs, const QDate& day, LockType lock) {
    rs.open(OpenConnection(), DayQuery(), {day}, lock);
}

QVector<TodayEvent> DayEvents(const QDate& day) {
    QVector<TodayEvent> events;
    RecordSet rs;
    OpenDayQuery(rs, day, LockType::ReadOnly);
    int records = rs.recordCount();
    events.reserve(records);
    for (int row = 0; row < records; ++row, rs.moveNext()) {
        TodayEvent event;
        event.time = EventTime::hoursAndMinutes(rs.text(CalColumn::Tid));
        event.sound = rs.text(CalColumn::Sound);
        event.description = rs.text(CalColumn::Description);
        event.memo = rs.text(CalColumn::Memo);
        event.listindex = row;
        events.append(event);
    }
    return events;
}

void LoadTodayEvents() {
    // Emptied first, so that a failing query leaves no events of an earlier day behind.
    TodayEvents.clear();
    TodayEvents = DayEvents(platform::clock().now().date());
}

bool OpenAgenda(const AgendaHooks& hooks, QWidget* messageParent) {
    // The old agenda goes before the new file is checked, so a refused file leaves no agenda open.
    if (IsAgendaOpen())
        CloseAgendaWindowsAndConnection();
    QString reason = CheckAgendaFile(AgendaPath);
    if (!reason.isEmpty()) {
        platform::messageBox(
            messageParent,
            QStringLiteral("The agenda \"%1\" cannot be opened: %2.").arg(AgendaPath, reason),
            platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        return false;
    }
    // OpenConnection() would keep an existing connection whose path equals AgendaPath; dropping it
    // here makes the windows start on a fresh one.
    ReleaseConnection();
    unloadWhenTheProgramEnds();
    // Each window is stored as soon as it is made, so when a later one throws DbError the cleanup
    // below finds those already loaded.
    AgendaWindows& open = windows();
    try {
        open.dayView = new frmCalRead;
        open.dayView->show();
        if (hooks.loadContactsBook)
            open.contactsBook = hooks.loadContactsBook();
        open.eventEditor = new frmCal;
        open.eventEditor->show();
    } catch (const DbError& error) {
        CloseAgendaWindowsAndConnection();
        platform::messageBox(messageParent,
                             QStringLiteral("The agenda \"%1\" cannot be opened: %2.")
                                 .arg(AgendaPath, error.description),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        return false;
    }
    open.eventEditor->hide();
    if (open.contactsBook)
        open.contactsBook->hide();
    if (hooks.setMenuOpen)
        hooks.setMenuOpen();
    return true;
}

// Deleting null does nothing and the pointers clear themselves, so this may be called with some or
// all windows gone.
void UnloadAgendaWindows() {
    AgendaWindows& open = windows();
    delete open.dayView.data();
    delete open.contactsBook.data();
    delete open.eventEditor.data();
}

void CloseAgendaWindowsAndConnection() {
    UnloadAgendaWindows();
    TodayEvents.clear();
    ReleaseConnection();
}

bool IsAgendaOpen() {
    // The day view stands for the whole agenda: this is true as soon as OpenAgenda() has made it,
    // before the other windows exist, and false once it is deleted.
    return windows().dayView != nullptr;
}

frmCalRead* DayView() {
    return windows().dayView;
}

frmCal* EventEditor() {
    return windows().eventEditor;
}

QWidget* ContactsBook() {
    return windows().contactsBook;
}

void ShowAgendaWindow(QWidget* window) {
    if (!window)
        return;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowDayView() {
    ShowAgendaWindow(DayView());
}

void ShowEventEditor() {
    if (!IsAgendaOpen())
        return;
    AgendaWindows& open = windows();
    if (!open.eventEditor)
        open.eventEditor = new frmCal;
    ShowAgendaWindow(open.eventEditor);
}

void HideAgendaWindow(QWidget* window) {
    if (window)
        window->hide();
}
