#include "FolderListing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using FolderListing::Kind;

// The rows of the sidebar's file list for a folder.
class tst_FolderListing : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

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
        touch("A.TXT");
        touch("c.rtf");
        touch("README");
        touch(".hidden.txt");
        touch("notes.txt.bak");
    }

    void rowsPerPattern_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");
        const QStringList top{"..", ".config", "Alpha", "beta"};
        QTest::newRow("Ascii Text: folders and .txt files only")
            << 0 << top + QStringList{".hidden.txt", "A.TXT", "b.txt"};
        QTest::newRow("Rich Text") << 1 << top + QStringList{"c.rtf"};
        QTest::newRow("Sys Files: folders only") << 4 << top;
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
        QCOMPARE(FolderListing::filePattern(0), QString("*.txt"));
        QCOMPARE(FolderListing::filePattern(5), QString("*.*"));
    }

    void rowKindsAndColumns() {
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
        QVERIFY(FolderListing::dateText(file).contains(modified.toString("ss")));
    }

    void rootHasNoUpRow() {
        const QList<FolderListing::Row> rows = FolderListing::rows("/", "*.*");
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.at(0).name != "..");
        QVERIFY(names(rows).contains("tmp") || names(rows).contains("usr"));
    }

    void unreadableFolderHasOnlyItsUpRow() {
        QCOMPARE(names(FolderListing::rows(dir.filePath("missing"), "*.*")), QStringList{".."});
    }

    void linkLoopIsListedNotFollowed() {
        QTemporaryDir tree;
        QDir(tree.path()).mkdir("a");
        QVERIFY(QFile::link(tree.filePath("a"), tree.filePath("a/loop")));
        QVERIFY(QFile::link(tree.filePath("gone"), tree.filePath("a/dangling.txt")));
        const QList<FolderListing::Row> rows = FolderListing::rows(tree.filePath("a"), "*.*");
        QCOMPARE(names(rows), QStringList({"..", "loop", "dangling.txt"}));
        QCOMPARE(rows.at(1).kind, Kind::Folder);
        // Going round the loop lists the same rows again, and no more.
        QCOMPARE(names(FolderListing::rows(tree.filePath("a/loop/loop/loop"), "*.*")), names(rows));
    }
};

QTEST_GUILESS_MAIN(tst_FolderListing)
#include "tst_FolderListing.moc"
