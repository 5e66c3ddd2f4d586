/*
 * Checks that unsaved text is kept in recovery files, that these files go once they are no longer
 * needed, and that they are offered again after a crash. Each test starts with an empty recovery
 * folder and a new main window. Most tests type into a document, force the write and compare the
 * .data and .header files on disk; the crash tests then load a second main window with the answers
 * to its questions queued beforehand. The last two tests use RecoveryStore directly, in folders of
 * their own.
 */
#include "DocumentRecovery.h"
#include "MainWindowFixture.h"
#include "RecoveryStore.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using platform::MsgAnswer;
using platform::ScriptedPrompt;

// Unsaved documents survive a program that ends without saving them.
class tst_Recovery : public QObject, MainWindowFixture {
    Q_OBJECT

    static int mode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    QString folder() const { return home.filePath("state/quillo/recovery"); }

    // Each document has one .data file, so the default pattern counts documents. A folder that
    // does not exist gives an empty list, the same as an empty folder.
    QStringList recoveryFiles(const char* suffix = "*.data") const {
        return QDir(folder()).entryList({QString::fromLatin1(suffix)}, QDir::Files);
    }

    // Activates the document by calling Form_Activate() itself, so the tests do not depend on the
    // window system giving it the focus. Returns null if the file could not be opened.
    frmNotePad* open(const QString& path) {
        if (!modFileIO::OpenDocumentFile(path))
            return nullptr;
        frmNotePad* doc = mdi->findOpenDocument(path);
        doc->Form_Activate();
        return doc;
    }

    // Types at the end of the document and has its recovery file written.
    static void typeAndKeep(frmNotePad* doc, const QString& text) {
        doc->Text1->setSelStart(doc->Text1->TextLen());
        doc->Text1->setSelText(text);
        // writeNow() skips the pause after typing, and waitForWrites() lets the writing finish, so
        // the caller can look at the disk straight away.
        doc->recovery->writeNow();
        DocumentRecovery::waitForWrites();
    }

