// Agenda benchmark: an agenda of 100,000 events over ten years and 10,000
// contacts. Each measured step runs beside the same SQL run bare through the
// sqlite3 C API (the floor); the figures are medians of several runs.
//
// Run: QT_QPA_PLATFORM=offscreen bench_agenda

#include "Connection.h"
#include "ContactsQuery.h"
#include "Contactsbook.h"
#include "NameCollation.h"
#include "RecordSet.h"
#include "frmCal.h"
#include "modAgenda.h"

#include "Clock.h"
#include "ScriptedPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The ten years end before 1 January 2027: 3652 days, so the random offsets 0 to 3651 reach 31
// December 2026 at the latest.
const QDate firstDay(2017, 1, 1);
const QDate busyDay(2021, 6, 15);
constexpr int EventCount = 100000;
constexpr int BusyDayEvents = 20;
constexpr int ContactCount = 10000;
// An odd count gives the median a true middle value: with 15 sorted times it is the eighth, at
// index 7.
constexpr int Runs = 15;

double elapsedMs(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's list in its order. The list must not be empty,
// which holds here because Runs is above zero.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs our step and the floor's in turns, so both meet the same load on a
// shared machine; one unmeasured turn first lets caches and the allocator
// settle. Prints the medians and the ratio.
void compare(const char* what, const std::function<void()>& ours,
             const std::function<void()>& floor, const char* goal = "") {
    std::vector<double> oursMs, floorMs;
    // Starting at -1 makes 16 turns, of which the first is timed but not kept.
    for (int run = -1; run < Runs; ++run) {
        double f = elapsedMs(floor);
        double o = elapsedMs(ours);
        if (run >= 0) {
            floorMs.push_back(f);
            oursMs.push_back(o);
        }
    }
    double o = median(oursMs), f = median(floorMs);
    // A floor of zero prints the ratio as 0 instead of dividing by it.
    std::printf("%-46s %9.2f ms   floor %8.2f ms   ratio %5.2f %s\n", what, o, f,
                f > 0 ? o / f : 0.0, goal);
}

// One capital followed by length - 1 small letters, so the length must be at least 1. The capitals
// are spread evenly over the alphabet, which leaves about one last name in 26 for the "S%" search.
QString randomName(QRandomGenerator& random, int length) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    QString name(1, QChar(char('A' + random.bounded(26))));
    for (int i = 1; i < length; ++i)
        name += QChar(letters[random.bounded(26)]);
    return name;
}

// Fills the agenda through a connection of its own, which closes on return, before the measured
// connections are opened.
void fill(const QString& path) {
    Connection cn(path);
    // The fixed seed gives the same names, days and times on each run, so figures from different
    // runs can be compared.
    QRandomGenerator random(42);
    int days = int(firstDay.daysTo(firstDay.addYears(10)));
    // One transaction covers all 110,000 inserts; committing each by itself would make the filling
    // far slower.
    Connection::Transaction transaction(cn);
    for (int i = 0; i < EventCount; ++i) {
        // The first 20 events go on the busy day. A later event that lands there by chance moves
        // to 16 June, so the day keeps exactly BusyDayEvents rows, the number main checks after
        // LoadTodayEvents.
        QDate day = i < BusyDayEvents ? busyDay : firstDay.addDays(random.bounded(days));
        if (i >= BusyDayEvents && day == busyDay)
            day = day.addDays(1);
        QTime time(random.bounded(24), random.bounded(60));
        // Even rows have the alert set, and only every third row has a sound: row 0 gets the path,
        // rows 1 and 2 get NULL. The values follow the order of the columns named in the
        // statement.
        cn.execute(QStringLiteral("INSERT INTO tblCal (datum, tid, description, memo, alert, "
                                  "sound) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                   {day, time, QStringLiteral("Event %1").arg(i),
                    QStringLiteral("A memo line for event %1").arg(i), i % 2 == 0,
                    i % 3 ? QVariant() : QVariant(QStringLiteral("/usr/share/sounds/bell.wav"))});
    }
    for (int i = 0; i < ContactCount; ++i) {
        // The order must match the column list of the INSERT below, since the values are bound by
        // position. The three empty variants are Cellular, WebPage and Photo.
        QVariantList post{randomName(random, 7),
                          randomName(random, 5),
                          QStringLiteral("Company %1").arg(i % 300),
                          QStringLiteral("%1 Long Street").arg(i),
                          QString::number(10000 + i),
                          randomName(random, 8),
                          QStringLiteral("Country"),
                          QStringLiteral("+1 555 %1").arg(i),
                          QVariant(),
                          QStringLiteral("person%1@example.com").arg(i),
                          QVariant(),
                          QVariant(),
                          QStringLiteral("Memo %1").arg(i)};
        cn.execute(QStringLiteral("INSERT INTO tblPhonebook (LastName, FirstName, Company, "
                                  "Address, PostalCode, City, Country, Telephone, Cellular, "
                                  "Email, WebPage, Photo, Memo) VALUES (?1, ?2, ?3, ?4, ?5, "
                                  "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"),
                   post);
    }
    transaction.commit();
    // Gathers the statistics SQLite's planner uses to choose indexes; it runs after the inserts so
    // that they describe the full tables.
    cn.execute(QStringLiteral("ANALYZE"));
}

