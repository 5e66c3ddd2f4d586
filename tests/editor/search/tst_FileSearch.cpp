/*
 * Builds small directory trees in a temporary folder, runs FileSearch over them and compares what
 * it lists. A search is set up through its public fields, started with Start(), and read by
 * choosing a result with setListIndex() before asking for its name, place or attributes. Errors
 * arrive as FileSearchError exceptions with a number and a text. The stop flag lives in the shared
 * SearchState, so it is cleared before each test. Pattern matching, splitting of filters and size
 * rounding are static functions and are tested without a tree.
 */
#include "FileSearch.h"

#include "SearchState.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// The results of a search as "folder-relative path" texts, in result order.
QStringList results(FileSearch& search, const QString& root) {
    QStringList list;
    for (int i = 0; i < search.FileCount(); ++i) {
        // The getters below describe the current result, so the index has to be set first. After
        // the loop the last result stays current.
        search.setListIndex(i);
        // The location is a full path ending in a slash; cutting off the length of the root leaves
        // the part below it.
        list << search.location().mid(root.size()) + search.filename();
    }
    return list;
}

// Permission bits do not hold back root, so tests that rely on them are skipped in that case.
bool isRoot() {
    return geteuid() == 0;
}

} // namespace

// The file search: patterns, the walk over a generated tree, results and errors.
class tst_FileSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString root; // ends with "/"

    void makeFile(const QString& path, const QByteArray& bytes = QByteArray()) {
        // Creates missing parent folders, so a test can name a nested file directly. An existing
        // folder is no error.
        QDir().mkpath(QFileInfo(root + path).path());
        QFile file(root + path);
        // On failure QVERIFY leaves this helper, not the test that called it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList run(const QString& filters, bool subDirs = true, bool listDirs = false,
                    const QString& start = QString()) {
        // A null start means the root of the tree. Results are relative to the root even when the
        // search starts deeper, so a start at "x" still reports "x/y.txt".
        FileSearch search;
        search.StartSearchHere = start.isNull() ? root : start;
        search.Filters = filters;
        search.SearchInSubDirs = subDirs;
        search.ListDirs = listDirs;
        search.Start();
        return results(search, root);
    }

