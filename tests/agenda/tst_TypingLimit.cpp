// The length limit of the agenda windows' memo boxes.
#include "MemoLimit.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_MemoLimit : public QObject {
    Q_OBJECT

private slots:
    void cutsAtTheLimit_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        const QString full(10, QLatin1Char('a'));
        QTest::newRow("shorter stays") << QString() << "abc"
                                       << "abc";
        QTest::newRow("exactly the limit stays") << QString() << full << full;
        QTest::newRow("pasted past the limit") << QString() << full + "bcd" << full;
        QTest::newRow("typed onto a full box") << full << "x" << full;
        QTest::newRow("lines count their breaks") << QString() << "abcde\nfghij\nk"
                                                  << "abcde\nfghi";
    }

    void cutsAtTheLimit() {
        QFETCH(QString, start);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        QPlainTextEdit box;
        box.setPlainText(start);
        MemoLimit::apply(&box, 10);
        box.moveCursor(QTextCursor::End);
        box.insertPlainText(added);
        QCOMPARE(box.toPlainText(), expected);
        QCOMPARE(box.textCursor().position(), int(expected.size()));
    }
};

QTEST_MAIN(tst_MemoLimit)
#include "tst_MemoLimit.moc"
