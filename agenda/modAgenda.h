#pragma once

#include "TodayEvent.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

class Connection;
class RecordSet;
class QWidget;
class frmCal;
class frmCalRead;
enum class LockType;

// The agenda program's shared state and the procedures several windows use.

// The path of the current agenda file.
extern QString AgendaPath;

// Today's events of the open agenda, in time order (index 0 here is the first
// event; its `listindex` is 0 too). Rebuilt by LoadTodayEvents().
extern QVector<TodayEvent> TodayEvents;

// The open agenda's one connection (cnAgenda), made for AgendaPath the first
// time it is asked for (and again when AgendaPath has changed) and kept until
// ReleaseConnection(). Every query of the
// agenda goes through it. Opening it throws DbError when the file cannot be
// opened (see CheckAgendaFile for a check that explains why).
Connection& OpenConnection();
// Closes and forgets the connection (after the record sets on it are closed).
void ReleaseConnection();
bool HasConnection();

// What a checked agenda file is for: opening it needs a file the program can
// write and no other program holds; copying from it (a backup being restored)
// only needs an agenda that can be read.
enum class AgendaUse { Open, CopyFrom };

// Why `path` is not a usable agenda, in words for the user ("the file does not
// exist", "the file is not an agenda database", "the table tblCal is missing",
// "the agenda is in use by another program", "the folder "..." is read-only",
// ...); empty when it is usable.
// Reads only: the file is neither created nor changed.
QString CheckAgendaFile(const QString& path, AgendaUse use = AgendaUse::Open);

// The day query: the rows of tblCal on `day`, all columns, sorted by time.
QString DayQuery();
void OpenDayQuery(RecordSet& rs, const QDate& day, LockType lock);

// The events of `day` as the day view lists them, in time order.
QVector<TodayEvent> DayEvents(const QDate& day);

// Rebuilds TodayEvents from the day query for the clock's current date.
void LoadTodayEvents();

// What the tray window adds to opening an agenda.
struct AgendaHooks {
    // Loads and shows the contacts book and returns it (step 3); may be empty.
    std::function<QWidget*()> loadContactsBook;
    // Switches the tray menu to its open-agenda entries (step 6); may be empty.
    std::function<void()> setMenuOpen;
};

// Opens the agenda named by AgendaPath. First the file is checked
// (CheckAgendaFile): when it is not a usable agenda, a message names the file
// and the reason, nothing is loaded, the hooks are not called and the result is
// false. Otherwise: a new connection; the day view is loaded and shown; the
// contacts book is loaded (hook); the event editor is loaded; the editor and the
// book are hidden; the menu switches (hook). Windows of an agenda that is still
// open are unloaded first.
bool OpenAgenda(const AgendaHooks& hooks = {}, QWidget* messageParent = nullptr);

// Deletes the day view, the contacts book and the event editor, in this order.
void UnloadAgendaWindows();
// UnloadAgendaWindows() and ReleaseConnection(): the agenda is closed.
void CloseAgendaWindowsAndConnection();
bool IsAgendaOpen();

// The agenda windows; null when not loaded (no agenda, or the editor was closed).
frmCalRead* DayView();
frmCal* EventEditor();
QWidget* ContactsBook();

// The tray menu's Show entries: restore the window to its normal state and
// show it. ShowEventEditor loads the editor again when its close box unloaded it.
void ShowAgendaWindow(QWidget* window);
void ShowDayView();
void ShowEventEditor();
void HideAgendaWindow(QWidget* window);

// Column positions of tblCal.
namespace CalColumn {
enum { Id = 0, Datum, Tid, Description, Memo, Alert, Sound };
}
