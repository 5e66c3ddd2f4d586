/*
 * Checks how agenda files are copied, created from a template, backed up and restored, and how the
 * names for these are formed. Each test builds its files in a temporary folder that `init` empties
 * first. The functions that act on files report through a text: empty means success, otherwise it
 * names the files concerned. Plain copies are tested with arbitrary bytes; backup and restore use
 * real databases made from the built template, because there the rows matter and other connections
 * may be open.
 */
#include "AgendaFiles.h"
#include "AgendaTestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_AgendaFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Opens a connection of its own and closes it on return, so it counts what a newly started
    // program would find, not what a test's open connection sees.
    static int eventCount(const QString& agenda) {
        Connection cn(agenda);
        return cn.scalar("SELECT count(*) FROM tblCal").toInt();
    }

private slots:
    // The folder itself goes with its contents and has to be made again. Tests rely on this when
    // they count all the files in it.
    void init() {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void copiesAndReplaces() {
        // Long enough that a copy cut short would show. As 7 is odd, the pattern runs through all
        // 256 byte values, zero included, before it repeats, so a copy that treats the bytes as
        // text would show too.
        QByteArray agenda(200000, '\0');
        for (int i = 0; i < agenda.size(); ++i)
            agenda[i] = char(i * 7);
        writeBytes(path("a.adr"), agenda);
        writeBytes(path("backup.adr"), "an older backup");
        QCOMPARE(AgendaFiles::copyAgenda(path("a.adr"), path("backup.adr")), QString());
        QCOMPARE(bytesOf(path("backup.adr")), agenda);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
    }

    void copyOntoItselfKeepsTheFile() {
        writeBytes(path("a.adr"), "agenda");
        // The same file under another spelling: comparing the two path texts would miss it, and
        // replacing the target first would destroy the source.
        QCOMPARE(AgendaFiles::copyAgenda(path("a.adr"), dir.path() + "/./a.adr"), QString());
        QCOMPARE(bytesOf(path("a.adr")), QByteArray("agenda"));
    }

    // Two rows fail on reading the source, the third on writing the target.
    void failedCopyLeavesTheTarget_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("missing source") << "missing.adr"
                                        << "backup.adr";
        QTest::newRow("source is a folder") << "folder"
                                            << "backup.adr";
        QTest::newRow("target folder missing") << "a.adr"
                                               << "nowhere/backup.adr";
    }

    void failedCopyLeavesTheTarget() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        writeBytes(path("a.adr"), "agenda");
        writeBytes(path("backup.adr"), "the old backup");
        QDir(dir.path()).mkdir("folder");
        const QString message = AgendaFiles::copyAgenda(dir.filePath(source), dir.filePath(target));
        // Both paths must be in the message, whichever of the two caused the failure.
        QVERIFY(message.contains(dir.filePath(source)));
        QVERIFY(message.contains(dir.filePath(target)));
        QCOMPARE(bytesOf(path("backup.adr")), QByteArray("the old backup"));
        // Only a.adr and backup.adr count, since the filter leaves the folder out; a third file
        // would be a temporary one left by the failed copy.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void createNeedsTheTemplate() {
        const QString message =
            AgendaFiles::createFromTemplate(path("TEMPLATE.bak"), path("new.adr"));
        QVERIFY(message.contains(path("TEMPLATE.bak")));
        QVERIFY(message.contains("missing"));
        // A failed creation must not leave an empty new.adr behind, which would later pass for an
        // agenda.
        QVERIFY(!QFileInfo::exists(path("new.adr")));

        // The same call now succeeds, so the missing template was the sole reason for the failure.
        // The content is no database: creating copies bytes and does not look into them.
        writeBytes(path("TEMPLATE.bak"), "empty agenda");
        QCOMPARE(AgendaFiles::createFromTemplate(path("TEMPLATE.bak"), path("new.adr")), QString());
        QCOMPARE(bytesOf(path("new.adr")), QByteArray("empty agenda"));
    }

    // The date goes between the base name and the extension, year first, so that backups of one
    // agenda sort by age. An agenda without an extension still gets .adr.
    void backupNames_data() {
        QTest::addColumn<QString>("agenda");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("agenda") << "/home/u/.local/share/ormi/home.adr"
                                << "home-2026-12-15.adr";
        QTest::newRow("spaces") << "/a b/my agenda.adr"
                                << "my agenda-2026-12-15.adr";
        QTest::newRow("no extension") << "/a/diary"
                                      << "diary-2026-12-15.adr";
    }

    void backupNames() {
        QFETCH(QString, agenda);
        QFETCH(QString, proposed);
        QCOMPARE(AgendaFiles::backupName(agenda, QDate(2026, 12, 15)), proposed);
    }

    // A backup onto the agenda itself would copy nothing: it is refused.
    void backupRefusesTheAgendaItself() {
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path("a.adr")));
        const QByteArray before = bytesOf(path("a.adr"));
        // Unlike `copyAgenda`, which accepts a copy onto itself as done, this must answer with a
        // message, or the user would believe in a backup that does not exist.
        const QString message = AgendaFiles::backupAgenda(path("a.adr"), dir.path() + "/./a.adr");
        QVERIFY(message.contains(path("a.adr")));
        QCOMPARE(bytesOf(path("a.adr")), before);
        QCOMPARE(AgendaFiles::backupAgenda(path("a.adr"), path("b.adr")), QString());
        // The template holds no events, so 0 is the right count; the query would fail if the copy
        // lacked the table.
        QCOMPARE(eventCount(path("b.adr")), 0);
    }

    // A backup holds every committed row, also those the engine keeps in its
    // journal beside the file (write-ahead log) until it writes them back.
    void backupIsAConsistentSnapshot() {
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path("a.adr")));
        // Stays open during the backup. Closing the last connection would write the log back into
        // a.adr, and then even a plain copy of that one file would hold the rows.
        Connection writer(path("a.adr"));
        writer.execute("PRAGMA journal_mode = WAL");
        for (int i = 0; i < 3; ++i)
            insertCalEvent(writer, QDate(2026, 12, 15), "09:00:00", "Kept", "", 0, {});
        writeBytes(path("b.adr"), "an older backup");
        QCOMPARE(AgendaFiles::backupAgenda(path("a.adr"), path("b.adr")), QString());
        QCOMPARE(eventCount(path("b.adr")), 3);
        // The pattern would also match b.adr-wal, b.adr-shm or b.adr-journal: the backup has to be
        // complete in a single file that can be carried elsewhere.
        QCOMPARE(QDir(dir.path()).entryList({"b.adr*"}, QDir::Files), QStringList{"b.adr"});
        const QString message = AgendaFiles::backupAgenda(path("missing.adr"), path("b.adr"));
        QVERIFY(message.contains(path("missing.adr")));
        QCOMPARE(eventCount(path("b.adr")), 3); // a failed backup leaves the old one
    }

    // Another program has the agenda open while a backup is restored over it:
    // it reads the restored rows and goes on writing to the same file.
    void restoreUnderAnOpenAgenda() {
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path("backup.adr")));
        {
            // The inner scope closes this connection before the restore, so nothing holds the
            // backup open while it is read.
            Connection backup(path("backup.adr"));
            insertCalEvent(backup, QDate(2026, 12, 17), "09:00:00", "In the backup", "", 0, {});
        }
        QDir().mkpath(path("ormi"));
        const QString target = path("ormi/backup.adr");
        QVERIFY(copyWritable(AgendaFixture::templatePath(), target));
        // Open before the restore and used again after it, in place of the other program.
        Connection running(target);
        QCOMPARE(running.scalar("SELECT count(*) FROM tblCal").toInt(), 0);

        QCOMPARE(AgendaFiles::restoreAgenda(path("backup.adr"), target), QString());
        // Holds only if the restore writes into the existing file. Were the file swapped for a new
        // one, this connection could go on with the old one and find no event.
        QCOMPARE(running.scalar("SELECT description FROM tblCal").toString(),
                 QString("In the backup"));
        insertCalEvent(running, QDate(2026, 12, 18), "10:00:00", "Written after", "", 0, {});
        // One restored event and one written afterwards. Counting through a new connection shows
        // that `running` and the path still mean the same file.
        QCOMPARE(eventCount(target), 2);

        // Nothing there yet, or a file that is no agenda: the backup takes its place.
        const QString fresh = path("ormi/fresh.adr");
        // Has no database header, so it cannot be opened as an agenda and be filled in place.
        writeBytes(path("ormi/junk.adr"), "not a database");
        for (const QString& where : {fresh, path("ormi/junk.adr")}) {
            QCOMPARE(AgendaFiles::restoreAgenda(path("backup.adr"), where), QString());
            // Just the event of the backup: "Written after" went to the restored agenda and must
            // not have reached backup.adr.
            QCOMPARE(eventCount(where), 1);
        }
    }

    void names_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("namePart");
        QTest::newRow("path") << "/media/usb/backups/home.adr"
                              << "home.adr";
        QTest::newRow("name only") << "home.adr"
                                   << "home.adr";
        QTest::newRow("spaces") << "/a b/my agenda.adr"
                                << "my agenda.adr";
    }

    // The name keeps its spaces and extension, and the folder the backup came from is dropped:
    // /media/usb/backups/home.adr is restored as home.adr in the agenda folder. Only texts are
    // compared, so these paths need not exist.
    void names() {
        QFETCH(QString, chosen);
        QFETCH(QString, namePart);
        QCOMPARE(AgendaFiles::fileNamePart(chosen), namePart);
        QCOMPARE(AgendaFiles::restoreTarget(chosen, "/home/u/.local/share/ormi"),
                 "/home/u/.local/share/ormi/" + namePart);
    }
};

// No window or image is used, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_AgendaFiles)
#include "tst_AgendaFiles.moc"
