/*
 * Builds a small folder tree on disk and checks what FolderListing reports for it: the rows a file
 * pattern lets through, their order, kind, size and date text, and the problem given when a folder
 * cannot be read. initTestCase fills the shared folder once, and the expected rows depend on
 * exactly that set of entries, so a test that adds to it must clean up again. Names and links that
 * would disturb the set get a temporary tree of their own.
 */
#include "FolderListing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using FolderListing::Kind;

// The rows of the sidebar's file list for a folder.
class tst_FolderListing : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Without bytes the file is created empty. A failed QVERIFY returns from this helper only, so
    // the caller carries on with the failure recorded.
    void touch(const QString& name, const QByteArray& bytes = QByteArray()) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QStringList names(const QList<FolderListing::Row>& rows) {
        QStringList list;
        for (const FolderListing::Row& row : rows)
            list << row.name;
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkdir("beta");
        QDir(dir.path()).mkdir("Alpha");
        QDir(dir.path()).mkdir(".config");
        touch("b.txt", "12345");
        // The upper-case suffix must still match "*.txt".
        touch("A.TXT");
        touch("c.rtf");
        // Expected after notes.txt.bak, which shows that case is ignored in sorting: by byte value
        // README would come before b.txt.
        touch("README");
        touch(".hidden.txt");
        // Has ".txt" inside the name but not at its end, so "*.txt" must leave it out.
        touch("notes.txt.bak");
    }

    void rowsPerPattern_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");
        // Folders come before files and pass any pattern, the one with a leading dot included.
        const QStringList top{"..", ".config", "Alpha", "beta"};
        QTest::newRow("Ascii Text: folders and .txt files only")
            << 0 << top + QStringList{".hidden.txt", "A.TXT", "b.txt"};
        QTest::newRow("Rich Text") << 1 << top + QStringList{"c.rtf"};
        QTest::newRow("Sys Files: folders only") << 4 << top;
        // Read as a plain wildcard, "*.*" would need a dot in the name and drop README.
        QTest::newRow("All Files: also names without a dot")
            << 5 << top + QStringList{".hidden.txt", "A.TXT",         "b.txt",
                                      "c.rtf",       "notes.txt.bak", "README"};
    }
    void rowsPerPattern() {
        QFETCH(int, type);
        QFETCH(QStringList, rows);
        QCOMPARE(names(FolderListing::rows(dir.path(), FolderListing::filePattern(type))), rows);
    }

    void fileTypes() {
        QCOMPARE(FolderListing::fileTypeNames(),
                 QStringList({"Ascii Text (*.txt)", "Rich Text (*.rtf)", "Bat Files (*.bat)",
                              "Ini Files (*.ini)", "Sys Files (*.sys)", "All Files (*.*)"}));
        // The argument is the position in fileTypeNames(): 0 is the first entry, 5 the last.
        QCOMPARE(FolderListing::filePattern(0), QString("*.txt"));
        QCOMPARE(FolderListing::filePattern(5), QString("*.*"));
    }

    void rowKindsAndColumns() {
        // With "*.txt" the rows are "..", .config, Alpha, beta, .hidden.txt, A.TXT, b.txt, so
        // index 2 is a folder and the last row is the file of 5 bytes.
        const QList<FolderListing::Row> rows = FolderListing::rows(dir.path(), "*.txt");
        QCOMPARE(rows.at(0).kind, Kind::UpDir);
        QVERIFY(FolderListing::sizeText(rows.at(0)).isEmpty());
        QVERIFY(FolderListing::dateText(rows.at(0)).isEmpty());
        QCOMPARE(rows.at(2).kind, Kind::Folder);
        QVERIFY(FolderListing::sizeText(rows.at(2)).isEmpty());
        QVERIFY(!FolderListing::dateText(rows.at(2)).isEmpty());
        const FolderListing::Row& file = rows.constLast();
        QCOMPARE(file.name, QString("b.txt"));
        QCOMPARE(file.kind, Kind::File);
        QCOMPARE(FolderListing::sizeText(file), QString("5"));
        const QDateTime modified = QFileInfo(dir.filePath("b.txt")).lastModified();
        QVERIFY(FolderListing::dateText(file).startsWith(
            QLocale::system().toString(modified.date(), QLocale::ShortFormat)));
        // The time must include the seconds, in two digits.
        QVERIFY(FolderListing::dateText(file).contains(modified.toString("ss")));
    }

    void rootHasNoUpRow() {
        const QList<FolderListing::Row> rows = FolderListing::rows("/", "*.*");
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.at(0).name != "..");
        QVERIFY(names(rows).contains("tmp") || names(rows).contains("usr"));
    }

    void unreadableFolderHasOnlyItsUpRow() {
        // Even a folder that does not exist gives the row that leads out of it.
        QCOMPARE(names(FolderListing::rows(dir.filePath("missing"), "*.*")), QStringList{".."});
    }

    // A folder that cannot be listed says why, naming the folder.
    void problems_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "The folder no longer exists: %1";
        // b.txt exists but is a file, and is reported just like a missing folder.
        QTest::newRow("a file") << "b.txt"
                                << "The folder no longer exists: %1";
        QTest::newRow("closed") << "closed"
                                << "Permission denied: %1";
    }
    void problems() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        const QString path = dir.filePath(folder);
        if (folder == "closed") {
            // Permission bits do not stop root from reading, so the expected problem could not
            // arise.
            if (geteuid() == 0)
                QSKIP("root reads every folder");
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        const FolderListing::Listing listing = FolderListing::read(QFile::encodeName(path), "*.*");
        // Permissions come back before the comparisons, because a failed QCOMPARE returns at once
        // and would leave a locked folder in the shared tree.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        QDir(dir.filePath("closed")).removeRecursively();
        QCOMPARE(names(listing.rows), QStringList{".."});
        QCOMPARE(FolderListing::problemText(listing.problem, path), message.arg(path));
        QCOMPARE(FolderListing::problemText(FolderListing::Problem::None, path), QString());
    }

    // A name that is not UTF-8 is listed with U+FFFD and its own bytes.
    void namesThatAreNotUtf8() {
        QTemporaryDir tree;
        // The byte E9 followed by a dot is not valid UTF-8. The file is made with open() because a
        // QString cannot carry that byte.
        const QByteArray raw = QFile::encodeName(tree.path()) + "/caf\xe9.txt";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QList<FolderListing::Row> rows = FolderListing::rows(tree.path(), "*.txt");
        QCOMPARE(names(rows), QStringList({"..", QString::fromUtf8("caf\xef\xbf\xbd.txt")}));
        // The shown name has lost the byte E9, so only the path can still open the file.
        QCOMPARE(rows.at(1).path, raw);
        QCOMPARE(rows.at(1).kind, Kind::File);
        ::unlink(raw.constData()); // Qt cannot name it to remove it
    }

    void linkLoopIsListedNotFollowed() {
        QTemporaryDir tree;
        QDir(tree.path()).mkdir("a");
        QVERIFY(QFile::link(tree.filePath("a"), tree.filePath("a/loop")));
        QVERIFY(QFile::link(tree.filePath("gone"), tree.filePath("a/dangling.txt")));
        const QList<FolderListing::Row> rows = FolderListing::rows(tree.filePath("a"), "*.*");
        // "loop" comes before "dangling.txt" because its target is a folder and it sorts as one.
        // The link without a target is still listed.
        QCOMPARE(names(rows), QStringList({"..", "loop", "dangling.txt"}));
        QCOMPARE(rows.at(1).kind, Kind::Folder);
        // Going round the loop lists the same rows again, and no more.
        QCOMPARE(names(FolderListing::rows(tree.filePath("a/loop/loop/loop"), "*.*")), names(rows));
    }
};

QTEST_GUILESS_MAIN(tst_FolderListing)
#include "tst_FolderListing.moc"