private slots:
    void init() {
        // Assigning the new folder destroys the previous object, which removes the old tree from
        // disk.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        root = dir->path() + "/";
        // This state is shared by the whole process, so a stopped search in one test could
        // otherwise reach into the next.
        SearchState::current().StopFileSearch = false;
    }

    void patterns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star suffix") << "readme.txt"
                                     << "*.txt" << true;
        // Unlike the DOS habit, *.* does not stand for every name: the dot has to be there.
        QTest::newRow("*.* needs a dot") << "readme"
                                         << "*.*" << false;
        QTest::newRow("*.* with a dot") << "a.b"
                                        << "*.*" << true;
        // The pattern must cover the whole name; a match on its beginning is not enough.
        QTest::newRow("whole name") << "abcd"
                                    << "abc" << false;
        QTest::newRow("star matches none") << "abc"
                                           << "abc*" << true;
        QTest::newRow("empty name, star") << ""
                                          << "*" << true;
        QTest::newRow("star in the middle") << "x.tar.gz"
                                            << "x*gz" << true;
        QTest::newRow("two stars") << "aXbYc"
                                   << "a*b*c" << true;
        // ? stands for exactly one character, # for exactly one digit, and square brackets for one
        // character from a list or range, with ! to negate it.
        QTest::newRow("question mark") << "abc"
                                       << "a?c" << true;
        QTest::newRow("question needs one") << "ac"
                                            << "a?c" << false;
        QTest::newRow("digit") << "a1"
                               << "a#" << true;
        QTest::newRow("not a digit") << "ab"
                                     << "a#" << false;
        QTest::newRow("list") << "b"
                              << "[abc]" << true;
        QTest::newRow("range") << "k"
                               << "[a-z]" << true;
        QTest::newRow("out of range") << "5"
                                      << "[a-z]" << false;
        QTest::newRow("negated list") << "d"
                                      << "[!a-c]" << true;
        QTest::newRow("negated, listed") << "b"
                                         << "[!a-c]" << false;
        QTest::newRow("list then star") << "log7.txt"
                                        << "log[0-9]*" << true;
        // Without a closing bracket there is no list, so [ stands for itself.
        QTest::newRow("open bracket is literal") << "a[b"
                                                 << "a[b" << true;
        QTest::newRow("empty pattern") << "a"
                                       << "" << false;
        // Matching does not trim, so the space has to be in the name. Trimming is the job of
        // splitFilters(), which therefore has to run before the patterns are used.
        QTest::newRow("leading space") << "x.rtf"
                                       << " *.rtf" << false;
    }

    void patterns() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(FileSearch::MatchPattern(name, pattern), matches);
    }

    // Patterns come out trimmed and in lower case, and empty ones are dropped wherever they stand.
    // An empty filter text gives no pattern at all.
    void splitFilters_data() {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("two") << "*.txt;*.rtf" << QStringList{"*.txt", "*.rtf"};
        QTest::newRow("lower case") << "*.TXT" << QStringList{"*.txt"};
        QTest::newRow("blanks trimmed") << " *.txt ;  *.rtf " << QStringList{"*.txt", "*.rtf"};
        QTest::newRow("final ; dropped") << "a;" << QStringList{"a"};
        QTest::newRow("empty first") << ";a" << QStringList{"a"};
        QTest::newRow("empty middle") << "a; ;b" << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void splitFilters() {
        QFETCH(QString, filters);
        QFETCH(QStringList, patterns);
        QCOMPARE(FileSearch::splitFilters(filters), patterns);
    }

    // The values fit adding one half and then rounding halves to the even number: 1024 bytes give
    // 1.5 and become 2, 2048 give 2.5 and become 2, 3072 give 3.5 and become 4. A plain round-up
    // would fail at 1024 and 3072.
    void sizeInKB_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("kb");
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("100") << qint64(100) << qint64(1);
        QTest::newRow("512") << qint64(512) << qint64(1);
        QTest::newRow("1024") << qint64(1024) << qint64(2);
        QTest::newRow("2048") << qint64(2048) << qint64(2);
        QTest::newRow("3072") << qint64(3072) << qint64(4);
        // The cast comes before the multiplication so that it is done in 64 bits; 5 GB does not
        // fit into a 32-bit int.
        QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << qint64(5) * 1024 * 1024;
    }

    void sizeInKB() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, kb);
        QCOMPARE(FileSearch::sizeInKB(bytes), kb);
    }

    void missingStartFolder() {
        FileSearch search;
        search.StartSearchHere = root + "nowhere";
        try {
            search.Start();
            // Reached only when Start() did not throw, so a missing exception fails the test.
            QFAIL("no error");
        } catch (const FileSearchError& error) {
            QCOMPARE(error.Number, 10001);
            QCOMPARE(error.Description, QString("The Path Doesn't exist."));
        }
    }

    // Valid indexes run from 0 to the count minus one. With two files, 2 is the first one too high
    // and gives 10002; a negative index has its own number, 10003.
    void listIndexOutOfRange_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("no results")
            << 0 << 0 << 10002 << "Can't Assign to Index = 0\r\nValue out of range";
        QTest::newRow("past the end")
            << 2 << 2 << 10002 << "Can't Assign to Index = 2\r\nValue out of range";
        QTest::newRow("negative") << 2 << -1 << 10003
                                  << "Index must be a positive value.\r\nValue out of range";
    }

    void listIndexOutOfRange() {
        QFETCH(int, files);
        QFETCH(int, index);
        QFETCH(int, number);
        QFETCH(QString, description);
        for (int i = 0; i < files; ++i)
            makeFile(QString("f%1").arg(i));
        FileSearch search;
        search.StartSearchHere = root;
        search.Start();
        // Makes sure that the index tried really lies on the boundary that the row is about.
        QCOMPARE(search.FileCount(), files);
        try {
            search.setListIndex(index);
            QFAIL("no error");
        } catch (const FileSearchError& error) {
            QCOMPARE(error.Number, number);
            QCOMPARE(error.Description, description);
        }
    }

    void resultProperties() {
        makeFile("five.txt", "12345");
        makeFile(".hidden", "x");
        QDir(root).mkdir("folder");
        FileSearch search;
        search.StartSearchHere = root;
        search.ListDirs = true;
        search.Start();
        QCOMPARE(search.FileCount(), 3);
        // The order of entries within a folder is not assumed, so results are looked up by name.
        QHash<QString, int> index;
        for (int i = 0; i < 3; ++i) {
            search.setListIndex(i);
            index.insert(search.filename(), i);
            QCOMPARE(search.location(), root);
            QCOMPARE(search.ListIndex(), i);
        }
        search.setListIndex(index.value("five.txt"));
        QCOMPARE(search.FileLenght(), qint64(5));
        QCOMPARE(search.FileAttrib(), QString());
        QVERIFY(!search.IsDirectory());
        search.setListIndex(index.value(".hidden"));
        // A leading dot makes the file hidden, which shows as "H". It is listed all the same.
        QCOMPARE(search.FileAttrib(), QString("H"));
        search.setListIndex(index.value("folder"));
        QVERIFY(search.IsDirectory());
        QCOMPARE(search.FileAttrib(), QString());
    }

    void readOnlyFile() {
        if (isRoot())
            QSKIP("every file is writable for root");
        makeFile("fixed.txt");
        // The owner may read but not write, which is what gives the attribute "R".
        QFile::setPermissions(root + "fixed.txt", QFile::ReadOwner);
        FileSearch search;
        search.StartSearchHere = root;
        search.Start();
        search.setListIndex(0);
        QCOMPARE(search.FileAttrib(), QString("R"));
    }

    // A folder's own entries come before anything of its sub-folders.
    void foldersBeforeSubFolders() {
        for (const char* path : {"a.txt", "b/c.txt", "b/d/e.txt", "b/f.txt", "g/h.txt", "i.txt"})
            makeFile(path);
        const QStringList found = run("*.txt");
        QCOMPARE(found.size(), 6);
        const auto folderOf = [](const QString& path) {
            // A name without a slash gives -1 + 1 = 0, hence an empty folder for files directly in
            // the root. The slash at the end keeps a folder "b/" from matching the start of a
            // folder such as "bc/".
            return path.left(path.lastIndexOf('/') + 1);
        };
        for (int i = 0; i < found.size(); ++i)
            for (int j = 0; j < i; ++j) {
                const QString earlier = folderOf(found.at(j)), later = folderOf(found.at(i));
                // Fails if an earlier result lies deeper inside the folder of a later one, for
                // example "b/d/e.txt" before "b/f.txt". The order of unrelated folders stays open.
                QVERIFY2(!(earlier.startsWith(later) && earlier != later),
                         qPrintable(found.join(' ')));
            }
    }

    void options_data() {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<bool>("subDirs");
        QTest::addColumn<bool>("listDirs");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("upper-case pattern")
            << "*.TXT" << true << false << QStringList{"a.txt", "B.TXT", "docs/c.txt"};
        QTest::newRow("no sub-folders")
            << "*.txt" << false << false << QStringList{"a.txt", "B.TXT"};
        // Patterns apply to the name alone, not the path: data.bin is found, but c.txt is not,
        // although its folder starts with d.
        QTest::newRow("folders listed")
            << "d*" << true << true << QStringList{"docs", "docs/deep", "docs/deep/data.bin"};
        QTest::newRow("folders searched, not listed")
            << "d*" << true << false << QStringList{"docs/deep/data.bin"};
        QTest::newRow("*.* misses README")
            << "*.*" << true << false
            << QStringList{"a.txt", "B.TXT", "docs/c.txt", "docs/deep/data.bin"};
        // README is found through a pattern in lower case, so case does not matter on the side of
        // the file name either.
        QTest::newRow("second pattern after a space")
            << "*.txt; readme" << true << false
            << QStringList{"a.txt", "B.TXT", "docs/c.txt", "README"};
        QTest::newRow("final ;") << "*.bin;" << true << false << QStringList{"docs/deep/data.bin"};
        QTest::newRow("two patterns")
            << "readme;*.bin" << true << false << QStringList{"README", "docs/deep/data.bin"};
    }

    void options() {
        QFETCH(QString, filters);
        QFETCH(bool, subDirs);
        QFETCH(bool, listDirs);
        QFETCH(QStringList, found);
        for (const char* path : {"a.txt", "B.TXT", "README", "docs/c.txt", "docs/deep/data.bin"})
            makeFile(path);
        QStringList list = run(filters, subDirs, listDirs);
        // Both lists are sorted because this test is about which entries are found, not their
        // order.
        list.sort();
        found.sort();
        QCOMPARE(list, found);
    }

    void startFolderWithoutFinalSlash() {
        makeFile("x/y.txt");
        // With or without the final slash the paths must come out the same, with neither a missing
        // nor a doubled separator.
        QCOMPARE(run("*", true, false, root + "x"), QStringList{"x/y.txt"});
        QCOMPARE(run("*", true, false, root + "x/"), QStringList{"x/y.txt"});
    }

    // A link back to a parent is listed as a folder but not entered.
    void linkLoopEnds() {
        makeFile("sub/file.txt");
        // The link points back to the root, so following it would lead to sub/loop/sub/loop and so
        // on. Each entry must appear just once.
        QVERIFY(QFile::link(root, root + "sub/loop"));
        QVERIFY(QFile::link(root + "sub/file.txt", root + "sub/filelink.txt"));
        QStringList list = run("*", true, true);
        list.sort();
        QCOMPARE(list, (QStringList{"sub", "sub/file.txt", "sub/filelink.txt", "sub/loop"}));
        FileSearch search;
        search.StartSearchHere = root + "sub";
        // The filter leaves the link as the only result, so index 0 is certain to be it.
        search.Filters = "loop";
        search.ListDirs = true;
        search.Start();
        search.setListIndex(0);
        QVERIFY(search.IsDirectory());
    }

    void unreadableFolderPassedOver() {
        if (isRoot())
            QSKIP("root reads every folder");
        makeFile("open/a.txt");
        makeFile("closed/b.txt");
        QFile::setPermissions(root + "closed", QFileDevice::Permissions());
        const QStringList list = run("*.txt");
        // Permissions are restored before the comparison, because a failing QCOMPARE leaves the
        // function at once and the temporary folder could then not be cleaned up.
        QFile::setPermissions(root + "closed",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(list, QStringList{"open/a.txt"});
    }

    // The stop flag is read during the walk; window events get in on the way.
    void stopFlagEndsTheWalk() {
        for (int folder = 0; folder < 50; ++folder)
            for (int file = 0; file < 5; ++file)
                makeFile(QString("d%1/f%2").arg(folder).arg(file));
        QLabel label;
        QString seen;
        // A timer with no delay fires as soon as events are processed, which here happens inside
        // Start(). The label text it sees shows that the search was still in the root folder. It
        // captures local variables by reference, so it has to fire before this function returns.
        QTimer::singleShot(0, this, [&] {
            seen = label.text();
            SearchState::current().StopFileSearch = true;
        });
        FileSearch search;
        search.setProgressLabel(&label);
        search.StartSearchHere = root;
        search.Start();
        QCOMPARE(seen, "Searching: " + root);
        // Stopped this early, the search has fewer results than a single folder holds files.
        QVERIFY(search.FileCount() < 5);
        // The closing text appears even when the search was stopped.
        QCOMPARE(label.text(), QString("Listing Files..."));
        // The next search clears the flag again.
        search.Reset();
        // Reset() has emptied the start folder, so it must be set again. The complete count of 50
        // x 5 = 250 shows that the old stop request has no effect any more.
        search.StartSearchHere = root;
        search.Start();
        QCOMPARE(search.FileCount(), 250);
    }

    void resetRestoresSettings() {
        makeFile("a");
        FileSearch search;
        search.StartSearchHere = root;
        search.Filters = "x";
        // Both switches are set against their defaults, so the checks below can tell whether
        // Reset() really puts them back.
        search.ListDirs = true;
        search.SearchInSubDirs = false;
        search.Filters = "*";
        search.Start();
        QCOMPARE(search.FileCount(), 1);
        search.Reset();
        // Reset() drops the results along with the settings, so anything still needed from them
        // must be read before.
        QCOMPARE(search.FileCount(), 0);
        QCOMPARE(search.StartSearchHere, QString());
        QCOMPARE(search.Filters, QString("*"));
        QVERIFY(search.SearchInSubDirs);
        QVERIFY(!search.ListDirs);
    }
};

QTEST_MAIN(tst_FileSearch)
#include "tst_FileSearch.moc"
