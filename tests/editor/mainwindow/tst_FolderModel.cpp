/*
 * Feeds hand-made rows to FolderModel, without touching the disk, and reads them back as a view
 * would. setRows replaces the contents, rowCount counts only the rows handed out so far, and
 * fetchMore releases further ones until canFetchMore turns false. Sorting is kept in the model and
 * applies to rows set later as well.
 */
#include "FolderModel.h"

#include <QtTest>

using FolderListing::Kind;
using FolderListing::Row;

// The sidebar file list's model: rows handed out in batches, sorting with
// ".." on top, texts and tool tips.
class tst_FolderModel : public QObject {
    Q_OBJECT

    static QList<Row> manyFiles(int count) {
        // Returns count + 1 rows, the up row first. Numbers are padded to five digits, as in
        // "f00007", so that name order equals number order.
        QList<Row> rows{Row{Kind::UpDir, "..", 0, {}, "/x/.."}};
        for (int i = 0; i < count; ++i)
            rows.append(Row{Kind::File, QString("f%1").arg(i, 5, 10, QChar('0')), i, {}, {}});
        return rows;
    }

    static QStringList names(const FolderModel& model) {
        QStringList list;
        // Sees only rows already handed out, which is enough for lists shorter than a batch.
        for (int i = 0; i < model.rowCount(); ++i)
            list << model.index(i, 0).data().toString();
        return list;
    }

private slots:
    void rowsComeInBatches() {
        FolderModel model;
        model.setRows(manyFiles(1000));
        QCOMPARE(model.totalRows(), 1001);
        QCOMPARE(model.rowCount(), int(FolderModel::BatchSize));
        QVERIFY(model.canFetchMore({}));
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 1001);
        // New rows start the batches afresh: three files and the up row fit in the first one, so
        // nothing is left to fetch.
        model.setRows(manyFiles(3));
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(!model.canFetchMore({}));
    }

    void sortingKeepsTheUpRowOnTop_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");
        // Case is ignored, as "B" would otherwise come before "a", and the folder B is sorted in
        // among the files.
        QTest::newRow("name up") << 0 << int(Qt::AscendingOrder)
                                 << QStringList{"..", "a", "B", "c"};
        QTest::newRow("name down")
            << 0 << int(Qt::DescendingOrder) << QStringList{"..", "c", "B", "a"};
        QTest::newRow("size up") << 1 << int(Qt::AscendingOrder)
                                 << QStringList{"..", "B", "c", "a"};
        // Sizes are a 30, c 20 and B 0. The up row also has size 0 but stays first instead of
        // sinking to the end.
        QTest::newRow("size down")
            << 1 << int(Qt::DescendingOrder) << QStringList{"..", "a", "c", "B"};
    }
    void sortingKeepsTheUpRowOnTop() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, rows);
        FolderModel model;
        // The up row is passed in second place, so the model itself has to move it to the top.
        model.setRows({Row{Kind::File, "c", 20, {}, {}}, Row{Kind::UpDir, "..", 0, {}, {}},
                       Row{Kind::File, "a", 30, {}, {}}, Row{Kind::Folder, "B", 0, {}, {}}});
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(names(model), rows);
        // A new folder keeps the order.
        model.setRows({Row{Kind::File, "c", 20, {}, {}}, Row{Kind::UpDir, "..", 0, {}, {}},
                       Row{Kind::File, "a", 30, {}, {}}, Row{Kind::Folder, "B", 0, {}, {}}});
        QCOMPARE(names(model), rows);
    }

    void cellsAndHeaders() {
        FolderModel model;
        model.setRows({Row{Kind::File, "notes.txt", 1234, QDateTime(QDate(2026, 3, 5), QTime(9, 7)),
                           "/x/notes.txt"}});
        const QModelIndex size = model.index(0, FolderModel::SizeColumn);
        // The size is the plain number of bytes, without a thousands separator.
        QCOMPARE(size.data().toString(), QString("1234"));
        QCOMPARE(size.data(Qt::ToolTipRole), size.data());
        QCOMPARE(model.index(0, 0).data(FolderModel::PathRole).toByteArray(),
                 QByteArray("/x/notes.txt"));
        QVERIFY(!model.index(0, 2).data(Qt::ToolTipRole).toString().isEmpty());
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Date"));
        QCOMPARE(model.columnCount(), 3);
    }
};

QTEST_MAIN(tst_FolderModel)
#include "tst_FolderModel.moc"
