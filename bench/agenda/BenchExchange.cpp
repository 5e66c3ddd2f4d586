// Exchange benchmark: import of a 10,000-event calendar whose events repeat
// weekly for a year (520,000 rows), export of 50,000 rows, import of 10,000
// vCards. Each step runs on a fresh copy of the template agenda; the figures
// are the best and the median of several runs.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/exchange_bench

#include "Connection.h"
#include "ContactsExchange.h"
#include "IcsExchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Only a positive BENCH_RUNS counts; unset, zero, negative or unreadable values give 5 runs.
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                     ? qEnvironmentVariableIntValue("BENCH_RUNS")
                     : 5;
const QDate firstDay(2026, 1, 5);

// Puts a new copy of the template at the same path each time. The old file is removed first
// because QFile::copy refuses to overwrite, so a connection to the previous copy should be closed
// before this is called.
QString freshAgenda(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("bench.adr"));
    QFile::remove(path);
    QFile::copy(QStringLiteral(VANTU_BIN_DIR "/TEMPLATE.bak"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Runs `prepare` unmeasured and `step` measured, Runs times; prints the best
// and median elapsed time, and the best processor time (what the step costs
// when the machine is shared with other work).
void measure(const char* what, const char* goal, const std::function<void()>& prepare,
             const std::function<void()>& step) {
    std::vector<double> ms, cpuMs;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        // std::clock counts the processor time of the whole process, including its other threads,
        // so it can exceed the elapsed time when work runs in parallel.
        const std::clock_t cpu = std::clock();
        step();
        cpuMs.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The two lists are sorted separately, so the best elapsed time and the best processor time
    // may come from different runs. With 5 runs the median is the third value, at index 2.
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("%-58s best %8.1f ms   median %8.1f ms   cpu %8.1f ms   (goal %s)\n", what,
                ms.front(), ms[ms.size() / 2], cpuMs.front(), goal);
}

// 10,000 events, each weekly for a year, in the zone `tzid` (with its VTIMEZONE).
QByteArray weeklyCalendar(const QByteArray& tzid, const QByteArray& vtimezone) {
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n" + vtimezone;
    for (int i = 0; i < 10000; ++i) {
        // Spreads the starts over the seven days from Monday 5 January. An event starting that
        // Monday repeats on 52 dates, the last being 28 December.
        const QDate day = firstDay.addDays(i % 7);
        // The hours run from 10 to 19, so they have two digits without padding. The doubled
        // backslash puts one backslash before the comma, the escape iCalendar requires in text.
        out += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) +
               "@example.com\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=" + tzid + ":" +
               day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T" +
               QByteArray::number(10 + i % 10) +
               "0000\r\nRRULE:FREQ=WEEKLY;UNTIL=20261231T235959Z"
               "\r\nSUMMARY:Weekly meeting " +
               QByteArray::number(i) + "\r\nDESCRIPTION:Room " + QByteArray::number(i % 40) +
               "\\, second floor\r\nEND:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

// Standard time is five hours behind UTC from the first Sunday in November, and daylight time four
// hours from the second Sunday in March. A 10:00 event on 5 January is thus 15:00 UTC, or 16:00 in
// the Berlin zone that main sets.
const QByteArray newYorkZone = "BEGIN:VTIMEZONE\r\nTZID:Eastern Standard Time\r\n"
                               "BEGIN:STANDARD\r\nDTSTART:16011104T020000\r\n"
                               "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\n"
                               "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
                               "BEGIN:DAYLIGHT\r\nDTSTART:16010311T020000\r\n"
                               "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"
                               "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\n"
                               "END:VTIMEZONE\r\n";

void benchIcsImport(const QTemporaryDir& dir, const char* what, const QByteArray& data) {
    QString path;
    int rows = 0;
    measure(
        what, "< 3 s", [&] { path = freshAgenda(dir); },
        [&] {
            // Opening and closing the connection belong to the measured step. It closes when the
            // step ends, before the next run replaces the file.
            Connection cn(path);
            // The rule's end and this range both stop at the end of 2026. Only the last run's
            // count is kept for printing.
            rows = IcsExchange::importData(cn, data, {QDate(2026, 1, 1), QDate(2026, 12, 31)})
                       .imported();
        });
    std::printf("    %d rows\n", rows);
}

// Fills the agenda once, since the measured step only reads it; that is why the prepare step is
// empty.
void benchIcsExport(const QTemporaryDir& dir) {
    const QString path = freshAgenda(dir);
    {
        Connection cn(path);
        Connection::Transaction transaction(cn);
        for (int i = 0; i < 50000; ++i)
            cn.execute(QStringLiteral("INSERT INTO tblCal (datum, tid, description, memo, alert) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {firstDay.addDays(i % 365), QTime(8 + i % 12, i % 60),
                        QStringLiteral("Event %1").arg(i),
                        QStringLiteral("Memo of event %1, two lines\nsecond").arg(i), i % 2 == 0});
        transaction.commit();
    }
    const QString file = dir.filePath(QStringLiteral("out.ics"));
    // Opened after the filling connection has closed and outside the timing, so unlike the imports
    // this figure leaves out opening the agenda.
    Connection cn(path);
    int written = 0;
    measure(
        "export of 50,000 rows to .ics", "< 2 s", [] {},
        [&] { IcsExchange::exportFile(cn, path, QDate(), file, &written); });
    std::printf("    %d events, %lld bytes\n", written, QFile(file).size());
}

void benchVCardImport(const QTemporaryDir& dir) {
    QVector<VCard::Contact> contacts;
    for (int i = 0; i < 10000; ++i) {
        VCard::Contact c;
        c.lastName = QStringLiteral("Lastname%1").arg(i);
        // Letters outside ASCII here and in the city, and the line break and semicolon in the
        // memo, make the import decode and unescape text and not just copy it.
        c.firstName = QStringLiteral("Jörg%1").arg(i % 97);
        c.company = QStringLiteral("Company %1").arg(i % 300);
        c.address = QStringLiteral("%1 Long Street").arg(i);
        c.city = QStringLiteral("København");
        c.postalCode = QString::number(10000 + i);
        c.country = QStringLiteral("Danmark");
        c.telephone = QStringLiteral("+45 33 %1").arg(i);
        c.cellular = QStringLiteral("+45 20 %1").arg(i);
        c.email = QStringLiteral("person%1@example.com").arg(i);
        c.memo = QStringLiteral("First line of a memo, %1\nsecond line; third").arg(i);
        contacts.append(c);
    }
    // The vCards are written once before the measuring, so the figure holds the import alone.
    const QByteArray data = VCard::write(contacts);
    QString path;
    int imported = 0;
    measure(
        "import of 10,000 vCards", "< 2 s", [&] { path = freshAgenda(dir); },
        [&] {
            Connection cn(path);
            imported = ContactsExchange::importData(cn, data, dir.filePath("photos")).imported();
        });
    std::printf("    %d contacts, %lld bytes\n", imported, qint64(data.size()));
}

} // namespace

int main(int argc, char** argv) {
    // The zone is set before Qt or the C library converts a time, and tzset makes the C library
    // read it. Berlin makes "W. Europe Standard Time" the user's own zone in the first import,
    // while the second has to convert each time.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    // The benchmarks share this folder and run one after another, each replacing bench.adr with a
    // fresh copy; the folder is deleted when main returns.
    QTemporaryDir dir;
    benchIcsImport(dir, "import of 10,000 weekly events (the user's own zone)",
                   weeklyCalendar("W. Europe Standard Time", QByteArray()));
    benchIcsImport(dir, "import of 10,000 weekly events (another zone's VTIMEZONE)",
                   weeklyCalendar("Eastern Standard Time", newYorkZone));
    benchIcsExport(dir);
    benchVCardImport(dir);
    return 0;
}
