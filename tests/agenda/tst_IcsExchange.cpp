/*
 * Checks the iCalendar exchange below the menus, feeding bytes or files to the import and
 * comparing the rows it leaves in a real agenda database. The import cases cover time zones,
 * repeat rules, repeated imports, damaged input, cancelling and text limits. The export cases read
 * rows back through the import, through libical and through the Python vobject module, so a
 * mistake shared by the project's own reader and writer would still show. Each test builds its own
 * agenda, and a connection is opened on that agenda's path. Expected times hold for Europe/Berlin,
 * which is set before main runs.
 */
#include "AgendaTestSupport.h"
#include "ExchangeTestSupport.h"
#include "IcsExchange.h"
#include "modAgenda.h"

#include "Clock.h"

#include <QTest>

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>

// The tests read times in one zone with summer time, whatever the machine's.
static const bool berlinTime = [] {
    // Both steps are needed: qputenv changes the environment, tzset makes the C library read it
    // again. Without them the expected 17:00 and 18:00 of the payroll event would depend on the
    // machine.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

using namespace IcsExchange;

class tst_IcsExchange : public QObject {
    Q_OBJECT

private:
    // Both ends belong to the period: events on 31 December 2026 are expected to come in.
    const Period year2026{QDate(2026, 1, 1), QDate(2026, 12, 31)};

    static QByteArray fixture(const char* name) {
        return bytesOf(QStringLiteral(VANTU_TEST_DATA "/agenda/") + QLatin1String(name));
    }
    // Events are passed with plain line feeds, the last line ended too, and turned into CRLF here
    // in one go. Text that already holds CRLF would end up with a doubled carriage return.
    static QByteArray calendar(const QByteArray& events) {
        QByteArray text =
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\n" + events + "END:VCALENDAR\n";
        return text.replace("\n", "\r\n");
    }
    // Gives 1 or 0. The tests use it to see whether an import has created its own table, which
    // must not happen when nothing was imported.
    static int tableCount(Connection& cn, const QString& table) {
        return cn
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?1"), {table})
            .toInt();
    }

private slots:
    void outlookFileImportsAsAPersonExpects() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const ImportSummary summary = importData(cn, fixture("outlook.ics"), year2026);
        QVERIFY2(summary.error.isEmpty(), qPrintable(summary.error));
        QCOMPARE(
            calRows(cn),
            QStringList({
                // Mondays until 2 February, without the two excluded dates.
                "2026-01-05 08:00:00|Team meeting||0",
                "2026-01-19 08:00:00|Team meeting||0",
                // The last Friday of four months, 16:00 UTC: 17:00 in winter, 18:00 in summer.
                "2026-01-30 17:00:00|Payroll||0",
                "2026-02-02 08:00:00|Team meeting||0",
                "2026-02-27 17:00:00|Payroll||0",
                "2026-03-10 09:30:00|Zahnarzt – Kontrolle|Bitte Versicherungskarte mitbringen.\n"
                "Praxis Dr. Müller, 2. Stock; Eingang links|1",
                "2026-03-27 17:00:00|Payroll||0",
                "2026-04-24 18:00:00|Payroll||0",
                "2026-05-01 00:00:00|Tag der Arbeit||0", // all day: the day's first minute
                // Five days of yoga; the third moved to the evening.
                "2026-06-01 07:00:00|Yoga||0",
                "2026-06-02 07:00:00|Yoga||0",
                "2026-06-03 19:00:00|Yoga (evening)||0",
                "2026-06-04 07:00:00|Yoga||0",
                "2026-06-05 07:00:00|Yoga||0",
            }));
        // 3 team meetings, 4 payrolls, the dentist, the holiday and 5 yoga days make 14. The moved
        // yoga day replaces its original date and is counted once.
        QCOMPARE(summary.imported(), 14);
        QCOMPARE(summary.skipped(QStringLiteral("to-do")), 1);
        QCOMPARE(summary.text(QStringLiteral("event"), QStringLiteral("events")),
                 QStringLiteral("14 events imported, 1 skipped: 1 to-do."));
    }

    void timesComeInTheUsersZone_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QString>("stored");
        // The zoned rows all name the same moment, 12:00 UTC. Berlin is two hours ahead in July,
        // hence 14:00.
        QTest::newRow("UTC") << QByteArray("DTSTART:20260710T120000Z") << "14:00:00";
        QTest::newRow("IANA name, no VTIMEZONE")
            << QByteArray("DTSTART;TZID=America/New_York:20260710T080000") << "14:00:00";
        // Despite its name the Windows zone has summer time: 08:00 in July is four hours behind
        // UTC, so 12:00 UTC. A fixed offset of five hours would store 15:00.
        QTest::newRow("Windows name, no VTIMEZONE")
            << QByteArray("DTSTART;TZID=Eastern Standard Time:20260710T080000") << "14:00:00";
        // The zone is the tail of the path, Asia/Tokyo, nine hours ahead: 21:00 is 12:00 UTC.
        QTest::newRow("old Mozilla name")
            << QByteArray("DTSTART;TZID=/mozilla.org/20050126_1/Asia/Tokyo:20260710T210000")
            << "14:00:00";
        QTest::newRow("floating") << QByteArray("DTSTART:20260710T140000") << "14:00:00";
        // A zone that cannot be resolved does not stop the import; the time is taken as written,
        // as for a floating one.
        QTest::newRow("unknown zone: local")
            << QByteArray("DTSTART;TZID=Mars Standard Time:20260710T140000") << "14:00:00";
    }
    void timesComeInTheUsersZone() {
        QFETCH(QByteArray, start);
        QFETCH(QString, stored);
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const ImportSummary summary = importData(
            cn, calendar("BEGIN:VEVENT\nUID:z\n" + start + "\nSUMMARY:Call\nEND:VEVENT\n"),
            year2026);
        QVERIFY2(summary.error.isEmpty(), qPrintable(summary.error));
        QCOMPARE(calRows(cn), QStringList{QStringLiteral("2026-07-10 ") + stored + "|Call||0"});
    }

    void importingTheSameFileAgainAddsNothing() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        // A new agenda has no such table; the first import that stores something creates it.
        QCOMPARE(tableCount(cn, QStringLiteral("tblImportedEvents")), 0);
        importData(cn, fixture("outlook.ics"), year2026);
        const QStringList first = calRows(cn);
        const ImportSummary again = importData(cn, fixture("outlook.ics"), year2026);
        QCOMPARE(again.imported(), 0);
        // Each of the 14 dates is recognised separately, so the count is dates and not the events
        // in the file.
        QCOMPARE(again.skipped(QStringLiteral("already imported")), 14);
        QCOMPARE(calRows(cn), first);
        // The agenda stays an agenda for everything that reads it.
        cn.close();
        // The import's extra table must not make the agenda check fail; an empty string means no
        // complaint. The connection is closed first so the check opens the file on its own.
        QCOMPARE(CheckAgendaFile(agenda.path), QString());
    }

    // The dates an import remembers are stored as text; agendas imported
    // into before must keep recognising them.
    void rememberedDatesKeepTheirText_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QString>("remembered");
        // The form is zone name, colon, date and time. A floating time has no zone, so its text
        // begins with the colon.
        QTest::newRow("floating") << QByteArray("DTSTART:20260710T140000") << ":20260710T140000";
        QTest::newRow("UTC") << QByteArray("DTSTART:20260710T120000Z") << "UTC:20260710T120000";
        // The zone name is kept as the file wrote it, not translated to an IANA name, and the
        // seconds are kept as well. Normalising either would make old entries unrecognisable and
        // import their events twice.
        QTest::newRow("zone name")
            << QByteArray("DTSTART;TZID=Eastern Standard Time:20260710T080005")
            << "Eastern Standard Time:20260710T080005";
        // An all-day event is remembered by its date alone, without a time part.
        QTest::newRow("all day") << QByteArray("DTSTART;VALUE=DATE:20261231") << ":20261231";
    }
    void rememberedDatesKeepTheirText() {
        QFETCH(QByteArray, start);
        QFETCH(QString, remembered);
        const QByteArray file =
            calendar("BEGIN:VEVENT\nUID:r\n" + start + "\nSUMMARY:Call\nEND:VEVENT\n");
        {
            // The inner block ends the first agenda's life, so the second half starts from one
            // that knows nothing of this file.
            AgendaFixture agenda;
            Connection cn(agenda.path);
            QCOMPARE(importData(cn, file, year2026).imported(), 1);
            QCOMPARE(cn.scalar(QStringLiteral("SELECT occurrences FROM tblImportedEvents "
                                              "WHERE uid = 'r'"))
                         .toString(),
                     remembered);
        }
        // An agenda that remembers the date from an earlier import skips it.
        AgendaFixture agenda;
        Connection cn(agenda.path);
        // The table is built by hand, not by the import, which ties the test to the stored layout:
        // changing the columns in the code alone makes it fail.
        cn.execute(QStringLiteral("CREATE TABLE tblImportedEvents (uid TEXT PRIMARY KEY, "
                                  "occurrences TEXT NOT NULL) WITHOUT ROWID"));
        // Several dates of one UID are separated by line feeds. The wanted one stands second, so
        // comparing the whole field or just its first line would not find it.
        cn.execute(QStringLiteral("INSERT INTO tblImportedEvents VALUES ('r', ?1)"),
                   {QStringLiteral("other:20260101\n") + remembered});
        const ImportSummary again = importData(cn, file, year2026);
        QCOMPARE(again.imported(), 0);
        QCOMPARE(again.skipped(QStringLiteral("already imported")), 1);
    }

    void damagedFilesImportNothingAndSayWhy_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = fixture("outlook.ics");
        // The cut falls at the start of a line inside an event, so every line left is complete and
        // the missing END is the sole sign of damage.
        QTest::newRow("cut off") << whole.left(whole.indexOf("SUMMARY:Yoga"))
                                 << "the file ends before END:VEVENT";
        // Three bytes more leave the piece SUM as the last line. The reason must still be the
        // missing END, not the broken line.
        QTest::newRow("cut off in a line")
            << whole.left(whole.indexOf("SUMMARY:Yoga") + 3) << "the file ends before END:VEVENT";
        // QByteArray::replace changes the array it is called on, so each variant works on a copy
        // and leaves whole intact for the next row.
        QByteArray crOnly = whole;
        QTest::newRow("CR line ends") << crOnly.replace("\r\n", "\r") << "carriage return alone";
        QByteArray noEnd = whole;
        // With its END gone the to-do is still open when END:VCALENDAR arrives, so the message
        // names both the line found and the one expected.
        noEnd.replace("END:VTODO\r\n", "");
        QTest::newRow("missing END") << noEnd << "END:VCALENDAR where END:VTODO was expected";
        QTest::newRow("not a calendar") << QByteArray("Hello\r\n") << "line 1 is not a calendar";
        QTest::newRow("empty") << QByteArray() << "the file is empty";
        // Well formed, but another kind of file: the outer component decides, not the line syntax.
        QTest::newRow("vCard") << QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\n")
                               << "does not begin with BEGIN:VCALENDAR";
    }
    void damagedFilesImportNothingAndSayWhy() {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const ImportSummary summary = importData(cn, data, year2026);
        // The full message may say more around the reason, such as a line number, so a part of it
        // is enough.
        QVERIFY2(summary.error.contains(reason), qPrintable(summary.error));
        QCOMPARE(summary.imported(), 0);
        QCOMPARE(calRows(cn), QStringList());
        // Damage late in the file, as in the row without END:VTODO, must not leave earlier events
        // behind, nor the table that remembers them.
        QCOMPARE(tableCount(cn, QStringLiteral("tblImportedEvents")), 0);
    }

    void cancelLeavesTheAgendaAsItWas() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        insertCalEvent(cn, QDate(2026, 2, 1), QStringLiteral("10:00:00"), QStringLiteral("Mine"),
                       QString(), 0, QVariant());
        // The last argument is the progress callback; returning false asks the import to stop.
        const ImportSummary summary =
            importData(cn, fixture("outlook.ics"), year2026, [](qint64, qint64) { return false; });
        QVERIFY(summary.cancelled);
        QCOMPARE(summary.imported(), 0);
        QCOMPARE(calRows(cn), QStringList{"2026-02-01 10:00:00|Mine||0"});
        // A cancelled import undoes its own work entirely, while the row entered by hand before it
        // stays.
        QCOMPARE(tableCount(cn, QStringLiteral("tblImportedEvents")), 0);
    }

    void repeatsStayInsideThePeriodAndAreCapped() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        // The four events take different routes: an open rule starting years before the period,
        // one with far too many dates, one that ended long ago, and a counted one whose dates
        // before the period must be counted too.
        const ImportSummary summary = importData(
            cn,
            calendar("BEGIN:VEVENT\nUID:w\nDTSTART:20200106T090000\nRRULE:FREQ=WEEKLY\n"
                     "SUMMARY:Weekly\nEND:VEVENT\n"
                     "BEGIN:VEVENT\nUID:m\nDTSTART:20260101T000000\nRRULE:FREQ=MINUTELY\n"
                     "SUMMARY:Busy\nEND:VEVENT\n"
                     "BEGIN:VEVENT\nUID:old\nDTSTART:20200106T090000\nRRULE:FREQ=DAILY;COUNT=3\n"
                     "SUMMARY:Old\nEND:VEVENT\n"
                     // A counted rule runs from its start: 19,000 hours come
                     // before March, more than are expanded ahead of time.
                     "BEGIN:VEVENT\nUID:h\nDTSTART:20240101T000000\n"
                     "RRULE:FREQ=HOURLY;COUNT=30000\nSUMMARY:Hourly\nEND:VEVENT\n"),
            Period{QDate(2026, 3, 1), QDate(2026, 3, 31)});
        // Those Mondays are 2, 9, 16, 23 and 30 March; the rule has been running since January
        // 2020.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal WHERE description = "
                                          "'Weekly' AND datum BETWEEN '2026-03-01' AND "
                                          "'2026-03-31'"))
                     .toInt(),
                 5); // the Mondays of March 2026, and nothing else
        // March has 31 x 1,440 = 44,640 minutes, far over the cap, so the import stops at the
        // limit and the summary says so.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal WHERE description = "
                                          "'Busy'"))
                     .toInt(),
                 MaxDatesPerEvent);
        // From 1 January 2024 to 1 March 2026 are 790 days, so 18,960 repeats pass before the
        // period. The count of 30,000 reaches beyond March, which leaves all 744 hours. The clock
        // change on 29 March takes none away.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal WHERE description = "
                                          "'Hourly'"))
                     .toInt(),
                 31 * 24); // floating times: every hour of March as written
        const QString text = summary.text(QStringLiteral("event"), QStringLiteral("events"));
        QVERIFY2(text.contains(QStringLiteral("\"Busy\" repeats more than 5,000 times")),
                 qPrintable(text));
        // This is the event named Old: its three dates ended in January 2020.
        QVERIFY2(text.contains(QStringLiteral("1 repeating event with no date in the chosen "
                                              "period")),
                 qPrintable(text));
    }

    // Enough repeating events that their rules are expanded side by side.
    void manyRepeatingEventsKeepTheirOwnDates() {
        QByteArray events;
        QStringList expected;
        const QDate first(2026, 1, 1);
        // Event i starts i days after 1 January. The last starts on 19 July and ends its three
        // weeks on 2 August, so no date falls outside the period.
        for (int i = 0; i < 200; ++i) {
            const QDate start = first.addDays(i);
            events += "BEGIN:VEVENT\nUID:e" + QByteArray::number(i) +
                      "\nDTSTART:" + start.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                      "T090000\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:E" + QByteArray::number(i) +
                      "\nEND:VEVENT\n";
            // Events seven days apart share dates, E0 and E7 on 8 January for instance. The number
            // in the summary is what shows dates that went to the wrong event.
            for (int week = 0; week < 3; ++week)
                expected << start.addDays(7 * week).toString(Qt::ISODate) +
                                QStringLiteral(" 09:00:00|E%1||0").arg(i);
        }
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const ImportSummary summary = importData(cn, calendar(events), year2026);
        // 200 events with 3 dates each.
        QCOMPARE(summary.imported(), 600);
        // The expected list is built event by event while the rows come in the agenda's order, so
        // both are sorted before the comparison.
        QStringList rows = calRows(cn);
        rows.sort();
        expected.sort();
        QCOMPARE(rows, expected);
    }

    void longTextsAreCutAtWholeCharacters() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        // 28 letters, then an emoji (two UTF-16 units) at the limit, then more.
        const QString summaryText = QString(28, QLatin1Char('a')) + QStringLiteral("b😀cdef");
        const ImportSummary summary =
            importData(cn,
                       calendar("BEGIN:VEVENT\nUID:t\nDTSTART:20260710T140000\nSUMMARY:" +
                                summaryText.toUtf8() + "\nDESCRIPTION:" + QByteArray(300, 'm') +
                                "\nEND:VEVENT\n"),
                       year2026);
        // The kept summary has 30 characters but 31 UTF-16 units, as the emoji takes two. A cut
        // after 30 units would split the pair and leave half a character.
        QCOMPARE(calRows(cn), QStringList{QStringLiteral("2026-07-10 14:00:00|") +
                                          QString(28, QLatin1Char('a')) + QStringLiteral("b😀|") +
                                          QString(255, QLatin1Char('m')) + QStringLiteral("|0")});
        // The summary loses cdef, 4 characters; the description loses 300 - 255 = 45. Together
        // these are the 49 named in the message.
        QCOMPARE(summary.cutCharacters(), 4 + 45);
        QVERIFY(summary.text(QStringLiteral("event"), QStringLiteral("events"))
                    .contains(QStringLiteral("1 event had texts longer than the agenda holds: 49 "
                                             "characters cut.")));
    }

    void exportThenImportGivesTheSameRows() {
        AgendaFixture source;
        Connection from(source.path);
        // The memo holds what iCalendar must escape: a line feed, a comma, a semicolon and a
        // backslash. Each must come back as it was.
        insertCalEvent(from, QDate(2026, 3, 29), QStringLiteral("02:30:00"),
                       QStringLiteral("Ночной поезд"), QStringLiteral("Line one\nLine two, ; \\"),
                       1, QVariant());
        insertCalEvent(from, QDate(2026, 7, 1), QStringLiteral("00:00:00"),
                       QStringLiteral("東京 会議"), QString(), 0, QVariant());
        // The 200 letters take two bytes each in UTF-8, so the line has to be folded; a fold
        // inside a letter must not damage the text. The emoji tests four-byte characters in the
        // same way.
        insertCalEvent(from, QDate(2026, 12, 31), QStringLiteral("23:59:00"),
                       QStringLiteral("Silvester 🎆"), QString(200, QChar(0x00E9)), 1, QVariant());
        const QString file = source.dir.filePath(QStringLiteral("out.ics"));
        int written = 0;
        // An invalid date asks for every day of the agenda. The returned text is the error, so an
        // empty string means success.
        QCOMPARE(exportFile(from, source.path, QDate(), file, &written), QString());
        QCOMPARE(written, 3);

        AgendaFixture target;
        Connection to(target.path);
        const ImportSummary summary = importFile(to, file, year2026);
        QVERIFY2(summary.error.isEmpty(), qPrintable(summary.error));
        // 02:30 on the night the clocks go forward does not exist: it stays as written.
        QCOMPARE(calRows(to), calRows(from));
    }

    void exportOfOneDay() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        insertCalEvent(cn, QDate(2026, 5, 4), QStringLiteral("09:00:00"), QStringLiteral("A"),
                       QString(), 0, QVariant());
        insertCalEvent(cn, QDate(2026, 5, 5), QStringLiteral("09:00:00"), QStringLiteral("B"),
                       QString(), 0, QVariant());
        // With a date given, only that day's rows are read; the event of the 4th must not appear.
        const QByteArray ics = write(readRows(cn, QDate(2026, 5, 5)), agenda.path);
        QCOMPARE(ics.count("BEGIN:VEVENT"), 1);
        QVERIFY(ics.contains("SUMMARY:B\r\n"));
        // Times are written as local time with the zone's name, not in UTC. The name refers to a
        // VTIMEZONE in the same file, which the next check looks for.
        QVERIFY(ics.contains("DTSTART;TZID=Europe/Berlin:20260505T090000\r\n"));
        QVERIFY(ics.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"));
        // The same row always gets the same UID.
        QCOMPARE(write(readRows(cn, QDate(2026, 5, 5)), agenda.path).mid(ics.indexOf("UID:"), 40),
                 ics.mid(ics.indexOf("UID:"), 40));
    }

    void exportedFileIsValidForLibicalAndVobject() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        insertCalEvent(cn, QDate(2026, 3, 10), QStringLiteral("09:30:00"),
                       QStringLiteral("Zahnarzt, Müller; 2. Stock"),
                       QStringLiteral("Line one\nLine two ") + QString(100, QChar(0x00FC)), 1,
                       QVariant());
        insertCalEvent(cn, QDate(2026, 8, 1), QStringLiteral("18:00:00"), QStringLiteral("山田"),
                       QString(), 0, QVariant());
        const QByteArray ics = write(readRows(cn), agenda.path);

        // libical serves as an independent judge: the text must parse and also pass its
        // restriction check on the components and properties.
        icalcomponent* parsed = icalparser_parse_string(ics.constData());
        QVERIFY(parsed);
        QVERIFY(icalrestriction_check(parsed));
        // libical does not refuse a bad property but marks it with X-LIC-ERROR when it writes the
        // parsed component out. The text is therefore searched before parsing and again after the
        // round trip.
        QVERIFY(!ics.contains("X-LIC-ERROR"));
        char* again = icalcomponent_as_ical_string_r(parsed);
        QVERIFY2(!QByteArray(again).contains("X-LIC-ERROR"), again);
        // The _r variant returns memory that belongs to the caller, and the component has its own
        // release call.
        free(again);
        icalcomponent_free(parsed);

        // The file lies in the fixture's temporary directory and goes away with it.
        const QString file = agenda.dir.filePath(QStringLiteral("check.ics"));
        writeBytes(file, ics);
        // One line per event: start, summary, number of alarms and description. repr prints a line
        // feed as a backslash and an n, so a memo of two lines does not break the output into
        // extra lines.
        const QString script =
            QStringLiteral("import sys, vobject\n"
                           "cal = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                           "for e in cal.vevent_list:\n"
                           "    print(e.dtstart.value.isoformat(), e.summary.value, "
                           "len(e.contents.get('valarm', [])),"
                           " repr(e.description.value) if 'description' in e.contents else '')\n");
        // The offsets show that the written zone carries both halves of the year: +01:00 in March
        // before the change, +02:00 in August. The second event has no description, so its line
        // ends with the space after the alarm count 0.
        QCOMPARE(vobjectOutput(script, file),
                 QStringLiteral("2026-03-10T09:30:00+01:00 Zahnarzt, Müller; 2. Stock 1 '") +
                     QStringLiteral("Line one\\nLine two ") + QString(100, QChar(0x00FC)) +
                     QStringLiteral("'\n2026-08-01T18:00:00+02:00 山田 0 \n"));
    }
};

QTEST_MAIN(tst_IcsExchange)
#include "tst_IcsExchange.moc"
