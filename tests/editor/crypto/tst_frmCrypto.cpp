/*
 * Drives the crypto window through its boxes, buttons and keys and checks what becomes of the
 * document, the scratch file, the recovery copies and the undo history. Each test starts with a
 * newly loaded main window, puts text into the active document, opens the crypto window on it and,
 * where needed, starts the work, which runs on a worker thread. finishWork must come before a
 * result is looked at, since the window learns of it through the event loop. Messages are
 * collected by a ScriptedPrompt, which has to exist before the step that shows them.
 */
#include "DocumentRecovery.h"
#include "EncryptedDocument.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "RecoveryStore.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "UserInput.h"
#include "frmCrypto.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/resource.h>

using platform::MsgIcon;
using platform::ScriptedPrompt;

// moc needs QObject as the first base. The fixture is inherited privately and supplies mdi and the
// helpers that load and delete the main window.
class tst_frmCrypto : public QObject, MainWindowFixture {
    Q_OBJECT

    const QString plain = QStringLiteral("Zoë — 東京 ✓\r\nsecond line");

    // Looked up anew at each call, so it follows the active document: after NewDocument it returns
    // another one. A test that still needs the earlier document keeps its pointer.
    frmNotePad* doc() const { return mdi->activeDocument(); }

    // Bytes of address space this process has mapped.
    static rlim_t addressSpaceInUse() {
        // The line looks like "VmSize:   123456 kB". mid(7) drops the label, the first word after
        // trimming is the number, and times 1024 it gives 126418944 bytes. If the file cannot be
        // read or has no such line, the result is 0.
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
        return 0;
    }

    static bool scratchExists() { return QFile::exists(frmCrypto::scratchPath()); }

    // The operation on the worker thread ends and reports to its window.
    static void finishWork() {
        // Waiting alone is not enough: the worker's report is handled as an event in this thread,
        // so processEvents has to follow. Without it the window would still count as busy and the
        // document would not have changed yet.
        frmCrypto::waitForWork();
        QCoreApplication::processEvents();
    }

    // Ctrl+Z as a user gives it: click into the document, press the keys.
    void pressUndo() {
        // The key goes to the widget that has the focus after the click, not straight to an undo
        // method, so the handling of the shortcut is tested too. A failed QVERIFY leaves only this
        // helper: the failure is recorded, but the calling test runs on.
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        clickAt(doc()->Text1, doc()->Text1->rect().center());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    }

    // Every file of the recovery folder, read whole.
    QByteArray recoveryFolderContents() const {
        // Pending writes have to finish first, otherwise a search in the result could miss a file
        // that is still on its way to the disk.
        DocumentRecovery::waitForWrites();
        QByteArray all;
        const QDir folder(mdi->recoveryStore()->folder());
        for (const QString& name : folder.entryList(QDir::Files))
            all += contents(folder.filePath(name));
        return all;
    }

    // The text has to be set first, because the window picks its mode from it on opening. Returns
    // null for an empty text, as no window opens then.
    frmCrypto* openWith(const QString& text) {
        doc()->Text1->setText(text);
        return frmCrypto::showCrypto(mdi);
    }

    // Sets the boxes directly, without typing, so it also works in decrypt mode, where the second
    // box is disabled.
    static void enterPasswords(frmCrypto* window, const QString& one, const QString& two) {
        window->txtPassword1->setText(one);
        window->txtPassword2->setText(two);
    }

