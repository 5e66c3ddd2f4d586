/*
 * Checks the list that shows the hits of a file search: how its columns are set up, how a file's
 * size and folder become cells, and what a double-click on a row does. Files are made in one
 * temporary folder that lasts for the whole run, a FileSearch goes over it, and its result fills a
 * list. The test for opening a row uses the main window's own list, the others a bare one.
 */
#include "FileSearch.h"
#include "FindResultsList.h"
#include "MainWindowFixture.h"
#include "RecentFiles.h"
#include "ScriptedPrompt.h"

#include <QHeaderView>
#include <QtTest>

using platform::ScriptedPrompt;

// The result list: its columns, the rows of a search and opening a row.
class tst_FindResultsList : public QObject, MainWindowFixture {
    Q_OBJECT
    QTemporaryDir tree;

    // A failed QVERIFY in here leaves this helper only; the calling test goes on.
    void makeFile(const QString& name, qint64 size) {
        QFile file(tree.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }

    // Rows of a search over the tree, by name: {size, location}.
    QHash<QString, QStringList> rows(FindResultsList& list) {
        FileSearch search;
        search.StartSearchHere = tree.path();
        search.Start();
        list.showResults(search);
        // Keyed by name, so of two files with the same name in different folders the later row
        // would win.
        QHash<QString, QStringList> out;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list.topLevelItem(i);
            out.insert(row->text(0), {row->text(1), row->text(2)});
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        QVERIFY(tree.isValid());
        useHomeFolders();
    }

    void cleanup() { deleteMainWindow(); }

    void columns() {
        FindResultsList list;
        list.resize(600, 200);
        list.PrepFindResults();
        QCOMPARE(list.objectName(), QString("lvFindResults"));
        QCOMPARE(list.columnCount(), 3);
        QCOMPARE(list.columnWidth(1), 200);
        const QTreeWidgetItem* header = list.headerItem();
        QCOMPARE(header->text(0), QString("Name"));
        QCOMPARE(header->text(1), QString("Size"));
        QCOMPARE(header->text(2), QString("Location"));
        // This width follows the screen: at 96 dpi 2000 * 96 / 1440 is 133.3, so 133 pixels.
        QCOMPARE(list.columnWidth(0), qRound(2000 * list.logicalDpiX() / 1440.0));
        list.resize(900, 200);
        list.PrepFindResults(); // once only
        // Still a third of the old 600; worked out again from 900 it would be 300.
        QCOMPARE(list.columnWidth(1), 200);
    }

    void sizesInKB_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        // The figures fit bytes / 1024 + 0.5 with halves rounded to the even number: 1024 gives
        // 1.5 and so 2, 2048 gives 2.5 and so 2, 3072 gives 3.5 and so 4.
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("100") << qint64(100) << "1";
        QTest::newRow("1024") << qint64(1024) << "2";
        QTest::newRow("2048") << qint64(2048) << "2";
        QTest::newRow("3072") << qint64(3072) << "4";
    }

    void sizesInKB() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        const QString name = QString("f%1.txt").arg(bytes);
        makeFile(name, bytes);
        FindResultsList list;
        const auto found = rows(list);
        // Files of earlier data rows are still in the tree, so only this name is looked up.
        QCOMPARE(found.value(name), (QStringList{shown, tree.path() + "/"}));
    }

    // A double-click opens the file; a second one opens it once more in a new
    // window, with no already-open test.
    void doubleClickOpens() {
        makeFile("open.txt", 5);
        ScriptedPrompt prompt;
        loadMainWindow();
        FindResultsList& list = *mdi->lvFindResults;
        rows(list);
        QTreeWidgetItem* row = list.findItems("open.txt", Qt::MatchExactly).value(0);
        QVERIFY(row);
        const QString path = tree.filePath("open.txt");
        QCOMPARE(FindResultsList::pathOf(row), path);
        emit list.itemDoubleClicked(row, 0);
        QVERIFY(captions().contains(path));
        QVERIFY(mdi->recentFiles().IsRecentFile(path));
        emit list.itemDoubleClicked(row, 0);
        QCOMPARE(captions().count(path), 2);
        QVERIFY(prompt.messages().isEmpty());
    }
};

QTEST_MAIN(tst_FindResultsList)
#include "tst_FindResultsList.moc"
