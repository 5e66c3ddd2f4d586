/*
 * Checks how the editor makes itself the default program for file types, through the list of
 * default applications, its own desktop entry and the stored settings. Environment variables point
 * the config and data folders into one temporary home, and both folders are removed before each
 * test. The withDefault rows check the text editing alone, from string to string. The other tests
 * call associate() with four flags, the first for text/plain and the last for application/x-bat,
 * and then look at the files it left on disk.
 */
#include "FileAssociations.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_FileAssociations : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    // A file that cannot be opened reads the same as an empty one, so tests that need a file to be
    // absent ask QFileInfo::exists() instead.
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Creates the parent folders first, because init() has removed them. A failed QVERIFY marks
    // the test as failed but returns only from this helper, not from the test that called it.
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }
    // Sets the modification time far back, so that a later write shows as a changed time even when
    // it follows within the clock's resolution. ReadWrite keeps the contents, which WriteOnly
    // would truncate.
    static void backdate(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                                 QFileDevice::FileModificationTime));
    }

private slots:
    // Has to run before a path is asked for: the variables hold for the whole process and keep the
    // tests out of the user's own folders.
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    }
    // Only these two folders go. Whatever a test puts elsewhere under home, such as the prefix
    // folder, is still there for the next data row.
    void init() {
        QDir(home.filePath("config")).removeRecursively();
        QDir(home.filePath("data")).removeRecursively();
    }

    void withDefault_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<QString>("after");
        const QString q = FileAssociations::desktopFileName();
        QTest::newRow("new file") << "" << true
                                  << "[Default Applications]\ntext/plain=" + q + ";\n";
        QTest::newRow("other program stays after us")
            << "[Default Applications]\ntext/plain=gedit.desktop\n"
            << true << "[Default Applications]\ntext/plain=" + q + ";gedit.desktop;\n";
        QTest::newRow("untick leaves the other program")
            << "[Default Applications]\ntext/plain=" + q + ";gedit.desktop;\n"
            << false << "[Default Applications]\ntext/plain=gedit.desktop;\n";
        // Without our entry the text/plain line would have an empty list, so the whole line goes
        // and its neighbour stays.
        QTest::newRow("untick removes a line of ours alone")
            << "[Default Applications]\ntext/plain=" + q + ";\nimage/png=eog.desktop;\n"
            << false << "[Default Applications]\nimage/png=eog.desktop;\n";
        // The missing newline at the end is kept as well: with nothing to remove, the text comes
        // back as it was, not tidied up.
        QTest::newRow("untick without our entry changes nothing")
            << "[Default Applications]\ntext/plain=gedit.desktop" << false
            << "[Default Applications]\ntext/plain=gedit.desktop";
        // The same key in another section must not count as a match. The section that is needed
        // does not exist yet, so it is added at the end.
        QTest::newRow("other sections untouched")
            << "[Added Associations]\ntext/plain=kate.desktop;\n"
            << true
            << "[Added Associations]\ntext/plain=kate.desktop;\n[Default Applications]\n"
               "text/plain=" +
                   q + ";\n";
        // The new line goes in before the blank line, so the blank line still separates the two
        // sections.
        QTest::newRow("inserted at the end of its section")
            << "[Default Applications]\nimage/png=eog.desktop;\n\n[Added Associations]\nx=y;\n"
            << true
            << "[Default Applications]\nimage/png=eog.desktop;\ntext/plain=" + q +
                   ";\n\n[Added Associations]\nx=y;\n";
    }
    void withDefault() {
        QFETCH(QString, before);
        QFETCH(bool, ours);
        QFETCH(QString, after);
        QCOMPARE(FileAssociations::withDefault(before, "text/plain", ours), after);
    }

    void tickAndUntick() {
        const QString mimeApps = FileAssociations::mimeAppsPath();
        write(mimeApps, "[Default Applications]\napplication/x-bat=wine.desktop;\n");
        const FileAssociations associations(QStringLiteral("/opt/my apps/quillo"));
        QVERIFY(associations.associate({true, false, false, true}));
        const QString entry = read(FileAssociations::desktopFilePath());
        // The path contains a space. Without the quotes the Exec line would be split there and
        // name /opt/my as the program.
        QVERIFY(entry.contains(QStringLiteral("Exec=\"/opt/my apps/quillo\" %f\n")));
        QVERIFY(entry.contains(QStringLiteral("text/plain;")));
        const QString q = FileAssociations::desktopFileName();
        // The x-bat line exists, so our entry is put in front of wine.desktop; text/plain has no
        // line yet and gets one at the end of the section.
        QCOMPARE(read(mimeApps), "[Default Applications]\napplication/x-bat=" + q +
                                     ";wine.desktop;\ntext/plain=" + q + ";\n");
        QCOMPARE(SettingsStore::read("Associations", "AssociateTXT"), QStringLiteral("True"));
        QCOMPARE(SettingsStore::read("Associations", "AssociateINI"), QStringLiteral("False"));

        // Unticking everything must bring back the text written at the start: wine.desktop keeps
        // its line, and the text/plain line, which held only our entry, goes.
        QVERIFY(associations.associate({false, false, false, false}));
        QCOMPARE(read(mimeApps),
                 QStringLiteral("[Default Applications]\napplication/x-bat=wine.desktop;\n"));
        QCOMPARE(SettingsStore::read("Associations", "AssociateBAT"), QStringLiteral("False"));
    }

    // Untick leaves the desktop's answer what it was: the entry declares the
    // ticked types only, goes with the last of them, and the desktop
    // database is refreshed after each change of the entry.
    void untickDropsTheTypesFromTheEntry() {
        const QString log = home.filePath("tool.log");
        const QString tool = home.filePath("refresh.sh");
        // Takes the place of the real refresh tool. Each run appends its arguments as one line, so
        // the log shows both how often it ran and for which folder.
        write(tool, "#!/bin/sh\necho \"$@\" >> '" + log.toUtf8() + "'\n");
        // A script needs read permission as well as execute permission, because the shell has to
        // read it.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FileAssociations associations(QStringLiteral("/usr/bin/quillo"));
        associations.setDesktopDatabaseTool(tool);
        const QString entry = FileAssociations::desktopFilePath();
        const QString folder = QFileInfo(entry).absolutePath();
        // Reads the entry anew on each call, so it shows the state after the latest associate().
        // The result is empty if there is no entry or no such line.
        const auto mimeTypeLine = [&] {
            for (const QString& line : read(entry).split('\n'))
                if (line.startsWith("MimeType="))
                    return line;
            return QString();
        };

        QVERIFY(associations.associate({true, false, false, true}));
        QCOMPARE(mimeTypeLine(), QStringLiteral("MimeType=text/plain;application/x-bat;"));
        QCOMPARE(read(log), folder + "\n");
        QVERIFY(associations.associate({false, false, false, true}));
        QCOMPARE(mimeTypeLine(), QStringLiteral("MimeType=application/x-bat;"));
        QVERIFY(!read(FileAssociations::mimeAppsPath()).contains("text/plain"));
        // Repeats the previous call, so the log must still hold two lines, one for each of the two
        // calls that changed the entry.
        QVERIFY(associations.associate({false, false, false, true}));
        QCOMPARE(read(log), folder + "\n" + folder + "\n"); // no change, no refresh
        QVERIFY(associations.associate({false, false, false, false}));
        QVERIFY(!QFileInfo::exists(entry));
        QCOMPARE(read(log), folder + "\n" + folder + "\n" + folder + "\n");
    }

    void runningAgainWritesNothing() {
        const FileAssociations associations(QStringLiteral("/usr/bin/quillo"));
        QVERIFY(associations.associate({true, true, false, false}));
        const QString entry = FileAssociations::desktopFilePath();
        const QString mimeApps = FileAssociations::mimeAppsPath();
        backdate(entry);
        backdate(mimeApps);
        // The times are read back from disk instead of being taken as the date that was set, so
        // the comparison does not depend on how precisely the file system stores them.
        const QDateTime entryTime = modified(entry), mimeAppsTime = modified(mimeApps);
        QVERIFY(associations.associate({true, true, false, false}));
        QCOMPARE(modified(entry), entryTime);
        QCOMPARE(modified(mimeApps), mimeAppsTime);
    }

    // An installed editor (<prefix>/bin/quillo beside <prefix>/share/applications)
    // names its installed entry once the desktop looks in that prefix, and
    // writes no entry of its own; otherwise it behaves as when uninstalled.
    void installedEntryIsUsedWhenTheDesktopSeesIt_data() {
        QTest::addColumn<bool>("visible");
        QTest::newRow("prefix in XDG_DATA_DIRS") << true;
        QTest::newRow("prefix unknown to the desktop") << false;
    }
    void installedEntryIsUsedWhenTheDesktopSeesIt() {
        QFETCH(bool, visible);
        const QString prefix = home.filePath("prefix");
        write(prefix + "/share/applications/org.vantu.Quillo.desktop", "[Desktop Entry]\n");
        QVERIFY(QDir().mkpath(prefix + "/bin"));
        // The variable belongs to the whole process, so its value is kept here and put back at the
        // end for the tests that follow.
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", visible ? (prefix + "/share").toUtf8() : QByteArray("/usr/share"));
        const FileAssociations associations(prefix + "/bin/quillo");
        QVERIFY(associations.associate({true, false, false, false}));
        const QString entry = visible ? FileAssociations::installedDesktopFileName()
                                      : FileAssociations::desktopFileName();
        QCOMPARE(read(FileAssociations::mimeAppsPath()),
                 "[Default Applications]\ntext/plain=" + entry + ";\n");
        // The editor's own entry exists exactly when the installed one cannot be seen, so the
        // desktop never gets both.
        QCOMPARE(QFileInfo::exists(FileAssociations::desktopFilePath()), !visible);

        // Unticks while the variable still has its test value, so that the same entry name is
        // looked up as when ticking.
        QVERIFY(associations.associate({false, false, false, false}));
        qputenv("XDG_DATA_DIRS", dataDirs);
        QVERIFY(!read(FileAssociations::mimeAppsPath()).contains(entry));
    }

    void nothingTickedWritesNoFiles() {
        QVERIFY(FileAssociations(QStringLiteral("/usr/bin/quillo"))
                    .associate({false, false, false, false}));
        QVERIFY(!QFileInfo::exists(FileAssociations::desktopFilePath()));
        QVERIFY(!QFileInfo::exists(FileAssociations::mimeAppsPath()));
    }
};

QTEST_GUILESS_MAIN(tst_FileAssociations)
#include "tst_FileAssociations.moc"
