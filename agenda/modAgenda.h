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
// time it is asked for and kept until ReleaseConnection(). Every query of the
// agenda goes through it. Opening it throws DbError when the file cannot be
// opened (see CheckAgendaFile for a check that explains why).
Connection& OpenConnection();
// Closes and forgets the connection (after the record sets on it are closed).
void ReleaseConnection();
bool HasConnection();

// Why `path` is not a usable agenda, in words for the user ("the file does not
// exist", "the file is not an agenda database", "the table tblCal is missing",
// "the agenda is in use by another program", ...); empty when it is usable.
// Reads only: the file is neither created nor changed.
QString CheckAgendaFile(const QString& path);

// The day query: the rows of tblCal on `day`, all columns, sorted by time.
QString DayQuery();
void OpenDayQuery(RecordSet& rs, const QDate& day, LockType lock);

// Rebuilds TodayEvents from the day query for the clock's current date.
void LoadTodayEvents();

// Column positions of tblCal.
namespace CalColumn {
enum { Id = 0, Datum, Tid, Description, Memo, Alert, Sound };
}