    // The program ends without its closing steps: its recovery files stay,
    // its lock goes with it.
    void crash() {
        const QString saved = home.filePath("crashed");
        // QFile::copy() does not overwrite, and files left from an earlier call would be put back
        // as well, so the folder has to start out empty.
        QDir(saved).removeRecursively();
        QDir().mkpath(saved);
        // Only data and header files are set aside, not the lock. They are copied back after the
        // window is gone, so they look like the files of a program that no longer runs.
        for (const QString& name : QDir(folder()).entryList({"*.data", "*.header"}, QDir::Files))
            QFile::copy(folder() + '/' + name, saved + '/' + name);
        deleteMainWindow();
        for (const QString& name : QDir(saved).entryList(QDir::Files))
            QFile::copy(saved + '/' + name, folder() + '/' + name);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    void init() {
        resetSettings();
        // Must come before the window is loaded, because loading looks for recovery files and
        // would ask about those of the previous test.
        QDir(folder()).removeRecursively();
        loadMainWindow();
    }

    void cleanup() { deleteMainWindow(); }

    // Written a few seconds after typing pauses, as Save would write the text,
    // private to the user.
    void writtenAfterAPauseAsSaveWould() {
        const QString path = file("lf.txt", "one\ntwo\n");
        frmNotePad* doc = open(path);
        doc->Text1->setSelStart(doc->Text1->TextLen());
        // The file uses LF, but the typed line ends in CRLF. The recovery file must contain LF
        // only, since saving keeps to the file's own line ends.
        doc->Text1->setSelText("three\r\n");
        QVERIFY(recoveryFiles().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, DocumentRecovery::PauseMs + 3000);
        // A file can appear in the listing before the writing is complete, so wait before reading
        // the data and its header.
        DocumentRecovery::waitForWrites();
        const QString data = folder() + '/' + recoveryFiles().first();
        QCOMPARE(contents(data), QByteArray("one\ntwo\nthree\n"));
        QCOMPARE(mode(data), 0600);
        QCOMPARE(mode(folder()), 0700);
        const QByteArray header = contents(folder() + '/' + recoveryFiles("*.header").first());
        QVERIFY(header.contains("path=" + path.toUtf8() + '\n'));
        QVERIFY(header.contains("kind=plain\n"));
    }

    // The recovery file goes when the text is safe or deliberately dropped.
    void removedWhenTheTextIsSafe_data() {
        QTest::addColumn<QString>("end");
        for (const char* end : {"save", "revert", "close with No", "exit"})
            QTest::newRow(end) << QString(end);
    }

    void removedWhenTheTextIsSafe() {
        QFETCH(QString, end);
        ScriptedPrompt prompt;
        const QString path = file("a.txt", "a\r\n");
        frmNotePad* doc = open(path);
        typeAndKeep(doc, "more");
        QCOMPARE(recoveryFiles().size(), 1);
        if (end == "save") {
            doc->SaveFile();
        } else if (end == "revert") {
            prompt.queue(MsgAnswer::Yes);
            doc->mnuRevertToSaved_Click();
        } else if (end == "close with No") {
            prompt.queue(MsgAnswer::No);
            QVERIFY(doc->closeDocument());
        } else {
            prompt.queue(MsgAnswer::No);
            QVERIFY(mdi->close());
        }
        DocumentRecovery::waitForWrites();
        QCOMPARE(recoveryFiles(), QStringList());
        // Lets pending events run, so that a write triggered late would show up in the second
        // check.
        QCoreApplication::processEvents();
        // Waits longer than the pause after typing, so a write started by the reload would have
        // happened by then.
        if (end == "revert") // the reload itself is no unsaved change
            QTest::qWait(DocumentRecovery::PauseMs + 500);
        DocumentRecovery::waitForWrites();
        QCOMPARE(recoveryFiles(), QStringList());
    }

    // After a crash the next start offers the documents; Yes opens them as
    // changed documents under their own paths, and Save writes what Save
    // would have written before the crash.
    void crashedDocumentsAreRestored() {
        const QString plain = file("crlf.txt", "first\r\nsecond\r\n");
        const QString rich = file("doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                             "Hello \\b bold\\b0\\par}");
        typeAndKeep(open(plain), "third");
        typeAndKeep(open(rich), " more");
        mdi->NewDocument();
        typeAndKeep(mdi->activeDocument(), "scratch");
        // The recovery files are named by an id that does not tell which document they belong to,
        // so the caption in the header serves as the key.
        QMap<QString, QByteArray> before; // caption -> recovered bytes
        for (const QString& name : recoveryFiles()) {
            const QByteArray header =
                contents(folder() + '/' + QFileInfo(name).baseName() + ".header");
            // Skips the 8 characters of "caption=" and takes the rest of that line.
            const QString caption =
                QString::fromUtf8(header.mid(header.indexOf("caption=") + 8).split('\n').first());
            before.insert(caption, contents(folder() + '/' + name));
        }
        QCOMPARE(before.size(), 3);
        // "third" was typed without a line end. The closing CRLF is what Save adds, as the
        // comparison after SaveFile() confirms.
        QCOMPARE(before.value(plain), QByteArray("first\r\nsecond\r\nthird\r\n"));
        crash();

        ScriptedPrompt prompt;
        // The answer has to be queued before the window is loaded, because the question is asked
        // during loading.
        prompt.queue(MsgAnswer::Yes);
        loadMainWindow();
        QCOMPARE(prompt.records.size(), 1);
        QVERIFY(prompt.last().text.startsWith("Recover unsaved documents?"));
        QVERIFY(prompt.last().text.contains(plain));
        QVERIFY(captions().contains(plain));
        QVERIFY(captions().contains(rich));
        frmNotePad* restoredPlain = mdi->findOpenDocument(plain);
        frmNotePad* restoredRich = mdi->findOpenDocument(rich);
        QVERIFY(restoredPlain->isChanged());
        QVERIFY(restoredRich->isChanged());
        QCOMPARE(contents(plain), QByteArray("first\r\nsecond\r\n")); // not written by itself
        restoredPlain->SaveFile();
        restoredRich->SaveFile();
        QCOMPARE(contents(plain), before.value(plain));
        QCOMPARE(contents(rich), before.value(rich));
        QVERIFY(restoredRich->Text1->Text().endsWith("bold more"));
        // Looks for the restored untitled document by its text, because its number may differ from
        // the one it had before the crash.
        bool untitled = false;
        for (frmNotePad* doc : mdi->openDocuments())
            untitled |= doc->isUntitled() && doc->Text1->Text().startsWith("scratch");
        QVERIFY(untitled);
    }

    void noDeletesTheOfferedFiles() {
        typeAndKeep(open(file("b.txt", "b\n")), "x");
        crash();
        ScriptedPrompt prompt;
        prompt.queue(MsgAnswer::No);
        loadMainWindow();
        QCOMPARE(prompt.records.size(), 1);
        // Only the usual empty document is left, so b.txt was not opened.
        QCOMPARE(captions(), QStringList{"Untitled: 1"});
        QCOMPARE(recoveryFiles(), QStringList());
    }

    // A damaged recovery file is named and left where it is.
    void damagedFileIsReportedAndKept() {
        typeAndKeep(open(file("c.txt", "c\n")), "x");
        crash();
        const QString data = folder() + '/' + recoveryFiles().first();
        QFile out(data);
        // Seven extra bytes are enough: the data no longer agrees with the size and the checksum
        // in its header. No answer is queued, since no question may follow.
        QVERIFY(out.open(QIODevice::Append));
        out.write("garbage");
        out.close();
        ScriptedPrompt prompt;
        loadMainWindow();
        QCOMPARE(prompt.records.size(), 1); // the report, and no question
        QVERIFY(prompt.last().text.contains(data));
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Warning);
        QCOMPARE(recoveryFiles().size(), 1);
        QVERIFY(contents(data).endsWith("garbage"));
    }

