// Opening an agenda: the file check (each reason a file is refused for, and the
// file left as it was), today's events and the windows OpenAgenda loads.

#include "AgendaTestSupport.h"
#include "Connection.h"
#include "RecordSet.h"
#include "frmCal.h"
#include "frmCalRead.h"
#include "modAgenda.h"

#include "Clock.h"
#include "ScriptedPrompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <unistd.h>

namespace {
// Joins a SHA-1 of the contents with the modification time in milliseconds, so a rewrite with
// identical bytes still shows. A path that cannot be opened as a file, such as a missing one or a
// folder, gives the fixed text "unreadable" and so compares equal before and after.
QByteArray fingerprint(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("unreadable");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1) +
           QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
}

// The sound defaults to a null value, which is not the same as an empty string;
// todayEventsInTimeOrder stores one event of each kind.
void addEvent(Connection& cn, const QDate& day, const QString& time, const QString& description,
              const QVariant& sound = QVariant(), const QString& memo = QString()) {
    insertCalEvent(cn, day, time, description, memo, 0, sound);
}
} // namespace

// The temporary folder is shared by the whole class, so each test or data row must use a file name
// of its own. The agenda path, the windows and the shared connection are global state, which
// cleanup() resets between runs.
class tst_OpenAgenda : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // A database with only some of the agenda's tables.
    QString partialAgenda(const QString& name, const QString& schema) {
        QString path = file(name);
        copyWritable(AgendaFixture::templatePath(), path);
        Connection cn(path);
        // Each piece runs as a statement of its own, so the schema text must not hold a semicolon
        // inside a literal. "SELECT 1" changes nothing and gives a complete agenda for the
        // permission rows.
        for (const QString& statement : schema.split(QLatin1Char(';')))
            cn.execute(statement);
        return path;
    }

