/*
 * Saves real files in a temporary folder and reads back their contents, mode, owner and links
 * through plain system calls. The tests tell two ways of saving apart: an ordinary file is
 * replaced through a temporary file, while a file with a second hard link, or one in a folder that
 * takes no new files, is written in place. Several tests therefore run once with and once without
 * a hard link, and leftovers() confirms that no temporary file stays behind. Changes that affect
 * the whole process, such as the umask and the size limit, are undone before any check can leave
 * the test early.
 */
#include "FileSaver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Method = FileSaver::Method;

// Saving replaces the contents and keeps the file: mode, owner, hard links and
// symbolic links; a failure says why and leaves the old contents whole.
class tst_FileSaver : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The mode is set after the contents are written, so the umask has no say in it and even a
    // 0444 file can be filled first. Truncating lets data rows reuse a name without keeping the
    // earlier row's bytes.
    QString write(const QString& name, const QByteArray& bytes, mode_t mode = 0644) {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        ::chmod(QFile::encodeName(path), mode);
        return path;
    }

    static QByteArray read(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    // lstat() reports on a symbolic link itself and not on its target, which
    // symbolicLinkStaysALink() depends on. If the call fails, the zeroed struct is returned.
    static struct stat status(const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path), &st);
        return st;
    }

    QStringList leftovers() const {
        // Names that begin with a dot are listed only when Hidden is given.
        return QDir(dir.path()).entryList({"*.tmp"}, QDir::Hidden | QDir::Files);
    }

    // Runs `save` with files limited to `limit` bytes, as a full disk would.
    static FileSaver::Result withFileSizeLimit(rlim_t limit, const QString& path,
                                               const QByteArray& bytes) {
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the
        // unchanged hard limit, which is how the old value comes back. SIGXFSZ has to be ignored
        // before the save, since by default it ends the process; ignored, the write fails with an
        // error instead.
        small.rlim_cur = limit;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
        const FileSaver::Result result = FileSaver::save(path, bytes);
        ::setrlimit(RLIMIT_FSIZE, &old);
        return result;
    }

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void newFileTakesTheUsualMode() {
        const QString path = dir.filePath("new.txt");
        // The expected mode depends on the umask, so it is fixed here: 0666 without the bits of
        // 022 is 0644. The old mask returns right after the save, ahead of the checks.
        const mode_t mask = ::umask(022);
        const FileSaver::Result result = FileSaver::save(path, "new\n");
        ::umask(mask);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(read(path), QByteArray("new\n"));
        QCOMPARE(status(path).st_mode & 0777, mode_t(0644));
        QVERIFY(leftovers().isEmpty());
    }

    void modeIsKept() {
        const QString path = write("private.txt", "old", 0640);
        const FileSaver::Result result = FileSaver::save(path, "newer");
        QVERIFY(result.ok);
        QCOMPARE(result.method, Method::Replaced);
        QCOMPARE(read(path), QByteArray("newer"));
        // The wider mask 07777 also covers the set-user-id, set-group-id and sticky bits, so none
        // of them may appear.
        QCOMPARE(status(path).st_mode & 07777, mode_t(0640));
    }

    void hardLinksStayOneFile() {
        // The old text has 26 bytes and the new one 3. Writing in place without cutting the file
        // would leave " contents that are long" after "new".
        const QString path = write("linked.txt", "old contents that are long");
        const QString other = dir.filePath("other-name.txt");
        QCOMPARE(::link(QFile::encodeName(path), QFile::encodeName(other)), 0);
        const FileSaver::Result result = FileSaver::save(path, "new");
        QVERIFY(result.ok);
        QCOMPARE(result.method, Method::InPlace);
        QCOMPARE(read(other), QByteArray("new"));
        // Equal inode numbers show that both names still lead to one file. Renaming a new file
        // over the path would have split them.
        QCOMPARE(status(path).st_ino, status(other).st_ino);
        QCOMPARE(status(path).st_nlink, nlink_t(2));
    }

    void symbolicLinkStaysALink() {
        const QString target = write("target.txt", "old");
        const QString link = dir.filePath("link.txt");
        QVERIFY(QFile::link(target, link));
        QVERIFY(FileSaver::save(link, "new").ok);
        QVERIFY(S_ISLNK(status(link).st_mode));
        QCOMPARE(read(target), QByteArray("new"));
    }

    void writableFileInReadOnlyFolder() {
        QVERIFY(QDir(dir.path()).mkpath("locked"));
        // The file has to exist before the folder becomes 0555, because after that no entry can be
        // added, not even a temporary file.
        const QString path = write("locked/note.txt", "old");
        ::chmod(QFile::encodeName(dir.filePath("locked")), 0555);
        // The folder is made writable again before the checks, so a failing one cannot stop the
        // temporary folder from being cleared.
        const FileSaver::Result result = FileSaver::save(path, "new");
        ::chmod(QFile::encodeName(dir.filePath("locked")), 0755);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(read(path), QByteArray("new"));
        // Root is not bound by the folder's mode and could still replace the file, so the method
        // is checked for other users only.
        if (::geteuid() != 0)
            QCOMPARE(result.method, Method::InPlace);
    }

    void ownerAndGroupAreKept() {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another owner");
        const QString path = write("theirs.txt", "old");
        // The ids only need to differ from root's 0: a new file put in place without a change of
        // owner would then show up.
        QCOMPARE(::chown(QFile::encodeName(path), 65534, 65534), 0);
        QVERIFY(FileSaver::save(path, "new").ok);
        QCOMPARE(status(path).st_uid, uid_t(65534));
        QCOMPARE(status(path).st_gid, gid_t(65534));
        QCOMPARE(read(path), QByteArray("new"));
    }

    // Contents written a piece at a time: all of them land, however far the
    // size given was off, and a writer that gives up leaves the old file.
    void writtenAPieceAtATime_data() {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("givesUp");
        for (const bool hardLink : {false, true}) {
            const QByteArray how = hardLink ? "in place" : "through a temporary file";
            QTest::newRow(how + ", size right") << hardLink << qint64(30000) << false;
            QTest::newRow(how + ", size too large") << hardLink << qint64(90000) << false;
            QTest::newRow(how + ", size too small") << hardLink << qint64(10) << false;
            QTest::newRow(how + ", the writer gives up") << hardLink << qint64(30000) << true;
        }
    }

    void writtenAPieceAtATime() {
        QFETCH(bool, hardLink);
        QFETCH(qint64, size);
        QFETCH(bool, givesUp);
        // The old contents are longer than the 30000 bytes to come, so a tail that is not cut off
        // would fail the comparison.
        const QString path = write("pieces.txt", QByteArray(50000, 'o'));
        // Rows share one folder. A second name left by an earlier row would make link() fail, as
        // it does not overwrite.
        QFile::remove(dir.filePath("p2.txt"));
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path), QFile::encodeName(dir.filePath("p2.txt"))), 0);
        QByteArray expected;
        // Writes 10000 bytes each of 'a', 'b' and 'c', and adds a piece to the expected contents
        // once it is accepted whole. A writer that gives up returns false after the first piece,
        // so the save has already taken bytes when it must fail.
        const FileSaver::Writer writer = [&](QIODevice& out) {
            for (int i = 0; i < 3; ++i) {
                const QByteArray piece(10000, char('a' + i));
                if (out.write(piece) != piece.size())
                    return false;
                expected += piece;
                if (givesUp)
                    return false;
            }
            return true;
        };
        // The size is only a hint: 10 and 90000 must both end in the same 30000 bytes as the right
        // value.
        const FileSaver::Result result = FileSaver::save(path, writer, size);
        QCOMPARE(result.ok, !givesUp);
        if (givesUp && !hardLink)
            QCOMPARE(read(path), QByteArray(50000, 'o'));
        if (!givesUp)
            QCOMPARE(read(path), expected);
        QVERIFY(leftovers().isEmpty());
    }

    void fullDiskLeavesTheOldContents_data() {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("through a temporary file") << false;
        QTest::newRow("in place") << true;
    }

    void fullDiskLeavesTheOldContents() {
        QFETCH(bool, hardLink);
        const QString path = write("big.txt", "the old text");
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path), QFile::encodeName(dir.filePath("big2.txt"))),
                     0);
        // The new contents need 100000 bytes and the limit is 4096, so the save cannot finish. The
        // 12 old bytes fit well below the limit, so it does not stand in the way of keeping or
        // restoring them.
        const FileSaver::Result result = withFileSizeLimit(4096, path, QByteArray(100000, 'x'));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("File too large"));
        QCOMPARE(read(path), QByteArray("the old text"));
        QVERIFY(leftovers().isEmpty());
    }

    void failuresNameTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "no/such/folder.txt"
                                        << "No such file or directory";
        // An empty name makes filePath() return the temporary folder itself.
        QTest::newRow("a folder") << ""
                                  << "Is a directory";
    }

    void failuresNameTheReason() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const FileSaver::Result result = FileSaver::save(dir.filePath(name), "x");
        QVERIFY(!result.ok);
        QCOMPARE(result.error, reason);
    }

    void permissionDeniedIsSaid() {
        if (::geteuid() == 0)
            QSKIP("root may write anything");
        // The folder is writable, so the system would allow a rename over this file. The refusal
        // expected here has to come from the file's own mode.
        const QString path = write("readonly.txt", "old", 0444);
        const FileSaver::Result result = FileSaver::save(path, "new");
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("Permission denied"));
        QCOMPARE(read(path), QByteArray("old"));
    }
};

QTEST_APPLESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