    // The files of a program that still runs are not offered; those of one
    // whose lock names a process that is gone are.
    void onlyFilesOfGoneProgramsAreOffered() {
        const QString shared = home.filePath("shared");
        RecoveryStore first(shared);
        QVERIFY(first.start());
        RecoveryStore::Entry entry;
        entry.id = first.idFor(1);
        entry.caption = "Untitled: 1";
        entry.bytes = "text";
        QVERIFY(first.write(entry));
        RecoveryStore second(shared);
        QVERIFY(second.start());
        // The first store still holds its lock, so its entry belongs to a running program and is
        // not offered.
        QVERIFY(second.orphans().isEmpty());

        // A lock left behind by a process that has ended.
        QProcess shell;
        // The shell prints its own process number and ends, which gives a number that was real but
        // whose process is gone.
        shell.start("sh", {"-c", "echo $$"});
        QVERIFY(shell.waitForFinished());
        const QByteArray deadPid = shell.readAllStandardOutput().trimmed();
        QFile lock(shared + "/deadbeef0000.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A process number means something only on the machine it came from, so the host name is
        // written with it.
        lock.write(deadPid + "\ntst_Recovery\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        // The part before the dash matches the name of the lock file, which ties this entry to the
        // process that has ended. The second store merely writes it.
        entry.id = "deadbeef0000-2";
        QVERIFY(second.write(entry));
        const QList<RecoveryStore::Found> found = second.orphans();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().entry.id, QString("deadbeef0000-2"));
        QCOMPARE(found.first().entry.bytes, QByteArray("text"));
        QVERIFY(found.first().problem.isEmpty());
    }

    // Data written a piece at a time, as a large document's is, reads back
    // whole with its checksum; a writer that gives up leaves no entry.
    void writtenAPieceAtATime() {
        RecoveryStore store(home.filePath("pieces"));
        QVERIFY(store.start());
        RecoveryStore::Entry entry;
        entry.id = store.idFor(3);
        entry.caption = "Untitled: 3";
        QByteArray expected;
        // Builds a writer that puts out three pieces of 70000 bytes, or stops after the second if
        // it is to give up. It adds each accepted piece to expected by reference, so expected must
        // outlive it.
        const auto pieces = [&expected](bool givesUp) {
            return [&expected, givesUp](QIODevice& out) {
                for (int i = 0; i < 3; ++i) {
                    const QByteArray piece(70000, char('a' + i));
                    if (out.write(piece) != piece.size() || (givesUp && i == 1))
                        return false;
                    expected += piece;
                }
                return true;
            };
        };
        QVERIFY(store.write(entry, pieces(false)));
        const QString stem = home.filePath("pieces/" + entry.id);
        QCOMPARE(contents(stem + ".data"), expected);
        const QByteArray header = contents(stem + ".header");
        // Three pieces of 70000 bytes make 210000. The checksum covers them as one run of bytes,
        // not piece by piece.
        QVERIFY(header.contains("size=210000\n"));
        QVERIFY(header.contains(
            "sha256=" + QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex()));
        entry.id = store.idFor(4);
        // By the time this writer returns false, 140000 bytes have been handed over. Neither a
        // partial data file nor a header may remain, or a later start could take them for a
        // document.
        QVERIFY(!store.write(entry, pieces(true)));
        QVERIFY(!QFile::exists(home.filePath("pieces/" + entry.id + ".data")));
        QVERIFY(!QFile::exists(home.filePath("pieces/" + entry.id + ".header")));
    }
};

QTEST_MAIN(tst_Recovery)
#include "tst_Recovery.moc"
