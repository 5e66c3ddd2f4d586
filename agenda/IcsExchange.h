#pragma once

#include "ImportSummary.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

class Connection;

// iCalendar (RFC 5545) files in and out of an agenda, read and written with
// libical.
//
// Export: one VEVENT per row of tblCal with a UID made of the agenda and the
// row id (the same row always gets the same UID), DTSTART in the user's time
// zone with its TZID and VTIMEZONE (floating when libical does not know the
// zone), SUMMARY = description, DESCRIPTION = memo, and a DISPLAY alarm at the
// start when the row alerts.
//
// Import: each VEVENT becomes rows in the user's time zone. A single event is
// one row at its start; a repeating one (RRULE, RDATE, EXDATE, RECURRENCE-ID
// overrides) one row per date inside the chosen period, at most
// MaxDatesPerEvent per event and MaxRows per file. All-day events come in at
// 00:00. TZID names the file's VTIMEZONE, an IANA zone or a Windows zone name.
// Texts are cut to the agenda's column limits at whole characters. What was
// imported is remembered (each UID with its dates) in tblImportedEvents, a table of our
// own made by the first import, so importing the same file again adds nothing
// twice. The import is one transaction: a damaged file, a failure or a
// cancel leaves the agenda as it was.
namespace IcsExchange {

constexpr int DescriptionLength = 30; // the event editor's limits
constexpr int MemoLength = 255;
constexpr int MaxDatesPerEvent = 5000;
constexpr int MaxRows = 1000000;

// One row of tblCal.
struct CalRow {
    qint64 id = 0;
    QDate datum;
    QTime tid;
    QString description;
    QString memo;
    bool alert = false;
    QString sound;
};

// The days (both included) whose dates of repeating events are imported.
struct Period {
    QDate first;
    QDate last;
    // From `today` for one year.
    static Period oneYearFrom(const QDate& today);
};

// The rows of the agenda in date and time order: all of them, or those of `day`.
QVector<CalRow> readRows(Connection& connection, const QDate& day = {});
// The calendar file of `rows` (CR LF line ends, UTF-8). `agendaPath` makes the UIDs.
QByteArray write(const QVector<CalRow>& rows, const QString& agendaPath);
// Writes the rows (all, or those of `day`) to `fileName`; returns an error
// text for the user, empty on success. `written` gets the number of events.
QString exportFile(Connection& connection, const QString& agendaPath, const QDate& day,
                   const QString& fileName, int* written = nullptr);

// Why `data` is not a readable calendar file ("the file ends before
// END:VEVENT ..."); empty when it can be read.
QString damage(const QByteArray& data);
ImportSummary importData(Connection& connection, const QByteArray& data, const Period& period,
                         const ImportProgress& progress = {});
ImportSummary importFile(Connection& connection, const QString& fileName, const Period& period,
                         const ImportProgress& progress = {});

} // namespace IcsExchange
