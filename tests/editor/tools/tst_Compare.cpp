/*
 * Tests file comparison at two levels. The functions of CompareFiles are called directly, to list
 * the lines of a first file that occur nowhere in a second and to tell whether two files are
 * identical. The dialog is then driven by filling its fields and clicking its buttons, while a
 * ScriptedPrompt supplies queued answers and records the messages and file prompts for checking.
 * The check box decides which comparison the OK button runs: ticked, the missing lines open as a
 * document; otherwise a message gives the verdict.
 */
#include "CompareFiles.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmCompare.h"
#include "modFileIO.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

using CompareFiles::Identity;
using platform::MsgIcon;
using platform::ScriptedPrompt;

class tst_Compare : public QObject, MainWindowFixture {
    Q_OBJECT

    static QByteArray naiveMissing(const QByteArray& second, const QByteArray& first) {
        // Slow but plain reference for missingLines: one search of the whole second text per line.
        // An empty line is contained in any text and so is never reported. It shares splitLines
        // with the code under test, so it cannot reveal a mistake in the splitting itself.
        QByteArray out;
        for (const QByteArray& line : CompareFiles::splitLines(first))
            if (!second.contains(line))
                out += line + '\n';
        return out;
    }
    // Ends every line with LF instead of putting LF between lines, so that no lines (an empty
    // result) and one empty line ("\n") stay distinct.
    static QByteArray joined(const QList<QByteArray>& lines) {
        QByteArray out;
        for (const QByteArray& line : lines)
            out += line + '\n';
        return out;
    }

    // Where document mode puts its result for a moment. The tests check that the file is gone once
    // the document is open.
    QString resultPath() const { return modFileIO::TempFolder() + "/CompareResults.txt"; }

    // Fills the dialog but does not click OK, so the caller can still change a field. The dialog
    // is not the caller's to delete; cleanup() does that.
    frmCompare* dialogFor(const QString& first, const QString& second, bool toDocument) {
        frmCompare* dialog = frmCompare::showCompare(mdi);
        dialog->txtFile1->setText(first);
        dialog->txtFile2->setText(second);
        dialog->chkToFile->setChecked(toDocument);
        return dialog;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        loadMainWindow();
    }
    void cleanup() {
        delete frmCompare::loaded();
        deleteMainWindow();
    }

