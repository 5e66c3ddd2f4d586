/*
 * Turns rows of tblCal into iCalendar text and back again, with libical building and parsing the
 * components. Export reads the rows, writes a header, the user's time zone and one VEVENT per
 * dated row, and saves the bytes. Import first checks the text's structure, then parses it and
 * hands the tree to an Importer, which expands repeating rules, turns times into local time and
 * queues rows in memory before writing them. The dates imported under each UID are stored in
 * tblImportedEvents in the same transaction as the rows, which is how a second import of a file
 * recognises them.
 */
#include "IcsExchange.h"

#include "Clock.h"
#include "Connection.h"
#include "DbError.h"
#include "EventTime.h"
#include "FileSaver.h"
#include "RuleExpansion.h"
#include "Statement.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace IcsExchange {

// Both ends belong to the period: from 10 March 2026 it runs to 9 March 2027, hence the day taken
// off. Importer::inPeriod compares with both ends included.
Period Period::oneYearFrom(const QDate& today) {
    return {today, today.addYears(1).addDays(-1)};
}

// --- export -------------------------------------------------------------------------

QVector<CalRow> readRows(Connection& connection, const QDate& day) {
    // The loop below reads the columns by position, so a change to this list must be made there
    // too.
    QString sql =
        QStringLiteral("SELECT id, datum, tid, description, memo, alert, sound FROM tblCal");
    QVariantList params;
    // An invalid day leaves the WHERE out, and the query then returns the whole table.
    if (day.isValid()) {
        sql += QStringLiteral(" WHERE datum = ?1");
        params << day;
    }
    // The id settles the order of rows with the same date and time, so repeated exports list them
    // alike.
    sql += QStringLiteral(" ORDER BY datum, tid, id");
    Statement query(connection.handle(), sql);
    query.bind(params);
    QVector<CalRow> rows;
    while (query.step()) {
        CalRow row;
        row.id = query.column(0).toLongLong();
        row.datum = QDate::fromString(query.column(1).toString(), Qt::ISODate);
        // The time may come out invalid; write() then lets the event start at midnight.
        row.tid = EventTime::parse(query.column(2).toString());
        row.description = query.column(3).toString();
        row.memo = query.column(4).toString();
        row.alert = query.column(5).toInt() != 0;
        row.sound = query.column(6).toString();
        rows.append(row);
    }
    return rows;
}

namespace {

using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// Takes ownership: the component is freed with the pointer, together with the properties and
// subcomponents added to it. Do not pass one that still belongs to a parent or to libical.
ComponentPtr owned(icalcomponent* component) {
    return ComponentPtr(component, &icalcomponent_free);
}

// Appends a component as libical writes it (folded lines, CR LF).
void appendComponent(QByteArray& out, icalcomponent* component) {
    // The _r variant returns a buffer that belongs to the caller, hence the free() once the text
    // is copied into `out`.
    char* text = icalcomponent_as_ical_string_r(component);
    out += text;
    free(text);
}

// The user's zone as libical knows it, or null (times are then written floating).
icaltimezone* exportZone(QByteArray& tzid) {
    // `tzid` is filled in even when null is returned; write() uses it only together with a zone.
    tzid = QTimeZone::systemTimeZoneId();
    icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.constData());
    // A zone without a component has no VTIMEZONE to write, and a TZID on the events would then
    // name something the file does not define. UTC is turned down as well.
    if (!zone || zone == icaltimezone_get_utc_timezone() || !icaltimezone_get_component(zone))
        return nullptr;
    return zone;
}

// The VTIMEZONE of `zone`, named by its plain IANA id as other programs expect.
void appendTimeZone(QByteArray& out, icaltimezone* zone, const QByteArray& tzid) {
    // The component belongs to libical's built-in zone, so the new name is set on a clone; setting
    // it on the original would rename the zone for its other users in the process.
    ComponentPtr vtimezone = owned(icalcomponent_new_clone(icaltimezone_get_component(zone)));
    if (icalproperty* name = icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(name, tzid.constData());
    appendComponent(out, vtimezone.get());
}

// The result carries no zone, only the digits of a clock on the wall. Export adds the zone as a
// TZID parameter, and the import uses such times for the bounds of a rule's expansion.
icaltimetype wallTime(const QDate& day, const QTime& time) {
    icaltimetype t = icaltime_null_time();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    t.is_date = 0;
    return t;
}

QByteArray utf8(const QString& text) {
    // CR LF is replaced first, so that a pair becomes one line break; replacing the single CR
    // first would make two of it.
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return flat.toUtf8();
}

// A display alarm at the start of the event.
icalcomponent* startAlarm(const QByteArray& description) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger;
    // With a null time the trigger is the duration, and a duration of zero puts the alarm at the
    // event's start.
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(0);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(description.constData()));
    return alarm;
}

