/*
 * Points the system's temporary folder at a private one, then checks how AppPaths makes, locks and
 * clears folders there and where it finds the shipped files. The cleanup test plants one folder
 * per row beside the program's own, gives it no lock, the lock of an ended process or a lock held
 * here, and compares the number removed and what is left on disk. initTestCase() has to run first,
 * because the later checks expect tempFolder() to lie inside that private folder.
 */
#include "AppPaths.h"
#include "ProgramLock.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A lock file as a program leaves it when it ends without letting go.
void leaveLockOfEndedProgram(const QString& path) {
    // A separate process is needed because the lock file records the id of the process that took
    // it, and that process must be gone.
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(path);
        lock.tryLock(0);
        _exit(0); // no destructor: the lock file stays
    }
    // Waiting also reaps the child. Until then its process id still exists, and the lock could
    // pass for one that is held.
    waitpid(child, nullptr, 0);
}

} // namespace

class tst_AppPaths : public QObject {
    Q_OBJECT

    QTemporaryDir systemTemp;
    QString prefix() const { return QCoreApplication::applicationName() + QLatin1Char('-'); }

private slots:
    void initTestCase() {
        QVERIFY(systemTemp.isValid());
        qputenv("TMPDIR", systemTemp.path().toUtf8());
    }

    void tempFolderIsPrivateAndLocked() {
        const QString folder = platform::AppPaths::tempFolder();
        QVERIFY(folder.startsWith(systemTemp.path() + QLatin1Char('/') + prefix()));
        // The mask keeps just the two read bits, so a folder with mode 0700 gives an empty set.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(platform::lockHeldByRunningProgram(folder + QStringLiteral("/owner.lock")));
    }

    // Only scratch folders of this program whose owner is known to be gone go.
    void orphanFoldersRemovedAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lock"); // 0 none, 1 of an ended program, 2 held here
        QTest::addColumn<bool>("removed");
        QTest::newRow("program ended") << prefix() + "abc123" << 1 << true;
        QTest::newRow("program runs") << prefix() + "def456" << 2 << false;
        QTest::newRow("no lock file") << prefix() + "ghi789" << 0 << false;
        QTest::newRow("another program's folder") << QStringLiteral("other-abc123") << 1 << false;
        // Seven characters follow the prefix here, against six in "abc123", so an ended owner is
        // not enough to have it removed.
        QTest::newRow("not the folder pattern") << prefix() + "abc1234" << 1 << false;
    }
    void orphanFoldersRemovedAtStart() {
        QFETCH(QString, name);
        QFETCH(int, lock);
        QFETCH(bool, removed);
        const QString own = platform::AppPaths::tempFolder();
        const QString folder = systemTemp.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        QFile scratch(folder + QStringLiteral("/zedwork.tmp"));
        QVERIFY(scratch.open(QIODevice::WriteOnly));
        scratch.write("plain text");
        scratch.close();
        const QString lockPath = folder + QStringLiteral("/owner.lock");
        QLockFile held(lockPath);
        if (lock == 1)
            leaveLockOfEndedProgram(lockPath);
        else if (lock == 2)
            QVERIFY(held.tryLock(0));
        // The count is exact: the program's own locked folder is in the same place and must not
        // add to it.
        QCOMPARE(platform::AppPaths::removeOrphanTempFolders(), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(folder), !removed);
        QVERIFY(QFileInfo::exists(own + QStringLiteral("/owner.lock")));
        held.unlock();
        // Rows that expect the folder to stay leave it on disk, so it is deleted here before the
        // next row counts.
        QDir(folder).removeRecursively();
    }

    // Built, the shipped files sit beside the program; installed in
    // <prefix>/bin, they sit in <prefix>/share/vantu.
    void shippedFolder_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("shippedFolder");
        QTest::newRow("build folder") << "build/bin"
                                      << "build/bin";
        QTest::newRow("installed") << "prefix/bin"
                                   << "prefix/share/vantu";
    }
    void shippedFolder() {
        QFETCH(QString, programFolder);
        QFETCH(QString, shippedFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("build/bin"));
        QVERIFY(QDir(root.path()).mkpath("prefix/bin"));
        QVERIFY(QDir(root.path()).mkpath("prefix/share/vantu"));
        // Both sides are compared as strings, so symbolic links in the temporary path are resolved
        // first.
        const QString canonicalRoot = QDir(root.path()).canonicalPath();
        QCOMPARE(platform::AppPaths::shippedFolder(canonicalRoot + '/' + programFolder),
                 canonicalRoot + '/' + shippedFolder);
    }
};

QTEST_GUILESS_MAIN(tst_AppPaths)
#include "tst_AppPaths.moc"