    void missingLines_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("missing");
        // "apple" is found inside "pineapple" and "plum" matches a whole line, which leaves
        // "pear".
        QTest::newRow("found inside a longer line")
            << QByteArray("apple\r\npear\r\nplum\r\n") << QByteArray("pineapple\r\nplum\r\n")
            << QByteArray("pear\n");
        // A lone CR ends a line too: the text splits into two empty lines, "x", an empty line, "x"
        // and "y". Nothing occurs in the empty second text, so "x" is reported twice.
        QTest::newRow("empty lines never missing, repeats each time")
            << QByteArray("\n\nx\r\n\rx\ny") << QByteArray("") << QByteArray("x\nx\ny\n");
        QTest::newRow("case counts")
            << QByteArray("Plum") << QByteArray("plum") << QByteArray("Plum\n");
        // "ushers" contains "ush", "she", "he" and "hers", which overlap and are partly suffixes
        // of one another. A single pass has to report them all as found, leaving "his" and "x".
        QTest::newRow("lines inside lines and suffixes")
            << QByteArray("he\nshe\nhis\nhers\nush\nx") << QByteArray("ushers")
            << QByteArray("his\nx\n");
        // "ab" would be found only if the break between "a" and "b" were dropped.
        QTest::newRow("no line spans a break of the second")
            << QByteArray("ab") << QByteArray("a\r\nb") << QByteArray("ab\n");
        QTest::newRow("whole second text")
            << QByteArray("abc") << QByteArray("abc") << QByteArray();
    }
    void missingLines() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, missing);
        QCOMPARE(joined(CompareFiles::missingLines(second, first)), missing);
    }

    // Small alphabets make many overlapping lines: the one pass must agree with
    // a search of the whole text per line.
    void agreesWithThePerLineSearch() {
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            const auto text = [&](int length) {
                QByteArray bytes;
                // Even rounds draw from "a" and "b" only, so the second text is one long line. Odd
                // rounds add LF and split it into several.
                for (int i = 0; i < length; ++i)
                    bytes += "ab\n"[random.bounded(round % 2 ? 3 : 2)];
                return bytes;
            };
            QByteArray first;
            // Lengths run from 1 to 8, as the upper bound is exclusive. Turning LF into "a" keeps
            // this at exactly twenty lines, none of them empty.
            for (int line = 0; line < 20; ++line)
                first += text(random.bounded(1, 9)).replace('\n', 'a') + '\n';
            // Length 0 to 59, so an empty second text can occur.
            const QByteArray second = text(random.bounded(0, 60));
            QCOMPARE(joined(CompareFiles::missingLines(second, first)),
                     naiveMissing(second, first));
        }
    }

    void writesTheLinesOfEitherEncoding() {
        const QString first = file("first.txt", "caf\xe9\r\nnew\r\n"); // Windows-1252
        const QString second = file("second.txt", "un caf\xc3\xa9\n"); // UTF-8
        const QString output = home.filePath("out.txt");
        // The second file comes first in the argument list. The é is one byte in one file and two
        // in the other, so "café" is found in "un café" only when both files are decoded;
        // comparing raw bytes would report it as missing.
        QVERIFY(CompareFiles::WriteMissingLines(second, first, output));
        QCOMPARE(contents(output), QByteArray("new\r\n"));
        QString error;
        // A file that cannot be read makes the call return false, with the file's name in the
        // error text.
        QVERIFY(!CompareFiles::WriteMissingLines(home.filePath("none.txt"), first, output, &error));
        QVERIFY(error.contains("none.txt"));
    }

    void identity_data() {
        QTest::addColumn<QByteArray>("one");
        QTest::addColumn<QByteArray>("two");
        QTest::addColumn<int>("result");
        QByteArray big(25000, 'x');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char('a' + i % 26);
        // The change sits at index 24,999, so a comparison that stops before the end would call
        // the files identical.
        QByteArray lastByte = big;
        lastByte[lastByte.size() - 1] = '#';
        QByteArray firstBlock = big;
        firstBlock[0] = '#';
        QTest::newRow("two copies of 25,000 bytes") << big << big << int(Identity::Identical);
        QTest::newRow("last byte differs") << big << lastByte << int(Identity::NotIdentical);
        QTest::newRow("first byte differs") << big << firstBlock << int(Identity::NotIdentical);
        // The shorter file is an exact prefix of the longer, so nothing but the length tells them
        // apart.
        QTest::newRow("lengths differ") << big << big.left(24999) << int(Identity::NotIdentical);
        QTest::newRow("two empty files")
            << QByteArray() << QByteArray() << int(Identity::Identical);
    }
    void identity() {
        QFETCH(QByteArray, one);
        QFETCH(QByteArray, two);
        QFETCH(int, result);
        QCOMPARE(int(CompareFiles::compareIdentity(file("1.bin", one), file("2.bin", two))),
                 result);
    }

    // Walks through the dialog's checks in their order, mending one field at a time so that the
    // next message shows up: both names given, then first file found, second file found, and last
    // the contents.
    void identityMessages() {
        ScriptedPrompt prompt;
        const QString a = file("a.txt", QByteArray(25000, 'a'));
        const QString b = file("b.txt", QByteArray(25000, 'a'));
        frmCompare* dialog = dialogFor(QString(), QString(), false);
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().text, QStringLiteral("Please choose First File!"));
        QCOMPARE(prompt.last().icon, MsgIcon::Warning);
        // This file does not exist, yet the next message is about the empty second field: both
        // fields are checked for a name before either file is looked up.
        dialog->txtFile1->setText(home.filePath("missing.txt"));
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().text, QStringLiteral("Please choose Second File!"));
        dialog->txtFile2->setText(b);
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().text, QStringLiteral("First file not found!"));
        QCOMPARE(prompt.last().icon, MsgIcon::Critical);
        // The text of the field at fault is selected, so typing replaces it.
        QCOMPARE(dialog->txtFile1->selectedText(), dialog->txtFile1->text());
        dialog->txtFile1->setText(a);
        dialog->txtFile2->setText(home.path()); // a folder is no file
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().text, QStringLiteral("Second file not found!"));
        dialog->txtFile2->setText(b);
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().title, QStringLiteral("Info"));
        QCOMPARE(prompt.last().text, QStringLiteral("Files are identical"));
        // 24,999 letters and a "b" make 25,000 bytes, the same length as the first file, so the
        // verdict depends on the last byte.
        dialog->txtFile2->setText(file("c.txt", QByteArray(24999, 'a') + 'b'));
        dialog->cmdOK->click();
        QCOMPARE(prompt.last().text, QStringLiteral("Files are NOT identical"));
    }

    void documentModeOpensTheResult() {
        ScriptedPrompt prompt;
        const QString first = file("first.txt", "apple\r\npear\r\nplum\r\n");
        const QString second = file("second.txt", "pineapple\r\nplum\r\n");
        dialogFor(first, second, true)->cmdOK->click();
        // Success shows no message; the opened document is the only answer.
        QVERIFY(prompt.records.isEmpty());
        frmNotePad* result = mdi->activeDocument();
        QVERIFY(result);
        // The document must not be tied to the scratch file, which is already deleted by now.
        QVERIFY(result->isUntitled());
        QCOMPARE(result->Text1->Text(), QStringLiteral("pear\r\n"));
        QVERIFY(!QFile::exists(resultPath()));
    }

    // The result lives in the scratch folder, which goes at exit: a note
    // typed into it and saved with Ctrl+S must land where the user says.
    void savingTheResultAsksWhere() {
        ScriptedPrompt prompt;
        // Key events go to the focus widget, and there is one only while a window of the
        // application is active. So the window is shown and waited for first, and activated again
        // after the dialog was used.
        mdi->show();
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        dialogFor(file("first.txt", "kiwi\n"), file("second.txt", "plum\n"), true)->cmdOK->click();
        frmNotePad* result = mdi->activeDocument();
        mdi->activateWindow();
        result->Text1->setFocus();
        // Puts the caret before "kiwi", so the typed note comes first in the saved file.
        result->Text1->setSelStart(0);
        QTest::keyClicks(QApplication::focusWidget(), "note ");
        const QString kept = home.filePath("kept.txt");
        // The answer has to be queued before Ctrl+S, because the save prompt takes it while the
        // key event is being handled.
        prompt.queue(kept);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt.records.size(), 1);
        QCOMPARE(prompt.last().kind, ScriptedPrompt::Kind::SaveFile);
        // The source line ended in LF, but the result ends in CR LF, as the comparison writes its
        // lines that way.
        QCOMPARE(contents(kept), QByteArray("note kiwi\r\n"));
        QVERIFY(!QFile::exists(resultPath()));
    }

    // A result file left behind by a comparison that stopped half-way.
    void comparisonAfterOneThatFailed() {
        ScriptedPrompt prompt;
        QFile stale(resultPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old line\r\n");
        stale.close();
        const QString first = file("first.txt", "kiwi\r\n");
        dialogFor(first, file("second.txt", "plum"), true)->cmdOK->click();
        // Only the new line may show. Had the result been appended to the stale file, "old line"
        // would come first.
        QCOMPARE(mdi->activeDocument()->Text1->Text(), QStringLiteral("kiwi\r\n"));
        QVERIFY(!QFile::exists(resultPath()));
    }

    void documentModeWithoutFiles() {
        ScriptedPrompt prompt;
        // The count is taken before the click, so the last check shows that a failed comparison
        // opens no document.
        const int open = mdi->openDocuments().size();
        dialogFor(file("first.txt", "x"), home.filePath("none.txt"), true)->cmdOK->click();
        QCOMPARE(prompt.messages(), QStringList{"Second file not found!"});
        QCOMPARE(mdi->openDocuments().size(), open);
    }

    void browsing() {
        ScriptedPrompt prompt;
        frmCompare* dialog = dialogFor(QStringLiteral("kept"), QString(), false);
        // An empty answer stands for a cancelled file prompt, and the field must then keep its
        // text.
        prompt.queue(QString()); // cancelled
        dialog->cmdFile1->click();
        QCOMPARE(dialog->txtFile1->text(), QStringLiteral("kept"));
        QCOMPARE(prompt.last().title, QStringLiteral("First File"));
        // For a file prompt the recorded text is the filter: label and pattern in turn, separated
        // by bars.
        QCOMPARE(prompt.last().text,
                 QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        prompt.queue(home.filePath("chosen.txt"));
        dialog->cmdFile2->click();
        QCOMPARE(prompt.last().title, QStringLiteral("Second File"));
        QCOMPARE(dialog->txtFile2->text(), home.filePath("chosen.txt"));
    }

    void help() {
        ScriptedPrompt prompt;
        dialogFor(QString(), QString(), false)->cmdHelp->click();
        QCOMPARE(prompt.last().title, QStringLiteral("Output To Ducument Help"));
        QCOMPARE(prompt.last().icon, MsgIcon::Information);
        // Three parts mean exactly two CR characters in the help text.
        QCOMPARE(prompt.last().text.split('\r').size(), 3);
        QVERIFY(prompt.last().text.startsWith("Purpose: Allows a efficent means"));
    }

    void menuOpensTheDialog() {
        mdi->activeDocument()->findChild<QAction*>("mnuCompareFiles")->trigger();
        QVERIFY(frmCompare::loaded());
        QVERIFY(frmCompare::loaded()->isVisible());
    }
};

QTEST_MAIN(tst_Compare)
#include "tst_Compare.moc"
