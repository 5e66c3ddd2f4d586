/*
 * Checks that a document survives the way from file to editor and back: bytes, line ends, encoding
 * and rich text formats. Most cases write a file into the temporary home, open it in a window of a
 * freshly loaded main window, save it, and then read the file again from disk. Rich text is
 * compared as a textual list of its runs, read by a separate box. Further cases cover the folder
 * where dialogs start, the status panels, tab names and the word wrap key.
 */
#include "AppPaths.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::MsgAnswer;
using platform::ScriptedPrompt;

// Saving writes back what was read: the same bytes for an unchanged document,
// rich text as rich text, and the text in the encoding it came in.
class tst_DocumentSave : public QObject, MainWindowFixture {
    Q_OBJECT

    // Opens `path` into a document window as the Open command does.
    frmNotePad* open(const QString& path) {
        if (!modFileIO::OpenDocumentFile(path))
            return nullptr;
        frmNotePad* doc = mdi->findOpenDocument(path);
        // Activation is called directly, as a test cannot count on the window system to deliver
        // it; what it applies to the text must not reach the saved file.
        doc->Form_Activate();
        return doc;
    }

    // The text of a document with the formats a reader understood, one line
    // per paragraph and one bracket per run.
    static QString formattingRuns(const QTextDocument& document) {
        QString out;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Only the horizontal part of the alignment is kept, as its Qt number. A centred
            // paragraph starts with 4, for example.
            out += QString::number(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // Unset styles leave their places empty, so a red run without styles reads
                // "[Courier New|20|#ff0000||Centred red]". The run's text is filled in last, so a
                // percent sign in it cannot be taken for a later marker.
                out +=
                    QStringLiteral("[%1|%2|%3|%4%5%6%7|%8]")
                        .arg(f.fontFamilies().toStringList().value(0))
                        .arg(f.fontPointSize())
                        .arg(f.foreground().style() == Qt::NoBrush ? QString("none")
                                                                   : f.foreground().color().name())
                        .arg(f.fontWeight() >= QFont::Bold ? "b" : "")
                        .arg(f.fontItalic() ? "i" : "")
                        .arg(f.fontUnderline() ? "u" : "")
                        .arg(f.fontStrikeOut() ? "s" : "")
                        .arg(it.fragment().text());
            }
            out += '\n';
        }
        return out;
    }

    static QString runsOfFile(const QString& path) {
        RichTextBox box;
        box.LoadFile(path);
        // The temporary copy lives until the end of the whole expression, so the reference to it
        // stays valid during the call.
        return formattingRuns(*box.formattedCopy());
    }

    // Builds the bytes by hand, mark first, so they do not depend on the codec under test. The
    // letter o, 006F, gives 6F 00 in little endian and 00 6F in big endian. The text ends at its
    // first zero unit.
    static QByteArray utf16(const char16_t* text, bool bigEndian) {
        QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
        for (; *text; ++text) {
            const char hi = char(*text >> 8), lo = char(*text & 0xFF);
            out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return out;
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

    void cleanup() { deleteMainWindow(); }

    // File dialogs start in the active document's folder, else in the folder
    // last chosen, else where the program was started; never in the program's
    // folder, which start-up makes current. (First: no dialog has run yet.)
    void dialogsStartWhereTheUserWorks() {
        ScriptedPrompt prompt;
        modFileIO::OpenFileCommand();
        QCOMPARE(prompt.last().initialDir, platform::AppPaths::startFolder());

        // The folders must exist before the file is written, since the helper that writes it makes
        // none.
        QDir(home.path()).mkpath("work/other");
        const QString inWork = file("work/a.txt", "a");
        prompt.queue(inWork);
        modFileIO::OpenFileCommand();
        modFileIO::OpenFileCommand(); // cancelled
        QCOMPARE(prompt.last().initialDir, home.filePath("work"));

        prompt.queue(home.filePath("work/other/b.txt"));
        mdi->findOpenDocument(inWork)->mnuSaveAs_Click();
        // Without an open document the active folder drops out, and the dialog below has to fall
        // back on the folder last chosen, that of the Save As.
        mdi->CloseAll();
        QVERIFY(mdi->openDocuments().isEmpty());
        modFileIO::OpenFileCommand();
        QCOMPARE(prompt.last().initialDir, home.filePath("work/other"));
    }

    void openThenSaveWritesTheSameBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("LF, a shell script") << QByteArray("#!/bin/sh\necho hi\n");
        QTest::newRow("CR") << QByteArray("one\rtwo\r");
        // Unlike a new document, an opened one gets no final break on saving: a break that was not
        // there would change the bytes.
        QTest::newRow("no final line break") << QByteArray("one\r\ntwo");
        QTest::newRow("a single line without a break") << QByteArray("one");
        QTest::newRow("empty lines at the end") << QByteArray("one\n\n\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x98\x80\n");
        // The literal is split after the mark because c, a and f are hex digits and would be taken
        // into the last escape.
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF"
                                                         "caf\xC3\xA9\r\n");
        QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x93quoted\x94\r\n");
        // The stray bytes make this invalid as UTF-8 as a whole, yet the valid sequences and the
        // stray ones both have to come back as they were.
        QTest::newRow("UTF-8 with one stray byte") << QByteArray("caf\xC3\xA9 na\xEFve \xFF\n");
        QTest::newRow("the five bytes Windows-1252 leaves undefined")
            << QByteArray("\x81\x8D\x8F\x90\x9D\r\n");
        // The character 6771 has two different non-zero bytes, so a swapped byte order would show
        // in it.
        QTest::newRow("UTF-16 LE") << utf16(u"one \u6771\r\ntwo\r\n", false);
        QTest::newRow("UTF-16 BE") << utf16(u"one \u6771\ntwo", true);
    }

    void openThenSaveWritesTheSameBytes() {
        QFETCH(QByteArray, bytes);
        const QString path = file("round.txt", bytes);
        frmNotePad* doc = open(path);
        QVERIFY(doc);
        doc->SaveFile();
        QCOMPARE(contents(path), bytes);
        // Line breaks inside the editor stay CR LF, whatever the file has.
        QVERIFY(!doc->Text1->Text().contains(QRegularExpression("\r(?!\n)|(?<!\r)\n")));
    }

    void editedLinesKeepTheFilesLineEnds() {
        const QString path = file("script.sh", "#!/bin/sh\necho one\n");
        frmNotePad* doc = open(path);
        // Moves the caret behind the last break, so the text below becomes a new line. It is
        // inserted with CR LF and has to be written with the LF of the file.
        doc->Text1->setSelStart(doc->Text1->TextLen());
        doc->Text1->setSelText("echo two\r\n");
        doc->SaveFile();
        QCOMPARE(contents(path), QByteArray("#!/bin/sh\necho one\necho two\n"));
    }

    void textWindows1252CannotHoldAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("Cancel writes nothing") << int(MsgAnswer::Cancel) << QByteArray("caf\xE9\n");
        QTest::newRow("OK writes UTF-8")
            << int(MsgAnswer::Ok) << QByteArray("caf\xC3\xA9 \xE6\x9D\xB1\n");
    }

    void textWindows1252CannotHoldAsksFirst() {
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        ScriptedPrompt prompt;
        const QString path = file("latin.txt", "caf\xE9\n");
        frmNotePad* doc = open(path);
        // Position 4 is just behind "café" and before the line break. The character inserted there
        // does not exist in Windows-1252, the encoding the file came in.
        doc->Text1->setSelStart(4);
        doc->Text1->setSelText(QString::fromUtf8(" 東"));
        prompt.queue(MsgAnswer(answer));
        doc->SaveFile();
        QCOMPARE(prompt.records.size(), 1);
        QVERIFY(prompt.last().text.contains(path));
        QCOMPARE(prompt.last().buttons, platform::MsgButtons::OkCancel);
        QCOMPARE(contents(path), written);
        // Cancel leaves the document changed, so the edit can still be saved later; OK has written
        // it.
        QCOMPARE(doc->isChanged(), answer == int(MsgAnswer::Cancel));
        if (answer == int(MsgAnswer::Ok)) {
            doc->SaveFile(); // now a UTF-8 document: no second question
            QCOMPARE(prompt.records.size(), 1);
        }
    }

    void richTextIsSavedAsRichText() {
        const QString fixture = QStringLiteral(VANTU_TEST_DATA "/rtf/formatted.rtf");
        const QString path = file("letter.rtf", contents(fixture));
        // Taken from the fixture itself, before any window has opened or saved its copy. The check
        // on the next line guards against comparing two lists that are equally empty of formats.
        const QString before = runsOfFile(fixture);
        QVERIFY(before.contains("[Courier New|20|#ff0000||Centred red]"));
        frmNotePad* doc = open(path); // activation applies the document font
        doc->SaveFile();
        QVERIFY(contents(path).startsWith("{\\rtf1"));
        QCOMPARE(runsOfFile(path), before);
    }

    // The name chosen in Save As decides the form: ".txt" gives plain text with LF line ends
    // although the document came from rich text. The source file must keep its rich text.
    void richTextSavedAsTextFileIsPlain() {
        ScriptedPrompt prompt;
        const QString path = file("letter.rtf", contents(VANTU_TEST_DATA "/rtf/formatted.rtf"));
        frmNotePad* doc = open(path);
        const QString plain = home.filePath("letter.txt");
        prompt.queue(plain);
        doc->mnuSaveAs_Click();
        QVERIFY(contents(plain).startsWith("Plain bold italic under gone\nCentred red\n"));
        doc->SaveFile(); // stays plain text under its new name
        QVERIFY(!contents(plain).startsWith("{\\rtf"));
        QVERIFY(contents(path).startsWith("{\\rtf1"));
    }

    void statusPanelsShowTheSavedFile() {
        mdi->SBarMain->show();
        const QString path = file("grow.txt", "1\n");
        frmNotePad* doc = open(path);
        mdi->showDocument(doc);
        // The file has 2 bytes, "1" and LF, and 6800000 are added, which makes the 6800002
        // expected below. The number is long so that it also tests the width of the panel.
        doc->Text1->setSelText(QString(6800000, 'x'));
        doc->SaveFile();
        QLabel* size = mdi->statusPanels->panel(5);
        QCOMPARE(size->text(), QString("File Size: 6800002 Bytes"));
        // The panel is wide enough for its number.
        QVERIFY(size->minimumWidth() >= size->fontMetrics().horizontalAdvance(size->text()));
    }

    // A screen reader reads what each status panel shows; the description says
    // what the value is.
    void statusPanelsReadTheirText() {
        mdi->SBarMain->show();
        const QString path = file("two.txt", "a\r\nbcd\r\n");
        frmNotePad* doc = open(path);
        doc->Text1->setSelStart(7);
        // Called directly, so the panels are up to date for the new caret position without waiting
        // for a signal.
        mdi->DocumentSelChange(doc->Text1);
        const QList<QPair<int, QString>> purposes{{2, "Caret position"},
                                                  {4, "Last modification"},
                                                  {5, "File size"},
                                                  {6, "Overwrite mode"}};
        for (const auto& [n, purpose] : purposes) {
            QLabel* panel = mdi->statusPanels->panel(n);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
            // The name follows the visible text, which changes with the value, while the
            // description stays a fixed purpose.
            QCOMPARE(face->text(QAccessible::Name), panel->text());
            QCOMPARE(face->text(QAccessible::Description), purpose);
        }
        QVERIFY(mdi->statusPanels->panel(2)->text().startsWith("Pos: "));
    }

    void ampersandInAFileNameIsShownAsItIs() {
        const QString path = file("R&D notes.txt", "x");
        open(path);
        const int index = mdi->tabIndex(mdi->findOpenDocument(path)->tabKey());
        // Qt takes a single ampersand in a tab's text as the mark of a shortcut key and hides it;
        // doubled, it is shown as one.
        QCOMPARE(mdi->tabDocuments->tabText(index), QString("R&&D notes.txt"));
    }

    void ctrlWSwitchesWordwrap() {
        mdi->show();
        mdi->activateWindow();
        // Without an active window the application has no focus widget, and the key press below
        // would have no target.
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        frmNotePad* doc = document(1);
        doc->Text1->setFocus();
        QVERIFY(!doc->WordWrapOn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(doc->WordWrapOn);
        QVERIFY(doc->mnuWordWrap->isChecked());
    }
};

// The cases run in the order of their declaration, which the dialog case relies on to be the first
// to open one.
QTEST_MAIN(tst_DocumentSave)
#include "tst_DocumentSave.moc"