    // Runs a complete encryption and closes the window again. Callers use the side effect as well
    // as the result: the active document is left holding the encrypted text, with the plain text
    // one undo step back.
    QString encryptedWith(const QString& password) {
        frmCrypto* window = openWith(plain);
        enterPasswords(window, password, password);
        window->cmdEncrypt_Click();
        finishWork();
        window->close();
        return doc()->Text1->Text();
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    // Qt Test calls this before each data row, not just once per test function, so no row sees the
    // settings or windows of the row before.
    void init() {
        resetSettings();
        loadMainWindow();
    }
    // Runs after a failed test too, when the crypto window may still be open. That window is
    // closed before the main window, its parent, is deleted.
    void cleanup() {
        if (frmCrypto* window = frmCrypto::loaded())
            window->close();
        deleteMainWindow();
    }

    void toolsMenuOpensTheWindow() {
        doc()->Text1->setText(QStringLiteral("text"));
        QAction* item = doc()->findChild<QAction*>(QStringLiteral("mnuCrypto"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("&Crypto"));
        // Triggering the action takes the same path as choosing the menu item.
        item->trigger();
        QVERIFY(frmCrypto::loaded());
        QVERIFY(frmCrypto::loaded()->isVisible());
        QCOMPARE(frmCrypto::loaded()->parentWidget(), mdi);
    }

    void opensInTheModeOfTheFirstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decrypt");
        QTest::newRow("plain text") << plain << false;
        // The marker alone is enough: the mode depends on how the text begins, not on whether it
        // can be decrypted.
        QTest::newRow("marker alone") << QStringLiteral("[Secret]") << true;
        QTest::newRow("marker and anything") << QStringLiteral("[Secret] hello\r\nmore") << true;
        // One space before the marker already makes it an ordinary text to encrypt.
        QTest::newRow("marker later in the line") << QStringLiteral(" [Secret]") << false;
    }
    void opensInTheModeOfTheFirstLine() {
        QFETCH(QString, text);
        QFETCH(bool, decrypt);
        frmCrypto* window = openWith(text);
        QVERIFY(window);
        QCOMPARE(window->decryptMode(), decrypt);
        QCOMPARE(window->lblStatus->text(),
                 decrypt ? QStringLiteral("About to decrypt file. Enter password")
                         : QStringLiteral("About to encrypt file. Enter password."));
        QCOMPARE(window->cmdDecrypt->isEnabled(), decrypt);
        QCOMPARE(window->cmdEncrypt->isEnabled(), !decrypt);
        // The second box only guards against typing errors in a new password, so it and its label
        // are off when decrypting.
        QCOMPARE(window->txtPassword2->isEnabled(), !decrypt);
        QCOMPARE(window->lblPassword2->isEnabled(), !decrypt);
        QCOMPARE(window->lblFileName->text(), QStringLiteral("Untitled: 1"));
        QCOMPARE(window->lblFileName->toolTip(), doc()->caption());
        QCOMPARE(window->txtPassword1->echoMode(), QLineEdit::Password);
        QCOMPARE(window->txtLog->toPlainText(), QStringLiteral("Text1"));
        QVERIFY(!window->txtLog->isEnabled());
        // The plain text went through the scratch file and is gone from it.
        QVERIFY(!scratchExists());
    }

    void emptyDocumentDoesNotOpen() {
        ScriptedPrompt prompt;
        QVERIFY(!openWith(QString()));
        QCOMPARE(prompt.messages(),
                 QStringList{QStringLiteral("The file is empty! Nothing to encrypt or decrypt.")});
        QCOMPARE(prompt.last().icon, MsgIcon::Information);
        QVERIFY(!frmCrypto::loaded());
        QVERIFY(!scratchExists());
    }

    void documentEmptiedBeforeEncryptIsLeftAlone() {
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        // Empties the document behind the open window. The check made on opening no longer holds,
        // so the button has to check again. The message comes during the click itself, hence no
        // finishWork.
        doc()->Text1->setText(QString());
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        window->cmdEncrypt_Click();
        QCOMPARE(prompt.messages(),
                 QStringList{QStringLiteral("The file is empty! Nothing to encrypt or decrypt.")});
        QCOMPARE(doc()->Text1->Text(), QString());
        QVERIFY(!scratchExists());
    }

    // The slow password hash needs 64 MiB; without them nothing changes.
    void notEnoughMemoryLeavesTheDocument() {
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
        rlimit tight = saved;
        // 16 MiB above the present use lets small allocations pass but is too little for the 64
        // MiB of the hash. Only the soft limit is lowered, so the process may raise it again
        // afterwards.
        tight.rlim_cur = addressSpaceInUse() + 16 * 1024 * 1024;
        QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
        window->cmdEncrypt_Click();
        finishWork();
        // The limit has to last until finishWork returns, as the stretch runs on the worker. It is
        // lifted before the results are checked, because a failing QCOMPARE leaves the function
        // and the later tests would then run short of memory.
        setrlimit(RLIMIT_AS, &saved);
        QCOMPARE(prompt.messages(),
                 QStringList{QStringLiteral(
                     "Not enough memory to prepare the password. The document is unchanged.")});
        QCOMPARE(doc()->Text1->Text(), plain);
        QVERIFY(!scratchExists());
    }

    void passwordBoxesChecked_data() {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("message");
        // Two empty boxes do match, so here the message about the length has to come, not silence.
        QTest::newRow("empty") << QString() << QString()
                               << QStringLiteral("Password must be at least one character long!");
        QTest::newRow("differ") << QStringLiteral("abc") << QStringLiteral("abd")
                                << QStringLiteral("The two passwords do not match!");
        QTest::newRow("differ in case") << QStringLiteral("abc") << QStringLiteral("ABC")
                                        << QStringLiteral("The two passwords do not match!");
    }
    void passwordBoxesChecked() {
        QFETCH(QString, one);
        QFETCH(QString, two);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        enterPasswords(window, one, two);
        // The boxes are checked within the click, before any work starts, so there is nothing to
        // wait for. The window stays usable for a correction.
        window->cmdEncrypt_Click();
        QCOMPARE(prompt.messages(), QStringList{message});
        QCOMPARE(prompt.last().title, QStringLiteral("Crypto"));
        QCOMPARE(prompt.last().icon, MsgIcon::Warning);
        QCOMPARE(doc()->Text1->Text(), plain);
        QVERIFY(window->cmdEncrypt->isEnabled());
    }

    void encryptThenDecrypt() {
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        enterPasswords(window, QStringLiteral("pass word"), QStringLiteral("pass word"));
        window->cmdEncrypt_Click();
        // The click returns while the work is still open, so the document may be read only after
        // finishWork.
        QVERIFY(window->busy());
        finishWork();
        const QString encrypted = doc()->Text1->Text();
        const QStringList lines = encrypted.split(QStringLiteral("\r\n"));
        QVERIFY(lines[0].startsWith(QStringLiteral("[Secret]")));
        QCOMPARE(lines[0].size(), 24);
        // A plain ASCII word from the sample; it would turn up here if that part of the text had
        // stayed readable.
        QVERIFY(!encrypted.contains(QStringLiteral("second")));
        QVERIFY(doc()->isChanged());
        QCOMPARE(window->lblStatus->text(), QStringLiteral("File encrypted"));
        QVERIFY(window->txtLog->toPlainText().endsWith(
            QStringLiteral("Applying Stretch...OK\nFile encrypted")));
        QVERIFY(window->pgbProgress->isHidden());
        // After a success both buttons are off, so this window cannot encrypt its own result
        // again. The second half opens the window anew, which reads the mode from the text as it
        // is now.
        QVERIFY(!window->cmdEncrypt->isEnabled() && !window->cmdDecrypt->isEnabled());
        QVERIFY(!scratchExists());
        window->close();

        window = frmCrypto::showCrypto(mdi);
        QVERIFY(window->decryptMode());
        window->txtPassword1->setText(QStringLiteral("pass word"));
        window->cmdDecrypt_Click();
        finishWork();
        QCOMPARE(doc()->Text1->Text(), plain);
        QCOMPARE(window->lblStatus->text(), QStringLiteral("File decrypted"));
        QVERIFY(!scratchExists());
        QVERIFY(prompt.messages().isEmpty());
        // The document saves as before, in its own encoding and line ends.
        QCOMPARE(doc()->Text1->fileFormat(), TextFileFormat::newDocument());
        window->close();
        // Decrypting is an undo step of its own: one Ctrl+Z leads back to the encrypted text, not
        // to the plain text from before the encryption.
        pressUndo();
        QCOMPARE(doc()->Text1->Text(), encrypted);
    }

    void failedDecryptionsLeaveTheDocument_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString wrong = QStringLiteral("Sorry, this is not the correct password!");
        const QString damaged = QStringLiteral(
            "The encrypted text is damaged and cannot be decrypted. The document is unchanged.");
        QTest::newRow("wrong") << "Secret" << QString() << wrong << "Secret";
        // The message about a minimum length belongs to encrypting; when decrypting, an empty
        // password is simply a wrong one. The title differs by cause as well: "Secret" for a wrong
        // password, "Crypto" for damage.
        QTest::newRow("empty") << QString() << QString() << wrong << "Secret";
        // The password is right in this row, so only the added text can bring up the message.
        QTest::newRow("damaged") << "secret"
                                 << "Dear diary" << damaged << "Crypto";
    }
    void failedDecryptionsLeaveTheDocument() {
        QFETCH(QString, password);
        QFETCH(QString, typedAfter);
        QFETCH(QString, message);
        QFETCH(QString, title);
        const QString encrypted = encryptedWith(QStringLiteral("secret")) + typedAfter;
        doc()->Text1->setText(encrypted);
        // Created after encryptedWith has run, so the list holds the messages of the decryption
        // alone.
        ScriptedPrompt prompt;
        frmCrypto* window = frmCrypto::showCrypto(mdi);
        window->txtPassword1->setText(password);
        window->cmdDecrypt_Click();
        finishWork();
        QCOMPARE(prompt.messages(), QStringList{message});
        QCOMPARE(prompt.last().title, title);
        QCOMPARE(prompt.last().icon, MsgIcon::Warning);
        QCOMPARE(doc()->Text1->Text(), encrypted);
        QVERIFY(!scratchExists());
        // Ready for another try.
        QCOMPARE(window->lblStatus->text(),
                 QStringLiteral("About to decrypt file. Enter password"));
        QVERIFY(window->cmdDecrypt->isEnabled());
        QVERIFY(window->txtPassword1->isEnabled());
        QVERIFY(window->pgbProgress->isHidden());
    }