private slots:
    // Qt Test runs this after every test function and every data row, also after a failed check,
    // so windows and the path do not reach the next one.
    void cleanup() {
        CloseAgendaWindowsAndConnection();
        AgendaPath.clear();
    }

    // Qt Test calls this once before the rows run, so all the files below exist side by side by
    // the time refusedFiles() sees the first of them.
    void refusedFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << file("none.adr") << "the file does not exist";
        QTest::newRow("empty path") << QString() << "the file does not exist";
        QDir(dir.path()).mkdir(QStringLiteral("folder.adr"));
        QTest::newRow("folder") << file("folder.adr") << "it is a folder, not a file";
        QFile text(file("notes.adr"));
        text.open(QIODevice::WriteOnly);
        text.write("These are my notes, not an agenda.\n");
        // Makes the file far longer than SQLite's 100-byte header, so it is refused for what it
        // holds and not for being short.
        text.write(QByteArray(4096, 'x'));
        text.close();
        QTest::newRow("not SQLite") << text.fileName() << "the file is not an agenda database";
        // SQLite takes a file of no bytes as a valid database without tables. The reason is
        // therefore a missing table, and with both missing tblCal is the one named.
        QFile empty(file("empty.adr"));
        empty.open(QIODevice::WriteOnly);
        empty.close();
        QTest::newRow("empty file") << empty.fileName() << "the table tblCal is missing";
        QTest::newRow("no tblPhonebook") << partialAgenda("nobook.adr", "DROP TABLE tblPhonebook")
                                         << "the table tblPhonebook is missing";
        QTest::newRow("no tblCal")
            << partialAgenda("nocal.adr", "DROP TABLE tblCal") << "the table tblCal is missing";
        // The table has the right name and even the right first two columns, so looking up the
        // name alone would accept it.
        QTest::newRow("other columns")
            << partialAgenda("columns.adr", "DROP TABLE tblCal; CREATE TABLE tblCal (id, datum)")
            << "the table tblCal does not have the agenda's columns";
        // Root passes over permission bits and would read and write both files, so these rows
        // exist only for an ordinary user.
        if (geteuid() != 0) {
            QString locked = partialAgenda("unreadable.adr", "SELECT 1");
            QFile::setPermissions(locked, QFileDevice::Permissions());
            QTest::newRow("unreadable") << locked << "the file cannot be read";
            QString readOnly = partialAgenda("readonly.adr", "SELECT 1");
            QFile::setPermissions(readOnly, QFile::ReadOwner);
            QTest::newRow("read-only") << readOnly << "the file is read-only";
        }
    }
    void refusedFiles() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        bool existed = QFileInfo::exists(path);
        // Taken before the first check, so the comparison at the end covers both CheckAgendaFile
        // and OpenAgenda.
        QByteArray before = fingerprint(path);
        QCOMPARE(CheckAgendaFile(path), reason);

        platform::ScriptedPrompt prompt;
        AgendaPath = path;
        // Either hook sets this flag: a refusal has to come before the contacts book is loaded or
        // the menu is changed.
        bool hooksCalled = false;
        AgendaHooks hooks;
        hooks.loadContactsBook = [&]() -> QWidget* {
            hooksCalled = true;
            return nullptr;
        };
        hooks.setMenuOpen = [&] { hooksCalled = true; };
        QVERIFY(!OpenAgenda(hooks));
        QVERIFY(!hooksCalled);
        QVERIFY(!IsAgendaOpen());
        QVERIFY(!DayView());
        QCOMPARE(prompt.records.size(), 1);
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Critical);
        QVERIFY2(prompt.last().text.contains(path), qPrintable(prompt.last().text));
        QVERIFY2(prompt.last().text.contains(reason), qPrintable(prompt.last().text));
        // Neither created nor changed.
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(fingerprint(path), before);
        // SQLite names its rollback journal after the database with this ending; one left behind
        // would mean that a write had been started.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    // A newer version's agenda with a column more at the end of each table
    // opens; rows added here leave those columns at their defaults.
    void extraColumnsAtTheEndAreLeftAlone() {
        const QString path = partialAgenda(
            "newer.adr", "ALTER TABLE tblCal ADD COLUMN colour TEXT DEFAULT 'blue';"
                         "ALTER TABLE tblPhonebook ADD COLUMN nick TEXT NOT NULL DEFAULT '-'");
        // An empty reason means that the file is accepted.
        QCOMPARE(CheckAgendaFile(path), QString());
        Connection cn(path);
        for (const char* table : {"tblCal", "tblPhonebook"}) {
            RecordSet rs;
            rs.open(cn, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), {},
                    LockType::Optimistic);
            // The same positions serve both tables: field 1 is datum or LastName, field 2 is tid
            // or FirstName. The added column is never set here, and writing null for it would
            // break the NOT NULL of nick.
            rs.addNew();
            rs.setValue(1, QStringLiteral("2026-12-15"));
            rs.setValue(2, QVariant()); // a null written as such
            rs.update();
            QCOMPARE(rs.text(rs.fieldCount() - 1),
                     QString(table == QLatin1String("tblCal") ? "blue" : "-"));
            QVERIFY(rs.isNull(2));
        }
    }

    // The engine writes its journal beside the agenda: an agenda in a folder the
    // user cannot write is refused when it is opened, not at its first change.
    void agendaInAReadOnlyFolderIsRefused() {
        // QTemporaryDir makes its folder for the owner alone. The other user needs to read and
        // enter it to reach the folder inside.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
        const QString folder = file(QStringLiteral("shelf"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/home.adr");
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path));
        // Root writes anywhere: the check runs as an ordinary user that owns both.
        const uid_t user = 65534;
        const bool asRoot = geteuid() == 0;
        if (asRoot) {
            QCOMPARE(chown(QFile::encodeName(folder).constData(), user, user), 0);
            QCOMPARE(chown(QFile::encodeName(path).constData(), user, user), 0);
        }
        // Only the folder loses its write permission. The agenda itself stays writable, so the
        // reason can come from nothing but the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (asRoot)
            QCOMPARE(seteuid(user), 0);
        // The result is kept and compared last. A failed QCOMPARE returns at once, which here
        // would leave the process running as the other user and the folder read-only.
        const QString reason = CheckAgendaFile(path);
        if (asRoot)
            QCOMPARE(seteuid(0), 0);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(reason, QStringLiteral("the folder \"%1\" is read-only").arg(folder));
    }

    void lockedFileIsRefused() {
        AgendaFixture agenda;
        Connection::setBusyTimeoutMs(150); // the check waits that long for the lock
        Connection other(agenda.path);
        // An exclusive transaction takes its lock at once and keeps other connections out until
        // the rollback. The second check then passes, which shows that the lock was the only
        // reason.
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        other.execute(QStringLiteral("INSERT INTO tblPhonebook (LastName) VALUES ('x')"));
        QCOMPARE(CheckAgendaFile(agenda.path),
                 QStringLiteral("the agenda is in use by another program"));
        other.execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(CheckAgendaFile(agenda.path), QString());
    }

    void todayEventsInTimeOrder() {
        AgendaFixture agenda;
        // Makes 15 December 2026 today, so the event of the 16th has to be left out: four are
        // stored, three are loaded.
        platform::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
        {
            Connection cn(agenda.path);
            addEvent(cn, QDate(2026, 12, 15), "18:00:00", "Late", "/s/late.wav", "Memo late");
            addEvent(cn, QDate(2026, 12, 15), "07:15:42", "Early");
            addEvent(cn, QDate(2026, 12, 16), "09:00:00", "Tomorrow");
            addEvent(cn, QDate(2026, 12, 15), "12:00:00", "Noon", "");
        }
        AgendaPath = agenda.path;
        LoadTodayEvents();
        QCOMPARE(TodayEvents.size(), 3);
        QCOMPARE(TodayEvents.at(0).time, QStringLiteral("07:15")); // seconds dropped
        QCOMPARE(TodayEvents.at(0).description, QStringLiteral("Early"));
        QVERIFY(TodayEvents.at(0).sound.isEmpty()); // null sound
        QCOMPARE(TodayEvents.at(1).time, QStringLiteral("12:00"));
        QCOMPARE(TodayEvents.at(2).sound, QStringLiteral("/s/late.wav"));
        QCOMPARE(TodayEvents.at(2).memo, QStringLiteral("Memo late"));
        // listindex follows the sorted order, not the order of insertion: Early is 0, Noon 1 and
        // Late 2, though Late was stored first.
        for (int i = 0; i < TodayEvents.size(); ++i)
            QCOMPARE(TodayEvents.at(i).listindex, i);
        // Done while the fixture is still in scope; cleanup() runs only after it has been
        // destroyed.
        ReleaseConnection();
    }

    void openShowsTheDayViewOnly() {
        AgendaFixture agenda;
        platform::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
        {
            Connection cn(agenda.path);
            addEvent(cn, QDate(2026, 12, 15), "09:30:00", "Standup");
        }
        platform::ScriptedPrompt prompt;
        // A QPointer turns null when its widget is deleted, which is how the check at the end sees
        // that the book was unloaded.
        QPointer<QWidget> book = new QWidget; // unloaded (deleted) with the agenda
        bool menuOpen = false;
        AgendaHooks hooks;
        hooks.loadContactsBook = [&]() -> QWidget* {
            // Shown on purpose, so that finding it hidden later proves OpenAgenda hid it.
            book->show();
            return book;
        };
        hooks.setMenuOpen = [&] { menuOpen = true; };
        AgendaPath = agenda.path;
        QVERIFY(OpenAgenda(hooks));
        QVERIFY(prompt.records.isEmpty());
        QVERIFY(IsAgendaOpen());
        QVERIFY(menuOpen);
        QVERIFY(DayView()->isVisible());
        QCOMPARE(DayView()->lstcal->count(), 1);
        QCOMPARE(DayView()->lstcal->item(0)->text(), QStringLiteral("09:30 Standup"));
        QVERIFY(EventEditor());
        QVERIFY(!EventEditor()->isVisible());
        QVERIFY(!book->isVisible());
        QCOMPARE(ContactsBook(), book.data());

        ShowEventEditor();
        QVERIFY(EventEditor()->isVisible());
        EventEditor()->close(); // its close box unloads it
        // Runs the event loop while it waits, as the window may be deleted only after close() has
        // returned.
        QTRY_VERIFY(!EventEditor());
        ShowEventEditor(); // the menu loads it again
        QVERIFY(EventEditor() && EventEditor()->isVisible());

        DayView()->close(); // closing the day view keeps its alerts going
        QVERIFY(DayView());
        QVERIFY(!DayView()->isVisible());

        // Called here as well as in cleanup(), so that its effect on the windows and the
        // connection can be checked.
        CloseAgendaWindowsAndConnection();
        QVERIFY(!book);
        QVERIFY(!DayView());
        QVERIFY(!EventEditor());
        QVERIFY(!HasConnection());
    }
};

// Starts a full application object, which the windows need.
QTEST_MAIN(tst_OpenAgenda)
#include "tst_OpenAgenda.moc"