// The first 12 hex digits of a hash of the agenda's absolute path. Row ids are unique within one
// agenda only, so the key keeps the UIDs of two agendas apart. It depends on the path: the same
// agenda exported from another folder gets other UIDs.
QString agendaKey(const QString& agendaPath) {
    const QByteArray path = QFileInfo(agendaPath).absoluteFilePath().toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace

// The calendar's own lines are written by hand and each component is appended as text, so no tree
// of the whole calendar is built in memory. Lines added by hand must end in CR LF like those
// libical writes.
QByteArray write(const QVector<CalRow>& rows, const QString& agendaPath) {
    QByteArray out("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantu//Vantu Ormi 4.0//EN\r\n"
                   "CALSCALE:GREGORIAN\r\n");
    QByteArray tzid;
    icaltimezone* zone = exportZone(tzid);
    if (zone)
        appendTimeZone(out, zone, tzid);

    const QString key = agendaKey(agendaPath);
    // Taken once, so that the events of one export carry the same DTSTAMP.
    const icaltimetype stamp = icaltime_from_timet_with_zone(
        platform::clock().now().toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    for (const CalRow& row : rows) {
        // DTSTART needs a date, so a row whose date could not be read gets no event.
        if (!row.datum.isValid())
            continue;
        ComponentPtr event = owned(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        // Agenda key and row id make the UID, so a row keeps it from one export to the next.
        // Importer tells imported events apart by UID; a change of this form makes events from
        // earlier exports look new.
        const QByteArray uid = QStringLiteral("%1-%2@ormi.vantu").arg(key).arg(row.id).toLatin1();
        icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
        icalproperty* start = icalproperty_new_dtstart(
            wallTime(row.datum, row.tid.isValid() ? row.tid : QTime(0, 0)));
        // The TZID goes in only when its VTIMEZONE was written above. Without it the time is
        // floating: the same clock time wherever it is read.
        if (zone)
            icalproperty_add_parameter(start, icalparameter_new_tzid(tzid.constData()));
        icalcomponent_add_property(event.get(), start);
        const QByteArray summary = utf8(row.description);
        icalcomponent_add_property(event.get(), icalproperty_new_summary(summary.constData()));
        // The row's memo becomes DESCRIPTION, while its description has become SUMMARY.
        // Importer::textOf reads them back the same way round, so the two must change together.
        if (!row.memo.isEmpty())
            icalcomponent_add_property(event.get(),
                                       icalproperty_new_description(utf8(row.memo).constData()));
        if (row.alert)
            icalcomponent_add_component(event.get(), startAlarm(summary));
        appendComponent(out, event.get());
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

// Returns an empty string on success and the error's text otherwise. `written` may be null, and it
// is set only once the rows have been read.
QString exportFile(Connection& connection, const QString& agendaPath, const QDate& day,
                   const QString& fileName, int* written) {
    QVector<CalRow> rows;
    try {
        rows = readRows(connection, day);
    } catch (const DbError& error) {
        return QStringLiteral("The events could not be read: %1").arg(error.text());
    }
    const FileSaver::Result saved = FileSaver::save(fileName, write(rows, agendaPath));
    if (written)
        *written = saved.ok ? int(rows.size()) : 0;
    return saved.ok ? QString() : saved.error;
}

// --- checking a file ------------------------------------------------------------------

namespace {

// The file's lines with folded lines joined, each with the number of its first line.
struct Line {
    // The text without its line end, and with the continuation lines already joined to it.
    QByteArray text;
    int number;
};

// A line that begins with a space or tab continues the one before, less that one character:
// "SUMMARY:Lu" and " nch" give "SUMMARY:Lunch". The number stays that of the first part, so
// messages point to a line the user can find in the file.
QVector<Line> unfoldedLines(const QByteArray& data) {
    QVector<Line> lines;
    int number = 0;
    for (QByteArray raw : data.split('\n')) {
        ++number;
        // The CR goes before the test for folding, so a line holding just a CR counts as empty.
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (!lines.isEmpty() && !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t'))
            lines.last().text += raw.mid(1);
        else
            lines.append({raw, number});
    }
    return lines;
}

QString lineText(const QByteArray& text) {
    // Cut to 60 bytes to keep the message short when a line is very long.
    return QString::fromUtf8(text.left(60));
}

} // namespace

// Returns an empty string when the BEGIN and END lines nest properly, otherwise the reason as the
// user reads it. The nesting is followed with a stack; apart from it, a line needs just a name
// before a colon. importData runs this before libical sees the data.
QString damage(const QByteArray& data) {
    if (data.trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    if (endsLinesInCarriageReturnAlone(data))
        return QStringLiteral("its lines end in a carriage return alone (CR); calendar files "
                              "end their lines in CR LF");
    QVector<QPair<QByteArray, int>> open; // the components begun and not ended yet
    bool seenCalendar = false;
    const QVector<Line> lines = unfoldedLines(data);
    for (const Line& line : lines) {
        if (line.text.trimmed().isEmpty())
            continue;
        const int colon = line.text.indexOf(':');
        // A file ending in "DTSTA" inside an event should be reported as cut off, not as having a
        // bad line, so the loop is left and the check for open components after it gives the
        // message. Comparing addresses works because `lines` is const: last() then returns the
        // element itself without detaching the list.
        if (colon <= 0 && &line == &lines.last() && !open.isEmpty())
            break; // a last line cut in the middle: the file is cut off
        // A colon in first place is refused too, as the line then has no name.
        if (colon <= 0)
            return QStringLiteral("line %1 is not a calendar line: \"%2\"")
                .arg(line.number)
                .arg(lineText(line.text));
        // Name and value are put in upper case, so "begin:vevent" matches as well. The name still
        // includes any parameters, which does no harm since just BEGIN and END are compared.
        const QByteArray name = line.text.left(colon).trimmed().toUpper();
        const QByteArray value = line.text.mid(colon + 1).trimmed().toUpper();
        // Holds for the first line that is not blank; after it `seenCalendar` stays true.
        if (!seenCalendar && !(name == "BEGIN" && value == "VCALENDAR"))
            return QStringLiteral("it is not a calendar file (it does not begin with "
                                  "BEGIN:VCALENDAR)");
        if (name == "BEGIN") {
            seenCalendar = true;
            open.append({value, line.number});
        } else if (name == "END") {
            // An END must close the component begun last. BEGIN:VEVENT followed by END:VCALENDAR
            // is reported as END:VCALENDAR where END:VEVENT was expected.
            if (open.isEmpty() || open.last().first != value)
                return QStringLiteral("line %1 has END:%2 where %3 was expected")
                    .arg(line.number)
                    .arg(QString::fromUtf8(value),
                         open.isEmpty()
                             ? QStringLiteral("nothing")
                             : QStringLiteral("END:") + QString::fromUtf8(open.last().first));
            open.removeLast();
        } else if (open.isEmpty()) {
            // Reached by property lines with no component open. A further BEGIN is taken by the
            // first branch, so a file may hold several calendars one after another.
            return QStringLiteral("line %1 stands after END:VCALENDAR").arg(line.number);
        }
    }
    // Names the innermost component still open, the one in which the text stopped.
    if (!open.isEmpty())
        return QStringLiteral("the file ends before END:%1 (begun on line %2): it is cut off or "
                              "incomplete")
            .arg(QString::fromUtf8(open.last().first))
            .arg(open.last().second);
    return {};
}

// --- import ---------------------------------------------------------------------------

namespace {

// A date and time of day in the user's zone, as the agenda stores them.
struct LocalTime {
    QDate date;
    QTime time;
};

// How the times of an event are read.
struct Zone {
    // Floating and Local times are taken as they stand, Utc needs no further data, Ical converts
    // with `ical` and Qt with `qt`.
    enum Kind { Floating, Local, Utc, Ical, Qt } kind = Floating;
    // Belongs to the parsed calendar, so it must not be used after that tree is freed.
    icaltimezone* ical = nullptr;
    QTimeZone qt;
    int id = 0; // its name's entry in Importer::zoneNames, for the remembered dates
    // The conversions made so far, by wall time: the events of a file share
    // few distinct times, and converting between zones is slow.
    std::shared_ptr<QHash<qint64, LocalTime>> known;
};

LocalTime localOf(const QDateTime& time) {
    return {time.date(), time.time()};
}

QDateTime qtWall(const icaltimetype& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

icaltimetype fromQt(const QDateTime& time) {
    return wallTime(time.date(), time.time());
}

// An IANA zone id the name stands for: itself, a Windows zone name, or the
// end of a path-like name ("/mozilla.org/20050126_1/Europe/Berlin").
QByteArray ianaId(const QByteArray& name) {
    // The slashes are tried from the left, so the longest tail wins: for the Mozilla name above,
    // "Europe/Berlin" is found before "Berlin" would be tried. An empty result means that no known
    // zone was found.
    if (QTimeZone::isTimeZoneIdAvailable(name))
        return name;
    const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(name);
    if (!windows.isEmpty())
        return windows;
    for (qsizetype slash = name.indexOf('/'); slash >= 0; slash = name.indexOf('/', slash + 1)) {
        const QByteArray tail = name.mid(slash + 1);
        if (QTimeZone::isTimeZoneIdAvailable(tail))
            return tail;
    }
    return {};
}

// Serves one import. run() fills `pending` without writing rows, writeRows() inserts them and
// rememberDates() stores their keys; they must be called in that order, inside the caller's
// transaction. The parsed tree must outlive the object, which keeps pointers into it.
class Importer {
public:
    // `db` is declared before the two statements and so is set before they are built from it; keep
    // that order of members.
    Importer(Connection& connection, const Period& period, ImportSummary& summary)
        : db(connection.handle()), period(period), summary(summary),
          remember(db, QStringLiteral("INSERT OR REPLACE INTO tblImportedEvents (uid, "
                                      "occurrences) VALUES (?1, ?2)")),
          insert(db, QStringLiteral("INSERT INTO tblCal (datum, tid, description, memo, alert, "
                                    "sound) VALUES (?1, ?2, ?3, ?4, ?5, NULL)")) {}

    // Reads the events; the first half of the progress.
    void run(icalcomponent* root, const ImportProgress& progress);
    // Remembers the dates of this import beside those of earlier ones.
    void rememberDates();
    // Writes the rows in date order, which keeps the day index's pages in order
    // too; the second half of the progress.
    void writeRows();

private:
    struct EventText {
        QString uid;
        QString description;
        QString memo;
        bool alert = false;
        int rowTexts = 0; // its entry in Importer::rowTexts
    };
    // The texts of an event as the rows of its dates store them.
    struct RowTexts {
        // Held once per event as UTF-8 and shared by its rows, so a rule with thousands of dates
        // does not copy or convert its texts for each one.
        QByteArray description;
        QByteArray memo; // null: the column is null
        int alert = 0;
    };
    // A row to write: its local time and its event's texts.
    struct PendingRow {
        // Seconds as localKey() counts them, which serve as the sort key and are turned back into
        // date and time when the row is written.
        qint64 when;
        int texts;
    };
    // The two parts have different uses: `local` decides whether the date lies in the period and
    // what the row holds, `key` whether it was imported before. As the key is built from the
    // file's own digits and zone name, a date is still recognised after the user moves to another
    // time zone.
    struct Occurrence {
        LocalTime local;
        qint64 key; // the date as the file gives it, remembered (see dateKey)
    };
    // The dates of one UID that were imported, as remembered.
    struct ImportedDates {
        // Stored texts are compared as texts, and this import's dates as numbers, which are
        // cheaper. keyText() links the two forms.
        QSet<QString> earlier; // by earlier imports, as stored
        QSet<qint64> now;      // by this one
    };

    void collectOverrides(icalcomponent* calendar);
    // The events of one VCALENDAR: their rules expanded side by side, then
    // each event imported in the file's order. Counts `done` of `total` steps.
    void importCalendar(icalcomponent* calendar, qint64& done, qint64 total,
                        const ImportProgress& progress);
    // Queues the RRULEs of `event` for expansion.
    void planRules(icalcomponent* event);
    icalproperty* validStart(icalcomponent* event, icaltimetype& start) const;
    void importEvent(icalcomponent* event);
    EventText textOf(icalcomponent* event);
    Zone zoneOf(icalproperty* property, const icaltimetype& time);
    Zone zoneNamed(const QByteArray& tzid);
    Occurrence occurrence(const icaltimetype& wall, const Zone& zone) const;
    int zoneId(const QString& name);
    QString keyText(qint64 key) const;
    LocalTime toLocal(const icaltimetype& wall, const Zone& zone) const;
    LocalTime convertToLocal(const QDate& date, const QTime& time, const icaltimetype& wall,
                             const Zone& zone) const;
    icaltimetype toWall(const icaltimetype& utc, const Zone& zone) const;
    QVector<Occurrence> expand(icalcomponent* event, const icaltimetype& start, const Zone& zone,
                               const QString& title);
    QSet<qint64> excludedTimes(icalcomponent* event, QSet<qint64>& excludedDays);
    bool inPeriod(const LocalTime& local) const {
        return local.date >= period.first && local.date <= period.last;
    }
    // Writes one row unless the date was imported before; false once MaxRows is reached.
    bool add(const EventText& text, const Occurrence& occurrence);

    sqlite3* db;
    Period period;
    ImportSummary& summary;
    Statement remember;
    Statement insert;
    // The calendar in which zoneNamed() looks for a VTIMEZONE. It must be set before zones are
    // looked up, and `zones` cleared when it changes.
    icalcomponent* calendar = nullptr;
    std::vector<RuleExpansion::Job> ruleJobs; // of the calendar being read
    // The index in ruleJobs of an event's first rule. The others follow it directly, so this and
    // ruleCount() give the event's range.
    QHash<icalcomponent*, size_t> firstRuleJob;
    // The position of a name is its zone id, which is stored in the date keys. Names are only
    // appended, also across calendars, so keys made early can still be turned into text at the
    // end.
    QStringList zoneNames{QString(), QStringLiteral("UTC")}; // floating times: no name
    QHash<QString, int> zoneIds{{QString(), 0}, {QStringLiteral("UTC"), 1}};
    // Its id 1 must remain the place of "UTC" in zoneNames.
    Zone utcZone = {Zone::Utc, nullptr, {}, 1, std::make_shared<QHash<qint64, LocalTime>>()};
    QHash<QByteArray, Zone> zones;
    QHash<QString, QSet<qint64>> overridden; // UID -> local times replaced by another VEVENT
    QHash<QString, ImportedDates> imported;  // by UID
    QSet<QString> changed;                   // the UIDs that got dates now
    QVector<RowTexts> rowTexts;
    std::vector<PendingRow> pending;
    ImportProgress report;
    qint64 steps = 0; // of each half of the progress
    int rows = 0;
    // Set when a date is turned away at MaxRows. The remaining events are then passed over, while
    // to-dos and journal entries are still counted.
    bool full = false;
};

// Short texts of digits, made without formatted printing: an import makes
// several for each of hundreds of thousands of dates.
class DigitText {
public:
    // Fills exactly `count` places from the right, with leading zeros: digits(5, 2) gives "05".
    // Higher digits that do not fit are dropped.
    DigitText& digits(int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            text[length + i] = char('0' + value % 10);
        length += count;
        return *this;
    }
    DigitText& put(char c) {
        text[length++] = c;
        return *this;
    }
    const char* data() const { return text; }
    int size() const { return length; }
    QString string() const { return QString::fromLatin1(text, length); }

private:
    // There is no bounds check. The longest text made here, "20260105T100000", takes 15
    // characters; a longer form must still fit in 24.
    char text[24];
    int length = 0;
};

// The agenda's stored forms of a date and a time ("yyyy-MM-dd", "HH:mm:ss").
DigitText storedDate(const QDate& day) {
    return DigitText()
        .digits(day.year(), 4)
        .put('-')
        .digits(day.month(), 2)
        .put('-')
        .digits(day.day(), 2);
}

DigitText storedTime(const QTime& time) {
    return DigitText()
        .digits(time.hour(), 2)
        .put(':')
        .digits(time.minute(), 2)
        .put(':')
        .digits(time.second(), 2);
}

// A zone-less time as iCalendar writes it ("20260105", "20260105T100000").
QString icalText(const icaltimetype& t) {
    DigitText text;
    text.digits(t.year, 4).digits(t.month, 2).digits(t.day, 2);
    if (!t.is_date)
        text.put('T').digits(t.hour, 2).digits(t.minute, 2).digits(t.second, 2);
    return text.string();
}

// Seconds counted from Julian day 0, so that keys sort by time and can be taken apart again. 5
// January 2026 at 10:00 is day 2461046, giving 2461046 * 86400 + 36000 = 212634410400.
qint64 localKey(const LocalTime& local) {
    return local.date.toJulianDay() * 86400 + local.time.msecsSinceStartOfDay() / 1000;
}

QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

// Dates of one rule expanded ahead of the import; a rule with more (one
// repeating by the hour or minute) is run again on its own up to the cap.
constexpr size_t RawDatesPerRule = 2 * MaxDatesPerEvent + 4096;

// Must count the same properties that planRules() queues, or expand() would read the jobs of
// another event.
int ruleCount(icalcomponent* event) {
    return icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
}

bool isEvent(icalcomponent* component) {
    return icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT;
}

void Importer::writeRows() {
    // A stable sort keeps rows of the same second in the order in which they were queued.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingRow& a, const PendingRow& b) { return a.when < b.when; });
    sqlite3_stmt* row = insert.handle();
    const qint64 count = qint64(pending.size());
    for (qint64 i = 0; i < count; ++i) {
        // The bar goes on from the middle. With 100 components `steps` is 200, so this runs from
        // 200 towards 400, on the same scale of 4 * total that importCalendar() uses. Without rows
        // the loop is not entered, so `count` is never zero in the division.
        if (i % 4096 == 0 && report && !report(steps + i * steps / count, 2 * steps))
            throw ImportCancelled{};
        const PendingRow& p = pending[size_t(i)];
        const RowTexts& texts = rowTexts.at(p.texts);
        // Undoes localKey(): the quotient is the Julian day, the remainder the seconds since
        // midnight.
        const QDate date = QDate::fromJulianDay(p.when / 86400);
        const QTime time = QTime(0, 0).addSecs(int(p.when % 86400));
        const DigitText datum = storedDate(date);
        const DigitText tid = storedTime(time);
        // SQLITE_STATIC makes SQLite use the buffers without copying them. `datum` and `tid`
        // therefore have to live until the step below is done, and rowTexts must not change during
        // the loop.
        sqlite3_bind_text(row, 1, datum.data(), datum.size(), SQLITE_STATIC);
        sqlite3_bind_text(row, 2, tid.data(), tid.size(), SQLITE_STATIC);
        sqlite3_bind_text(row, 3, texts.description.constData(), int(texts.description.size()),
                          SQLITE_STATIC);
        // An event without a memo has a null array here (see textOf), which is stored as NULL
        // rather than as an empty text.
        if (texts.memo.isNull())
            sqlite3_bind_null(row, 4);
        else
            sqlite3_bind_text(row, 4, texts.memo.constData(), int(texts.memo.size()),
                              SQLITE_STATIC);
        sqlite3_bind_int(row, 5, texts.alert);
        insert.step();
        // The statement has to be reset before it can be bound and run for the next row. Its five
        // parameters are bound anew on each pass, so nothing carries over.
        insert.reset();
    }
}

void Importer::rememberDates() {
    // Only UIDs that got new dates are written. The statement replaces the whole record, so the
    // earlier dates have to be put into the list again or they would be forgotten. The line break
    // between dates is what run() splits at.
    for (const QString& uid : std::as_const(changed)) {
        const ImportedDates& dates = imported[uid];
        QStringList all(dates.earlier.begin(), dates.earlier.end());
        for (qint64 key : dates.now)
            all.append(keyText(key));
        remember.run({uid, all.join(QLatin1Char('\n'))});
    }
}

void Importer::run(icalcomponent* root, const ImportProgress& progress) {
    // The remembered dates are loaded once at the start, so add() can check a date without a
    // query.
    Statement earlier(db, QStringLiteral("SELECT uid, occurrences FROM tblImportedEvents"));
    while (earlier.step()) {
        const QStringList dates = earlier.column(1).toString().split(QLatin1Char('\n'));
        imported[earlier.column(0).toString()].earlier = QSet<QString>(dates.begin(), dates.end());
    }

    QVector<icalcomponent*> calendars;
    // The parser returns either the calendar itself or, for a file with several, a component that
    // holds them.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars << root;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars << c;

    qint64 total = 0;
    // The overrides of the whole file are gathered before an event is imported, as a replacement
    // may stand after the repeating event it belongs to, or in another calendar.
    for (icalcomponent* cal : calendars) {
        total += icalcomponent_count_components(cal, ICAL_ANY_COMPONENT);
        collectOverrides(cal);
    }
    qint64 done = 0;
    for (icalcomponent* cal : calendars)
        importCalendar(cal, done, total, progress);
    report = progress;
    // Each component counts twice up to here, once for the rules and once for the events. This is
    // therefore half of the 4 * total reported.
    steps = 2 * total;
}

void Importer::importCalendar(icalcomponent* cal, qint64& done, qint64 total,
                              const ImportProgress& progress) {
    calendar = cal;
    zones.clear();
    ruleJobs.clear();
    firstRuleJob.clear();
    const qint64 components = icalcomponent_count_components(cal, ICAL_ANY_COMPONENT);
    // A job holds a whole rule (over a kilobyte): no copies as the list grows.
    ruleJobs.reserve(size_t(icalcomponent_count_components(cal, ICAL_VEVENT_COMPONENT)));
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        planRules(c);
    // The first half of this calendar's steps: its rules' dates.
    const bool expanded =
        RuleExpansion::expandAll(ruleJobs, RawDatesPerRule, [&](size_t jobsDone, size_t jobs) {
            // Spreads the jobs over this calendar's component count, as there may be more or fewer
            // rules than components: 5 of 20 jobs done in a calendar of 100 components count as 25
            // steps.
            return !progress ||
                   progress(done + qint64(jobsDone) * components / qint64(jobs), 4 * total);
        });
    if (!expanded)
        throw ImportCancelled{};
    done += components;
    // Goes through the components in the file's order, so when MaxRows is reached it is the events
    // further down that are left out.
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
        switch (icalcomponent_isa(c)) {
        case ICAL_VEVENT_COMPONENT:
            if (!full)
                importEvent(c);
            break;
        case ICAL_VTODO_COMPONENT:
            summary.skip(QStringLiteral("to-do"), QStringLiteral("to-dos"));
            break;
        case ICAL_VJOURNAL_COMPONENT:
            summary.skip(QStringLiteral("journal entry"), QStringLiteral("journal entries"));
            break;
        default:
            break; // time zones and the like
        }
        // Progress is reported every 64 components, which is also how often a cancel is noticed.
        // The exception leaves importData() before its commit.
        if (++done % 64 == 0 && progress && !progress(done, 4 * total))
            throw ImportCancelled{};
    }
}

// Returns the property and not just the time because the callers also need its TZID. Null means
// that DTSTART is missing or is no valid time.
icalproperty* Importer::validStart(icalcomponent* event, icaltimetype& start) const {
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    start = property ? icalproperty_get_dtstart(property) : icaltime_null_time();
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return nullptr;
    return property;
}

void Importer::planRules(icalcomponent* event) {
    icaltimetype start;
    icalproperty* startProperty = validStart(event, start);
    // importEvent() turns the same events away before it calls expand(). The two checks must
    // agree: an event without an entry in firstRuleJob would be given index 0 and so another
    // event's jobs.
    if (!startProperty || icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return;
    const Zone zone = zoneOf(startProperty, start);
    // Rules are expanded in wall time and each date is converted afterwards. A weekly event at
    // 10:00 in its zone thus stays at 10:00 there when the clocks change, even if its local time
    // moves.
    icaltimetype plainStart = start;
    plainStart.zone = nullptr;
    // A day of margin on both sides: the zone may move a date across midnight.
    const icaltimetype lastWall = wallTime(period.last.addDays(2), QTime(0, 0));
    icaltimetype firstWall = wallTime(period.first.addDays(-2), QTime(0, 0));
    // This time may take the start's place as the point to expand from, so it has to be of the
    // same kind, a date alone or a date with a time.
    firstWall.is_date = start.is_date;
    // Noted before the jobs are added, so it is the index the first will get. An event without an
    // RRULE has an entry too, with a range of no jobs.
    firstRuleJob.insert(event, ruleJobs.size());
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        RuleExpansion::Job job;
        job.rule = icalproperty_get_rrule(p);
        // The dates are compared as wall times, so a UTC end must become one too. For an event at
        // 10:00 in Berlin, an UNTIL of 08:00 UTC on 31 March 2026 is 10:00 summer time; left as
        // 08:00 it would cut off that day's date.
        if (icaltime_is_utc(job.rule.until) && !job.rule.until.is_date)
            job.rule.until = toWall(job.rule.until, zone);
        job.start = plainStart;
        // A rule with COUNT has to run from its start, since dates before the period use up the
        // count: ten daily dates from 1 January are over by March, but counted from March they
        // would wrongly fall in it. Other rules may begin just before the period, which spares
        // years of unused dates.
        const bool skipAhead = job.rule.count == 0 && icaltime_compare(firstWall, plainStart) > 0;
        job.from = skipAhead ? firstWall : icaltime_null_time();
        job.last = lastWall;
        ruleJobs.push_back(job);
    }
}

void Importer::collectOverrides(icalcomponent* cal) {
    calendar = cal;
    zones.clear(); // a TZID names a VTIMEZONE of its own calendar
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (!id)
            continue;
        const icaltimetype time = icalproperty_get_recurrenceid(id);
        // Stored as local time, so a RECURRENCE-ID in UTC still matches a rule date given in a
        // named zone. The status is not looked at: a cancelled replacement adds no row but still
        // removes its date from the repeating event.
        if (!icaltime_is_null_time(time))
            overridden[text(icalcomponent_get_uid(c))].insert(
                localKey(toLocal(time, zoneOf(id, time))));
    }
}

Importer::EventText Importer::textOf(icalcomponent* event) {
    EventText t;
    t.uid = text(icalcomponent_get_uid(event));
    // Line breaks and runs of spaces become single spaces in the description, while the memo keeps
    // its lines and loses only the white space at its ends.
    t.description = text(icalcomponent_get_summary(event)).simplified();
    t.memo = text(icalcomponent_get_description(event)).trimmed();
    // The presence of an alarm is all that counts; its trigger time is not read.
    t.alert = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT) != nullptr;
    // The texts are cut before they are converted below, so the rows get the shortened form.
    summary.noteCut(cutToLimit(t.description, DescriptionLength) + cutToLimit(t.memo, MemoLength));
    rowTexts.append({t.description.toUtf8(), t.memo.isEmpty() ? QByteArray() : t.memo.toUtf8(),
                     t.alert ? 1 : 0});
    t.rowTexts = int(rowTexts.size() - 1);
    return t;
}

void Importer::importEvent(icalcomponent* event) {
    const QString singular = QStringLiteral("event");
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        summary.skip(QStringLiteral("cancelled event"), QStringLiteral("cancelled events"));
        return;
    }
    icaltimetype start;
    icalproperty* startProperty = validStart(event, start);
    if (!startProperty) {
        summary.skip(QStringLiteral("event without a start"),
                     QStringLiteral("events without a start"));
        return;
    }
    const Zone zone = zoneOf(startProperty, start);
    const EventText eventText = textOf(event);
    const bool repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
                         icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
    // A single event is added whatever its date: the chosen period limits repeating events only. A
    // VEVENT that replaces one date of a repeating event normally comes this way too, with its own
    // start.
    if (!repeats) {
        add(eventText, occurrence(start, zone));
        return;
    }
    const QVector<Occurrence> dates = expand(event, start, zone, eventText.description);
    if (dates.isEmpty())
        summary.skip(QStringLiteral("repeating event with no date in the chosen period"),
                     QStringLiteral("repeating events with no date in the chosen period"));
    // add() returns false only when MaxRows is reached. A date that was imported before returns
    // true, so the later dates are still tried.
    for (const Occurrence& date : dates)
        if (!add(eventText, date))
            break;
}

Zone Importer::zoneOf(icalproperty* property, const icaltimetype& time) {
    // UTC comes first and needs no TZID. A date alone is left floating even when it has a TZID,
    // because an all-day event belongs to its calendar day and must not move to the day before or
    // after.
    if (icaltime_is_utc(time))
        return utcZone;
    icalparameter* tzid =
        property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    if (!tzid || time.is_date)
        return {};
    return zoneNamed(QByteArray(icalparameter_get_tzid(tzid)));
}

// The file's own VTIMEZONE rules unless the name is the user's own zone (then
// the times are already local); an IANA or Windows name without a VTIMEZONE
// through Qt's zone data; an unknown name is read as local time.
Zone Importer::zoneNamed(const QByteArray& tzid) {
    // Besides the lookup, this keeps the conversions made so far, since the copies of a Zone share
    // one `known`.
    auto found = zones.constFind(tzid);
    if (found != zones.constEnd())
        return *found;
    Zone zone;
    const QString name = QString::fromUtf8(tzid);
    // The id stands for the name as the file writes it, not for the zone it resolves to, so the
    // remembered key does not depend on which branch below is taken.
    zone.id = zoneId(name);
    zone.known = std::make_shared<QHash<qint64, LocalTime>>();
    const QByteArray iana = ianaId(tzid);
    if (!iana.isEmpty() && iana == QTimeZone::systemTimeZoneId()) {
        zone.kind = Zone::Local;
    } else if (icaltimezone* own = icalcomponent_get_timezone(calendar, tzid.constData())) {
        zone.kind = Zone::Ical;
        zone.ical = own;
    } else if (!iana.isEmpty()) {
        zone.kind = Zone::Qt;
        zone.qt = QTimeZone(iana);
    } else {
        zone.kind = Zone::Local;
        summary.addNote(QStringLiteral("The time zone \"%1\" is unknown: its times were taken as "
                                       "your local time.")
                            .arg(name));
    }
    zones.insert(tzid, zone);
    return zone;
}

LocalTime Importer::toLocal(const icaltimetype& wall, const Zone& zone) const {
    const QDate date(wall.year, wall.month, wall.day);
    if (wall.is_date)
        return {date, QTime(0, 0)}; // all day: the day's first minute
    const QTime time(wall.hour, wall.minute, wall.second);
    if (zone.kind == Zone::Floating || zone.kind == Zone::Local)
        return {date, time};
    // The key is made from the wall time in the file's zone, not from the local result. It is
    // unambiguous because each zone has a table of its own.
    const qint64 key = localKey({date, time});
    const auto found = zone.known->constFind(key);
    if (found != zone.known->constEnd())
        return *found;
    const LocalTime local = convertToLocal(date, time, wall, zone);
    zone.known->insert(key, local);
    return local;
}

LocalTime Importer::convertToLocal(const QDate& date, const QTime& time, const icaltimetype& wall,
                                   const Zone& zone) const {
    switch (zone.kind) {
    case Zone::Floating:
    case Zone::Local:
        return {date, time};
    case Zone::Utc:
        return localOf(QDateTime(date, time, Qt::UTC).toLocalTime());
    case Zone::Ical: {
        icaltimetype utc = wall;
        // Goes by way of UTC: libical applies the file's own rules to reach it, and Qt then turns
        // the instant into the user's local time.
        icaltimezone_convert_time(&utc, zone.ical, icaltimezone_get_utc_timezone());
        return localOf(QDateTime::fromSecsSinceEpoch(icaltime_as_timet(utc)));
    }
    case Zone::Qt:
        return localOf(QDateTime(date, time, zone.qt).toLocalTime());
    }
    return {date, time};
}

// The way back from convertToLocal(), from UTC to the event's own zone; it is needed for the UNTIL
// of rules. Floating and Local events use the user's zone.
icaltimetype Importer::toWall(const icaltimetype& utcTime, const Zone& zone) const {
    QDateTime utc = qtWall(utcTime);
    // Changes only how the digits are read and does not convert them.
    utc.setTimeSpec(Qt::UTC);
    switch (zone.kind) {
    case Zone::Utc:
        return fromQt(utc);
    case Zone::Ical: {
        icaltimetype wall = utcTime;
        icaltimezone_convert_time(&wall, icaltimezone_get_utc_timezone(), zone.ical);
        // Without its zone the result is plain digits, like the start that planRules() compares
        // dates with.
        wall.zone = nullptr;
        return wall;
    }
    case Zone::Qt:
        return fromQt(utc.toTimeZone(zone.qt));
    default:
        return fromQt(utc.toLocalTime());
    }
}

// A date as the file gives it, with the zone it names, as one number:
// zone << 48 | YYYYMMDDhhmmss << 1 | date alone (then without hhmmss).
qint64 dateKey(const icaltimetype& wall, int zone) {
    // A date alone, 5 January 2026 without a zone, gives 20260105 * 2 + 1 = 40520211. With a time
    // the digits have 14 places; up to the year 9999 they stay below 2 to the power 47, so they
    // never reach the zone's bits.
    qint64 digits = (wall.year * 100 + wall.month) * 100 + wall.day;
    if (!wall.is_date)
        digits = ((digits * 100 + wall.hour) * 100 + wall.minute) * 100 + wall.second;
    return qint64(quint64(zone) << 48 | quint64(digits) << 1 | (wall.is_date ? 1 : 0));
}

Importer::Occurrence Importer::occurrence(const icaltimetype& wall, const Zone& zone) const {
    return {toLocal(wall, zone), dateKey(wall, zone.id)};
}

int Importer::zoneId(const QString& name) {
    const auto found = zoneIds.constFind(name);
    if (found != zoneIds.constEnd())
        return *found;
    zoneNames.append(name);
    // The new name is already in the list, so its index is the size less one; the first name a
    // file adds gets 2.
    return zoneIds[name] = int(zoneNames.size() - 1);
}

// The remembered text of a date key: "zone:YYYYMMDD" or "zone:YYYYMMDDTHHMMSS",
// as iCalendar writes a time without its zone.
QString Importer::keyText(qint64 key) const {
    const bool dateOnly = key & 1;
    // The mask removes the zone, which begins at bit 47 once the lowest bit is shifted out.
    // 40520211 becomes 20260105 again, and its text is ":20260105", as floating times have an
    // empty zone name. This text is stored, so changing its form would make dates already
    // remembered look new.
    qint64 digits = (key >> 1) & ((qint64(1) << 47) - 1);
    icaltimetype t = icaltime_null_time();
    t.is_date = dateOnly;
    if (!dateOnly) {
        t.second = int(digits % 100);
        t.minute = int(digits / 100 % 100);
        t.hour = int(digits / 10000 % 100);
        digits /= 1000000;
    }
    t.day = int(digits % 100);
    t.month = int(digits / 100 % 100);
    t.year = int(digits / 10000);
    return zoneNames.at(int(key >> 48)) + QLatin1Char(':') + icalText(t);
}

QSet<qint64> Importer::excludedTimes(icalcomponent* event, QSet<qint64>& excludedDays) {
    // Begins with the dates that other VEVENTs of this UID replace. They are dropped here because
    // the replacement is imported as an event of its own.
    QSet<qint64> times = overridden.value(text(icalcomponent_get_uid(event)));
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_exdate(p);
        // An EXDATE without a time excludes its whole day, one with a time just that moment in
        // local time. Hence the two sets, which the caller checks separately.
        if (time.is_date)
            excludedDays.insert(QDate(time.year, time.month, time.day).toJulianDay());
        else
            times.insert(localKey(toLocal(time, zoneOf(p, time))));
    }
    return times;
}

QVector<Importer::Occurrence> Importer::expand(icalcomponent* event, const icaltimetype& start,
                                               const Zone& zone, const QString& title) {
    QSet<qint64> excludedDays;
    const QSet<qint64> excluded = excludedTimes(event, excludedDays);
    QVector<Occurrence> dates;
    bool capped = false;
    auto consider = [&](const icaltimetype& wall, const Zone& timeZone) {
        Occurrence o = occurrence(wall, timeZone);
        // Dates outside the period and excluded ones are dropped before the cap is checked, so
        // they do not use up places under it.
        if (!inPeriod(o.local) || excluded.contains(localKey(o.local)) ||
            excludedDays.contains(o.local.date.toJulianDay()))
            return;
        // The flag is set by the first date too many, not by the last that fits: an event with
        // exactly MaxDatesPerEvent dates gets no note.
        if (dates.size() >= MaxDatesPerEvent) {
            capped = true;
            return;
        }
        dates.append(o);
    };

    // The RRULEs' dates as planned; a rule with more dates in the period than
    // were expanded ahead is run again here, up to the cap.
    for (size_t j = firstRuleJob.value(event), end = j + ruleCount(event); j < end; ++j) {
        const RuleExpansion::Job& job = ruleJobs[j];
        for (const icaltimetype& date : job.dates) {
            if (capped)
                break;
            consider(date, zone);
        }
        // The rule is run again from the beginning, and the dates already considered above are
        // counted and passed over. This relies on both runs giving the dates in the same order.
        // Returning false stops the rule as soon as the cap is reached.
        if (job.truncated && !capped) {
            size_t seen = 0;
            RuleExpansion::forEachDate(job, [&](const icaltimetype& date) {
                if (seen++ >= job.dates.size())
                    consider(date, zone);
                return !capped;
            });
        }
    }
    if (!icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
        consider(start, zone); // DTSTART is the first date of an RDATE-only event
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        // An RDATE may hold a period instead of a time. Its start is then the date, and the length
        // is not used, as the agenda stores no end.
        const icaltimetype time =
            icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (!icaltime_is_null_time(time))
            consider(time, zoneOf(p, time));
    }
    if (capped)
        summary.addNote(QStringLiteral("\"%1\" repeats more than %2 times in the chosen period: "
                                       "only its first %2 dates were imported.")
                            .arg(title, QLocale().toString(MaxDatesPerEvent)));
    return dates;
}

bool Importer::add(const EventText& eventText, const Occurrence& date) {
    // The limit is checked before the duplicates, so once it is reached even a date imported
    // earlier ends the event's loop.
    if (rows >= MaxRows) {
        if (!full)
            summary.addNote(QStringLiteral("The file holds more than %1 dates in the chosen "
                                           "period: only the first %1 were imported.")
                                .arg(QLocale().toString(MaxRows)));
        full = true;
        return false;
    }
    ImportedDates& dates = imported[eventText.uid];
    // Catches a date given twice in this file as well as one from an earlier import. The text is
    // built only for a UID with earlier dates, which spares a first import the cost.
    if (dates.now.contains(date.key) ||
        (!dates.earlier.isEmpty() && dates.earlier.contains(keyText(date.key)))) {
        summary.skip(QStringLiteral("already imported"), QStringLiteral("already imported"));
        return true;
    }
    dates.now.insert(date.key);
    changed.insert(eventText.uid);
    // Only queued here; writeRows() stores it. The texts are referred to by index, so `eventText`
    // itself need not be kept.
    pending.push_back({localKey(date.local), eventText.rowTexts});
    summary.addImported();
    ++rows;
    return true;
}

} // namespace

ImportSummary importData(Connection& connection, const QByteArray& data, const Period& period,
                         const ImportProgress& progress) {
    ImportSummary summary;
    // A file with a broken structure is refused before the database is touched.
    summary.error = damage(data);
    if (!summary.error.isEmpty())
        return summary;
    ComponentPtr root = owned(icalparser_parse_string(data.constData()));
    if (!root) {
        summary.error = QStringLiteral("libical could not read it as a calendar");
        return summary;
    }
    runImport(summary, [&] {
        // A large file touches most pages of the day index: keep them in memory
        // until the commit rather than spill them to disk and read them again.
        const QVariant cacheSize = connection.scalar(QStringLiteral("PRAGMA cache_size"));
        // A negative size is in KiB, so this allows 256 MiB.
        connection.execute(QStringLiteral("PRAGMA cache_size = -262144"));
        // Also runs when the import is left by an exception. As it is declared before the
        // transaction, it is destroyed after it, and the old size returns once the transaction has
        // ended.
        const auto restoreCache = qScopeGuard([&] {
            connection.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize.toInt()));
        });
        // The table, the rows and the remembered dates belong in one transaction. If the rows were
        // kept without their keys, the next import of the file would add them a second time.
        Connection::Transaction transaction(connection);
        connection.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tblImportedEvents (uid TEXT PRIMARY KEY, occurrences "
            "TEXT NOT NULL) WITHOUT ROWID"));
        {
            // The inner block ends the importer, and with it its statements, before the commit.
            Importer importer(connection, period, summary);
            importer.run(root.get(), progress);
            importer.writeRows();
            importer.rememberDates();
            // Reports completion and gives a last chance to cancel, since after the commit the
            // rows stay.
            if (progress && !progress(1, 1))
                throw ImportCancelled{};
        }
        transaction.commit();
    });
    return summary;
}

ImportSummary importFile(Connection& connection, const QString& fileName, const Period& period,
                         const ImportProgress& progress) {
    return importFileBytes(fileName, [&](const QByteArray& data) {
        return importData(connection, data, period, progress);
    });
}

} // namespace IcsExchange