    // After a wrong password the right one works without reopening the window.
    void rightPasswordAfterAWrongOne() {
        encryptedWith(QStringLiteral("secret"));
        const QString encrypted = doc()->Text1->Text();
        ScriptedPrompt prompt;
        frmCrypto* window = frmCrypto::showCrypto(mdi);
        window->txtPassword1->setText(QStringLiteral("Secret"));
        // A real mouse click instead of a call of the handler: a disabled button ignores it, so
        // the second click below works only if the failed try has enabled the button again.
        QTest::mouseClick(window->cmdDecrypt, Qt::LeftButton);
        finishWork();
        QCOMPARE(prompt.messages(),
                 QStringList{QStringLiteral("Sorry, this is not the correct password!")});
        window->txtPassword1->setText(QStringLiteral("secret"));
        QTest::mouseClick(window->cmdDecrypt, Qt::LeftButton);
        finishWork();
        QCOMPARE(doc()->Text1->Text(), plain);
        QCOMPARE(window->lblStatus->text(), QStringLiteral("File decrypted"));
        window->close();
        pressUndo();
        QCOMPARE(doc()->Text1->Text(), encrypted);
    }

    // Close or Esc while the work runs: the window goes at once and the
    // document stays as it was.
    void closingCancelsTheOperation_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("decrypt");
        QTest::newRow("Close during encryption") << false << false;
        QTest::newRow("Esc during encryption") << true << false;
        QTest::newRow("Esc during decryption") << true << true;
    }
    void closingCancelsTheOperation() {
        QFETCH(bool, escape);
        QFETCH(bool, decrypt);
        const QString text = decrypt ? encryptedWith(QStringLiteral("pw")) : plain;
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(text);
        frmNotePad* document = doc();
        // Counted after openWith, whose setText may add a step itself; from here on the number
        // must not change.
        const int undoSteps = document->history.UndoStack.size();
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        QTest::mouseClick(decrypt ? window->cmdDecrypt : window->cmdEncrypt, Qt::LeftButton);
        QVERIFY(window->busy());
        QVERIFY(window->cmdClose->isEnabled());
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        // The window is gone before the worker has been waited for, so closing does not block on
        // the stretch, and `window` must not be used any more. finishWork then gives a late result
        // the chance to arrive; it must reach neither the text nor the undo history.
        QVERIFY(!frmCrypto::loaded());
        finishWork();
        QCOMPARE(document->Text1->Text(), text);
        QCOMPARE(document->history.UndoStack.size(), undoSteps);
        QVERIFY(prompt.messages().isEmpty());
        QVERIFY(!scratchExists());
    }

    // A decrypted document's text reaches the disk only when the user saves it.
    void decryptedTextKeepsNoRecoveryFile() {
        const QString encrypted = encryptedWith(QStringLiteral("pw"));
        // Puts a copy of the encrypted text on the disk first. Finding it proves that recovery
        // files are written at all, without which their absence further down would show nothing.
        doc()->recovery->writeNow();
        QVERIFY(recoveryFolderContents().contains("[Secret]"));
        frmCrypto* window = frmCrypto::showCrypto(mdi);
        window->txtPassword1->setText(QStringLiteral("pw"));
        window->cmdDecrypt_Click();
        finishWork();
        QCOMPARE(doc()->Text1->Text(), plain);
        const QString notice = mdi->statusPanels->panel(1)->text();
        QVERIFY2(notice.contains(QStringLiteral("No recovery copy")), qPrintable(notice));
        // writeNow is tried on the decrypted document as it is, after an edit, and on whichever
        // document is active after dupeWindow. None of the three may store the text.
        doc()->recovery->writeNow();
        doc()->insertText(QStringLiteral("more"));
        doc()->recovery->writeNow();
        mdi->dupeWindow();
        doc()->recovery->writeNow();
        const QByteArray stored = recoveryFolderContents();
        // Searches for the ASCII part of the sample, so the result does not depend on how a file
        // encodes the other characters.
        QVERIFY(!stored.contains("second line"));
        QVERIFY(!stored.contains("[Secret]")); // the copy made before is gone too
        window->close();
    }

    // The scratch file holds the plain text: it goes with the window.
    void scratchFileGoesWhenTheWindowCloses_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Close") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("main window closed") << 2;
    }
    void scratchFileGoesWhenTheWindowCloses() {
        QFETCH(int, how);
        frmCrypto* window = openWith(plain);
        // Left by a step that failed half-way.
        QFile leftOver(frmCrypto::scratchPath());
        // Opening the window has already removed its own scratch file, so one is created by hand.
        // It stays empty, as only its existence is tested.
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();
        if (how == 0)
            window->cmdClose->click();
        else if (how == 1)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            deleteMainWindow();
        QVERIFY(!scratchExists());
        // The main window took the crypto window with it; a new one is loaded so that cleanup
        // again has one to delete.
        if (how == 2)
            loadMainWindow();
        QVERIFY(!frmCrypto::loaded());
    }

    void scratchFileLivesInThePrivateFolder() {
        openWith(plain);
        const QFileInfo folder(QFileInfo(frmCrypto::scratchPath()).path());
        QCOMPARE(QFileInfo(frmCrypto::scratchPath()).fileName(), QStringLiteral("zedwork.tmp"));
        // Masks the bits of group and others and ignores those of the owner: mode 0700 leaves no
        // flag and passes, while 0750 would leave ReadGroup and ExeGroup.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther |
                                         QFile::ExeGroup | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void unwritableScratchLeavesTheDocument() {
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        // A folder in the scratch file's place: nothing can be written there.
        QFile::remove(frmCrypto::scratchPath());
        // mkdir fails where a file of that name exists, which is why one is removed first.
        QVERIFY(QDir().mkdir(frmCrypto::scratchPath()));
        window->cmdEncrypt_Click();
        // Taken away before the checks, because a failing one leaves the function and the folder
        // would then block the scratch file for later tests.
        QDir().rmdir(frmCrypto::scratchPath());
        // The message is there right after the click, without finishWork: the scratch file is
        // tried before the work goes to the worker.
        QCOMPARE(prompt.messages().size(), 1);
        QVERIFY(prompt.messages()[0].startsWith(
            QStringLiteral("The scratch file cannot be written: ")));
        QCOMPARE(doc()->Text1->Text(), plain);
    }

    // The window acts on the document it names, also when another one is
    // active, and goes when that document closes.
    void actsOnTheDocumentItNames() {
        frmNotePad* first = doc();
        frmCrypto* window = openWith(QStringLiteral("first"));
        // The new document becomes the active one, so from here doc() is the second document,
        // while the window still belongs to `first`.
        mdi->NewDocument();
        QVERIFY(doc() != first);
        doc()->Text1->setText(QStringLiteral("second"));
        QCOMPARE(window->lblFileName->text(), QStringLiteral("Untitled: 1"));
        QCOMPARE(window->target(), first);
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        window->cmdEncrypt_Click();
        finishWork();
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("second"));
        QVERIFY(first->Text1->Text().startsWith(QStringLiteral("[Secret]")));

        // The window for `first` has not been closed by the test; calling showCrypto again has to
        // lead to the document that is active now.
        window = frmCrypto::showCrypto(mdi);
        QCOMPARE(window->target(), doc());
        // Marks the document as unchanged, so that closing it has no unsaved text to ask about.
        doc()->Text1->setTag(QStringLiteral("docUnChanged"));
        QVERIFY(doc()->closeDocument());
        QVERIFY(!frmCrypto::loaded());
    }

    // Text typed while the work runs is not overwritten by its result.
    void documentChangedMeanwhileIsLeftAlone() {
        ScriptedPrompt prompt;
        frmCrypto* window = openWith(plain);
        enterPasswords(window, QStringLiteral("pw"), QStringLiteral("pw"));
        window->cmdEncrypt_Click();
        // Typed after the click but before finishWork. However fast the worker is, its result is
        // taken up only in the event loop, so it always meets a document that differs from the
        // text it was made from.
        doc()->insertText(QStringLiteral("typed"));
        const QString typed = doc()->Text1->Text();
        finishWork();
        QCOMPARE(doc()->Text1->Text(), typed);
        // The user is told once that the result was dropped, and the button is ready for another
        // try.
        QCOMPARE(prompt.messages().size(), 1);
        QVERIFY(window->cmdEncrypt->isEnabled());
    }

    void undoBringsBackThePlainText() {
        // Encrypting replaces the text in a single undo step, so one Ctrl+Z has to be enough.
        encryptedWith(QStringLiteral("pw"));
        pressUndo();
        QCOMPARE(doc()->Text1->Text(), plain);
    }
};

// The windows need a full QApplication, which this main creates, so the tests run only where Qt
// finds a platform to show them on.
QTEST_MAIN(tst_frmCrypto)
#include "tst_frmCrypto.moc"
