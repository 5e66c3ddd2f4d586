/*
 * Checks, character by character, the strings StatusTexts builds, including double and trailing
 * spaces. Table rows feed selection() and the two time forms, while the last two tests go through
 * forCaption(), which must work out from the caption whether a file stands behind it. Qt Test
 * calls a _data slot first and then runs the slot of the same name once per row, so column names
 * and QFETCH names must agree.
 */
#include "StatusTexts.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The texts of the status panels: caret position, file size and modification.
class tst_StatusTexts : public QObject {
    Q_OBJECT
private slots:
    void selection_data() {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("lineStart");
        QTest::addColumn<QString>("text");
        QTest::newRow("three selected on the first line")
            << 4 << 3 << 0 << 7 << 0 << "Pos: 5:3  Ln 1/7  Col 5 ";
        // With nothing selected, the colon and the length are left out.
        QTest::newRow("start of the second of three lines")
            << 10 << 0 << 1 << 3 << 10 << "Pos: 11  Ln 2/3  Col 1 ";
        QTest::newRow("empty document") << 0 << 0 << 0 << 1 << 0 << "Pos: 1  Ln 1/1  Col 1 ";
    }
    void selection() {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, line);
        QFETCH(int, lineCount);
        QFETCH(int, lineStart);
        QFETCH(QString, text);
        QCOMPARE(StatusTexts::selection(selStart, selLength, line, lineCount, lineStart), text);
    }

    void timeForms_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("now");
        // Single digits tell the two forms apart: the file form pads nothing, the other pads
        // minutes and seconds.
        QTest::newRow("single digits")
            << QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)) << "Mod: 4.3.2026 5:6:7"
            << "Mod: 4/3/2026 5:06:07 ";
        QTest::newRow("double digits")
            << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 10)) << "Mod: 15.12.2026 23:59:10"
            << "Mod: 15/12/2026 23:59:10 ";
    }
    void timeForms() {
        QFETCH(QDateTime, time);
        QFETCH(QString, file);
        QFETCH(QString, now);
        QCOMPARE(StatusTexts::modified(time), file);
        QCOMPARE(StatusTexts::modifiedNow(time), now);
    }

    void unsavedDocumentShowsZeroAndNow() {
        const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
        // The caption names no file, so the time passed in is shown, in the slash form.
        const auto status = StatusTexts::forCaption("Untitled: 1", now);
        QCOMPARE(status.size, QString("File Size: 0 Bytes"));
        QCOMPARE(status.modified, QString("Mod: 2/1/2026 3:04:05 "));
    }

    void savedFileShowsItsSizeAndTime() {
        QTemporaryDir folder;
        const QString path = folder.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345\r\n");
        file.close();
        const QDateTime written(QDate(2025, 7, 8), QTime(9, 10, 11));
        // setFileTime() needs an open file, and it comes after the content is written because a
        // later write would change the time again.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        const auto status = StatusTexts::forCaption(path, QDateTime::currentDateTime());
        QCOMPARE(status.size, QString("File Size: 7 Bytes"));
        QCOMPARE(status.modified, QString("Mod: 8.7.2025 9:10:11"));
        // A folder is no document file.
        QCOMPARE(StatusTexts::forCaption(folder.path(), written).size,
                 QString("File Size: 0 Bytes"));
    }
};

QTEST_APPLESS_MAIN(tst_StatusTexts)
#include "tst_StatusTexts.moc"
