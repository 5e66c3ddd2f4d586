/*
 * Checks line sorting, date and time stamps and case changes. Sorting is tested first on bare
 * strings, then on a RichTextBox, where the text passes through a scratch file at a path the test
 * supplies. The document tests look at what surrounds the sort: the resulting file type, the
 * line-end format, the removal of the scratch file and the state of the box after a failure. They
 * share one temporary folder, which lives as long as the test object. Stamps and case changes use
 * a fixed US locale, so the machine's settings do not affect the results.
 */
#include "RichTextBox.h"
#include "TextTools.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class tst_TextTools : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void sortedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("sorted");
        // The spaces must go before lines are compared: with them, "  c  " would sort ahead of A,
        // since a space has code 32 and A has 65.
        QTest::newRow("blanks go, case ignored") << "b\r\nA\r\n  c  \r\n"
                                                 << false << "A\r\nb\r\nc\r\n";
        QTest::newRow("descending") << "b\r\nA\r\n  c  \r\n" << true << "c\r\nb\r\nA\r\n";
        QTest::newRow("empty document") << "" << false << "";
        QTest::newRow("last line without break gets one") << "b\r\na" << false << "a\r\nb\r\n";
        QTest::newRow("a line ends at a lone CR") << "b\ra\r\n" << false << "a\r\nb\r\n";
        // Three lines go in: b, an empty one and a. The empty one compares lowest, so it comes out
        // first.
        QTest::newRow("empty lines stay") << "b\r\n\r\na\r\n" << false << "\r\na\r\nb\r\n";
        // A tab has code 9 and so sorts ahead of a. If it were trimmed like a space, the result
        // would be a, then b.
        QTest::newRow("tabs are not blanks") << "\tb\r\na\r\n" << false << "\tb\r\na\r\n";
    }
    void sortedText() {
        QFETCH(QString, text);
        QFETCH(bool, descending);
        QFETCH(QString, sorted);
        QCOMPARE(TextTools::sortedText(text, descending), sorted);
    }

    void sortDocumentMakesRichTextPlain() {
        RichTextBox box;
        QVERIFY(box.LoadFile(QStringLiteral(VANTU_TEST_DATA "/rtf/formatted.rtf")));
        const QString scratch = dir.filePath(QStringLiteral("temp.txt"));
        QString error;
        QVERIFY(TextTools::sortDocument(box, scratch, false, &error));
        QCOMPARE(box.fileType(), int(RichTextBox::rtfText));
        QVERIFY(box.Text().startsWith(QStringLiteral("Centred red\r\n")));
        QVERIFY(!QFileInfo::exists(scratch));
        // Plain text: every character in the default font.
        const std::unique_ptr<QTextDocument> document = box.formattedCopy();
        // Blocks are handles into the document, so the copy has to stay in a variable for as long
        // as the loop runs.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY(!block.charFormat().hasProperty(QTextFormat::FontFamilies));
    }

    void sortDocumentKeepsThePlainFileFormat() {
        const QString path = dir.filePath(QStringLiteral("lf.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("b\na\n");
        file.close();
        RichTextBox box;
        QVERIFY(box.LoadFile(path, RichTextBox::rtfText));
        // Read before the sort, because going through the scratch file must not replace the line
        // end the file was loaded with. Text() shows CR LF even though the file holds LF.
        const TextFileFormat format = box.fileFormat();
        QVERIFY(TextTools::sortDocument(box, dir.filePath("temp.txt"), false, nullptr));
        QCOMPARE(box.Text(), QStringLiteral("a\r\nb\r\n"));
        QVERIFY(box.fileFormat().lineEnd == format.lineEnd);
    }

    // A line that looks like the start of RTF stays text.
    void sortDocumentReadsTheScratchFileAsText() {
        RichTextBox box;
        // After sorting, the scratch file begins with "{\rtf1 a}". If its type were detected from
        // the content, the braces and control words would be taken as markup and vanish from the
        // text.
        box.setText(QStringLiteral("{\\rtf1 b}\r\n{\\rtf1 a}"));
        QVERIFY(TextTools::sortDocument(box, dir.filePath("temp.txt"), false, nullptr));
        QCOMPARE(box.Text(), QStringLiteral("{\\rtf1 a}\r\n{\\rtf1 b}\r\n"));
    }

    void sortDocumentFailureLeavesTheText() {
        RichTextBox box;
        box.setText(QStringLiteral("b\r\na"));
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked)); // a folder where the scratch file should be
        QString error;
        QVERIFY(!TextTools::sortDocument(box, blocked, false, &error));
        QVERIFY(!error.isEmpty());
        // A completed sort would give "a\r\nb\r\n"; both the old order and the missing last line
        // break must survive.
        QCOMPARE(box.Text(), QStringLiteral("b\r\na"));
    }

    void stamps_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using S = TextTools::Stamp;
        // This stamp joins the short date to the long time, so it shows seconds, unlike the Short
        // Time row.
        QTest::newRow("Time/Date") << int(S::TimeDate) << "12/15/26 2:05:09 PM";
        QTest::newRow("Long Date") << int(S::LongDate) << "Tuesday, December 15, 2026";
        QTest::newRow("Short Date") << int(S::ShortDate) << "12/15/26";
        QTest::newRow("Long Time") << int(S::LongTime) << "2:05:09 PM";
        QTest::newRow("Short Time") << int(S::ShortTime) << "2:05 PM";
    }
    void stamps() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QDateTime when(QDate(2026, 12, 15), QTime(14, 5, 9));
        // Qt may use a narrow no-break space before AM/PM.
        QString stamp = TextTools::stamp(TextTools::Stamp(kind), when, us);
        stamp.replace(QChar(0x202F), QLatin1Char(' '));
        QCOMPARE(stamp, text);
    }

    void changeCase() {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // Upper case can lengthen the text: ß becomes SS, so 8 UTF-16 units turn into 9 here. Line
        // breaks pass through unchanged.
        QCOMPARE(TextTools::changeCase(QStringLiteral("Abc ß\r\né"), true, us),
                 QStringLiteral("ABC SS\r\nÉ"));
        QCOMPARE(TextTools::changeCase(QStringLiteral("ÀB"), false, us), QStringLiteral("àb"));
    }
};

QTEST_MAIN(tst_TextTools)
#include "tst_TextTools.moc"