// The floor: prepare, bind, step every row reading every column, finalize.
int bareQuery(sqlite3* db, const char* sql, const char* parameter) {
    // A null parameter means the statement has nothing to bind. The text is copied by SQLite, so
    // the caller's buffer isn't needed afterwards.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (parameter)
        sqlite3_bind_text(stmt, 1, parameter, -1, SQLITE_TRANSIENT);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            // Integers are read as such and everything else as text. The text is fetched before
            // its length, because fetching may convert the value and the length then refers to the
            // converted form; NULL gives no text and adds nothing.
            if (sqlite3_column_type(stmt, c) == SQLITE_INTEGER)
                bytes += size_t(sqlite3_column_int64(stmt, c) & 1);
            else if (sqlite3_column_text(stmt, c))
                bytes += size_t(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    // The mask makes the byte sum add zero, so the result is the row count alone.
    return rows + int(bytes & 0);
}

// The floor for "Add new": one statement is prepared once and run again for each row, all inside
// one transaction.
void bareAddNew(sqlite3* db, int rows) {
    // IMMEDIATE takes the write lock at the start instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblCal (id, datum, tid, description, memo, alert, sound) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &stmt, nullptr);
    // The rows start on 15 June 2041, long after the filled years, so they never add to the busy
    // day, although they stay in the table from turn to turn.
    QDate day = busyDay.addYears(20);
    for (int i = 0; i < rows; ++i, day = day.addDays(1)) {
        QByteArray date = day.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_null(stmt, 1);
        // The date buffer lives for one pass of the loop only, so SQLite is told to copy it. The
        // literals below last as long as the program and are bound without a copy.
        sqlite3_bind_text(stmt, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, "09:30:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, "Repeated", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, "Memo", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 6, 1);
        sqlite3_bind_text(stmt, 7, "", -1, SQLITE_STATIC);
        sqlite3_step(stmt);
        // A statement that has been stepped must be reset before it can take new bindings and run
        // again.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ScriptedPrompt prompt; // no dialog may stop the run
    QTemporaryDir dir;
    // The path is set before OpenConnection is called below, so the program's own code and the
    // bare connection work on the same temporary file.
    AgendaPath = dir.path() + QStringLiteral("/bench.adr");
    if (!QFile::copy(QStringLiteral(VANTU_BIN_DIR "/TEMPLATE.bak"), AgendaPath)) {
        std::fprintf(stderr, "TEMPLATE.bak not found beside the programs\n");
        return 1;
    }
    // QFile::copy carries the permissions over, so a read-only template would otherwise give an
    // agenda that can't be filled.
    QFile::setPermissions(AgendaPath, QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer filling;
    filling.start();
    fill(AgendaPath);
    std::printf("agenda of %d events over ten years and %d contacts made in %.1f s\n\n", EventCount,
                ContactCount, double(filling.elapsed()) / 1000);

    sqlite3* bare = nullptr;
    // The floor has its own connection to the same file, so both sides read the same rows but
    // share no prepared statements.
    sqlite3_open_v2(QFile::encodeName(AgendaPath).constData(), &bare, SQLITE_OPEN_READWRITE,
                    nullptr);
    // Noon on the busy day becomes the present. LoadTodayEvents is given no date, and the check
    // after it expects the 20 events of this day.
    platform::FixedClock clock(QDateTime(busyDay, QTime(12, 0)));
    const QByteArray day = busyDay.toString(Qt::ISODate).toUtf8();
    const char* daySql = "SELECT * FROM tblCal WHERE datum = ?1 ORDER BY tid";
    Connection& cn = OpenConnection();

    // Day query and LoadTodayEvents.
    auto dayFloor = [&] { bareQuery(bare, daySql, day.constData()); };
    std::printf("day with %d events\n", BusyDayEvents);
    compare(
        "day query (record set open + walk)",
        [] {
            RecordSet rs;
            OpenDayQuery(rs, busyDay, LockType::ReadOnly);
            for (; !rs.eof(); rs.moveNext())
                rs.text(CalColumn::Description);
        },
        dayFloor, "goal <= 2x");
    compare(
        "LoadTodayEvents", [] { LoadTodayEvents(); }, dayFloor, "goal <= 2x");
    // A wrong count would mean the time above was measured on other work than the floor's; the run
    // reports it and goes on.
    if (TodayEvents.size() != BusyDayEvents)
        std::printf("  (TodayEvents holds %d events!)\n", int(TodayEvents.size()));

    // "Add new" with 99 repeats, through the editor's record set in one transaction.
    RecordSet rsCal;
    // Opened once outside the timed step, so the figure covers adding the rows and committing
    // them, not the day query.
    OpenDayQuery(rsCal, busyDay, LockType::Optimistic);
    auto addFloor = [&] { bareAddNew(bare, 99); };
    compare(
        "\"Add new\" with 99 repeats (one transaction)",
        [&] {
            // Each turn has its own transaction, as bareAddNew does, so both sides pay for one
            // commit per 99 rows.
            Connection::Transaction transaction(cn);
            QDate date = busyDay.addYears(20);
            for (int i = 0; i < 99; ++i, date = date.addDays(1)) {
                rsCal.addNew();
                rsCal.setValue(CalColumn::Datum, date);
                rsCal.setValue(CalColumn::Tid, QStringLiteral("09:30:00"));
                rsCal.setValue(CalColumn::Description, QStringLiteral("Repeated"));
                rsCal.setValue(CalColumn::Memo, QStringLiteral("Memo"));
                rsCal.setValue(CalColumn::Sound, QString());
                rsCal.setValue(CalColumn::Alert, true);
                rsCal.update();
            }
            transaction.commit();
        },
        addFloor, "goal <= 2x");
    rsCal.close();

    // The same through the editor window: AddEvents, then ShowDayEvents.
    {
        frmCal editor;
        editor.txtCal[1]->setText(QStringLiteral("09:30"));
        editor.txtCal[2]->setText(QStringLiteral("Repeated"));
        editor.lstRepeatDays->setCurrentRow(1);
        // Must stay equal to the row count given to bareAddNew. That floor only inserts, so the
        // ratio also contains the cost of showing the day again.
        editor.txtRepeatTimes->setText(QStringLiteral("99"));
        compare(
            "frmCal AddEvents x99 + ShowDayEvents", [&] { editor.AddEvents(); }, addFloor);
    }

    // The contacts book: its own queries, names in the locale's order on both sides.
    NameCollation::install(bare);
    // These arrays own the characters that bookSql and searchSql point to, so they have to live as
    // long as the steps that use those pointers.
    const QByteArray bookText = ContactsQuery::bookSql().toUtf8();
    const QByteArray searchText = ContactsQuery::bookSql(QStringLiteral("LastName")).toUtf8();
    const char* bookSql = bookText.constData();
    const char* searchSql = searchText.constData();
    auto bookFloor = [&] { bareQuery(bare, bookSql, nullptr); };
    auto searchFloor = [&] { bareQuery(bare, searchSql, "S%"); };
    compare(
        "10,000 contacts: record set open + walk",
        [&] {
            RecordSet rs;
            rs.open(cn, QString::fromLatin1(bookSql));
            for (; !rs.eof(); rs.moveNext()) {
                rs.text(1);
                rs.text(2);
            }
        },
        bookFloor, "goal <= 2x");
    compare(
        "LIKE 'S%' search: record set open + walk",
        [&] {
            RecordSet rs;
            rs.open(cn, QString::fromLatin1(searchSql), {QStringLiteral("S%")});
            for (; !rs.eof(); rs.moveNext())
                rs.text(1);
        },
        searchFloor, "goal <= 2x");
    {
        Contactsbook book;
        QElapsedTimer once;
        // The first call is timed separately because compare discards its own first turn and would
        // never show it.
        once.start();
        book.LoadBook();
        std::printf("Contactsbook LoadBook, first call: %.2f ms (goal under 300 ms)\n",
                    double(once.nsecsElapsed()) / 1e6);
        compare(
            "10,000 contacts: Contactsbook LoadBook", [&] { book.LoadBook(); }, bookFloor,
            "goal <= 2x, under 300 ms");
        compare(
            "LIKE 'S%' search: Contactsbook SearchPosts",
            [&] { book.SearchPosts(0, QStringLiteral("S%")); }, searchFloor, "goal <= 2x");
    }
    // bareQuery and bareAddNew finalize their statements, so nothing keeps this handle from
    // closing. The temporary folder is removed with the agenda when main returns.
    sqlite3_close(bare);
    CloseAgendaWindowsAndConnection();
    return 0;
}
