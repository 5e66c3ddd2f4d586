#include "AgendaFiles.h"
#include "AgendaTestSupport.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_AgendaFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void init() {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void copiesAndReplaces() {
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
        QCOMPARE(AgendaFiles::copyAgenda(path("a.adr"), dir.path() + "/./a.adr"), QString());
        QCOMPARE(bytesOf(path("a.adr")), QByteArray("agenda"));
    }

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
        QVERIFY(message.contains(dir.filePath(source)));
        QVERIFY(message.contains(dir.filePath(target)));
        QCOMPARE(bytesOf(path("backup.adr")), QByteArray("the old backup"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void createNeedsTheTemplate() {
        const QString message =
            AgendaFiles::createFromTemplate(path("TEMPLATE.bak"), path("new.adr"));
        QVERIFY(message.contains(path("TEMPLATE.bak")));
        QVERIFY(message.contains("missing"));
        QVERIFY(!QFileInfo::exists(path("new.adr")));

        writeBytes(path("TEMPLATE.bak"), "empty agenda");
        QCOMPARE(AgendaFiles::createFromTemplate(path("TEMPLATE.bak"), path("new.adr")), QString());
        QCOMPARE(bytesOf(path("new.adr")), QByteArray("empty agenda"));
    }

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
        writeBytes(path("a.adr"), "agenda");
        const QString message = AgendaFiles::backupAgenda(path("a.adr"), dir.path() + "/./a.adr");
        QVERIFY(message.contains(path("a.adr")));
        QCOMPARE(bytesOf(path("a.adr")), QByteArray("agenda"));
        QCOMPARE(AgendaFiles::backupAgenda(path("a.adr"), path("b.adr")), QString());
        QCOMPARE(bytesOf(path("b.adr")), QByteArray("agenda"));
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

    void names() {
        QFETCH(QString, chosen);
        QFETCH(QString, namePart);
        QCOMPARE(AgendaFiles::fileNamePart(chosen), namePart);
        QCOMPARE(AgendaFiles::restoreTarget(chosen, "/home/u/.local/share/ormi"),
                 "/home/u/.local/share/ormi/" + namePart);
    }
};

QTEST_GUILESS_MAIN(tst_AgendaFiles)
#include "tst_AgendaFiles.moc"
