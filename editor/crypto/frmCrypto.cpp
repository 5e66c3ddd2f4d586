/*
 * A non-modal dialog that encrypts or decrypts the active document in place. `Form_Load` chooses
 * the direction from the document's first line; a click then hands text and password to
 * `runInBackground`, which does the work on a single worker thread and sends reports and result
 * back as queued calls to the user-interface thread. There `encrypted` or `decrypted` makes sure
 * the document has not changed, writes the result to the scratch file and loads it into the text
 * box. `finish` ends a successful run, `fail` returns the window to its first state. Window and
 * worker share only a cancel flag, a new one for each run.
 */
#include "frmCrypto.h"

#include "BannerPicture.h"
#include "DocumentRecovery.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "EncryptedDocument.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "modFileIO.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QThreadPool>
#include <QVBoxLayout>

using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The one open window, null when there is none. Set by `showCrypto` after a successful load and
// cleared in `closeEvent`; the QPointer also turns null by itself if the window is deleted without
// being closed.
QPointer<frmCrypto> cryptoWindow;

QLabel* label(const char* name, const QString& caption) {
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* passwordBox(const char* name, const QString& accessibleName) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    box->setAccessibleName(accessibleName);
    box->setMinimumWidth(200);
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter in a password box would press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

// One worker thread: an operation of a window closed meanwhile finishes
// before the next one starts.
QThreadPool& cryptoThread() {
    // Held by pointer and never deleted, so no static destructor waits for the thread at exit;
    // `waitForWork` is the way to wait for it.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        // A negative timeout keeps the idle thread alive for the next operation.
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Runs `call` on the window in the user-interface thread, when the window is
// still there and its operation not cancelled.
void postToWindow(const QPointer<frmCrypto>& window,
                  const std::shared_ptr<std::atomic_bool>& cancelled,
                  std::function<void(frmCrypto*)> call) {
    QCoreApplication* app = QCoreApplication::instance();
    // Tested here to save a useless call, and again in the queued call, because the window can be
    // closed between posting and running.
    if (!app || *cancelled)
        return;
    // The application object is the target, not the window, because the window may be gone by now
    // and its pointer may only be followed in the user-interface thread. Queued calls run in the
    // order posted, so the reports of a run arrive before its result.
    QMetaObject::invokeMethod(
        app,
        [window, cancelled, call] {
            if (window && !*cancelled)
                call(window.data());
        },
        Qt::QueuedConnection);
}

// The cipher's reports, passed from the worker thread to the window.
class ReportsToWindow : public CipherListener {
public:
    ReportsToWindow(QPointer<frmCrypto> window, std::shared_ptr<std::atomic_bool> cancelled)
        : window(std::move(window)), cancelled(std::move(cancelled)) {}
    // Runs on the worker thread. The text is captured by value because the posted call runs later,
    // when the caller's string may no longer exist.
    void cipherStatus(const QString& text) override {
        post([text](frmCrypto* w) { w->cipherStatus(text); });
    }
    void cipherLog(const QString& line) override {
        post([line](frmCrypto* w) { w->cipherLog(line); });
    }
    void cipherProgressRange(int maximum) override {
        post([maximum](frmCrypto* w) { w->cipherProgressRange(maximum); });
    }
    void cipherProgress(int value) override {
        post([value](frmCrypto* w) { w->cipherProgress(value); });
    }

private:
    void post(std::function<void(frmCrypto*)> call) {
        postToWindow(window, cancelled, std::move(call));
    }
    QPointer<frmCrypto> window;
    // Shared, so the worker can still read the flag after the window has been deleted.
    std::shared_ptr<std::atomic_bool> cancelled;
};

} // namespace

frmCrypto::frmCrypto(EditorFrame* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main(owner) {
    setObjectName(QStringLiteral("frmCrypto"));
    setWindowTitle(QStringLiteral("Crypto"));
    setModal(false);
    // Closing also deletes the window, so `showCrypto` builds a new one each time.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    createLayout();
}

// Repeats the cleanup of `closeEvent`, since a window can be deleted without a close event: by its
// owner, or by `showCrypto` when the load fails. Doing it twice has no further effect.
frmCrypto::~frmCrypto() {
    cancelWork();
    removeScratch();
}

frmCrypto* frmCrypto::loaded() {
    return cryptoWindow;
}

// One fixed name for every operation. The file is written, used and removed within one call on the
// user-interface thread, never while waiting for the worker.
QString frmCrypto::scratchPath() {
    return modFileIO::TempFolder() + QStringLiteral("/zedwork.tmp");
}

void frmCrypto::removeScratch() {
    QFile::remove(scratchPath());
}

void frmCrypto::waitForWork() {
    // Waits for the worker only. Results it has posted are still queued afterwards and need the
    // event loop to reach the window.
    cryptoThread().waitForDone();
}

frmCrypto* frmCrypto::showCrypto(EditorFrame* main) {
    // `close` runs `closeEvent` at once, which cancels the old window's operation and clears
    // `cryptoWindow` before the new window is made.
    if (cryptoWindow)
        cryptoWindow->close();
    auto* window = new frmCrypto(main);
    if (!window->Form_Load()) {
        // Deleted directly, because WA_DeleteOnClose acts only on a close and this window was
        // never shown.
        delete window;
        return nullptr;
    }
    cryptoWindow = window;
    window->show();
    window->raise();
    window->activateWindow();
    window->txtPassword1->setFocus();
    return window;
}

// ---------------------------------------------------------------- building

void frmCrypto::createControls() {
    picBorder = new BannerPicture(QStringLiteral("Quillo Crypto"));
    lblFileName = label("lblFileName", QString());
    lblFileName->setAccessibleDescription(QStringLiteral("Name of the document"));
    Label2 = label("Label2", QStringLiteral("Filename:"));
    txtPassword1 = passwordBox("txtPassword1", QStringLiteral("Password"));
    lblPassword1 = label("lblPassword1", QStringLiteral("Enter password:"));
    lblPassword1->setBuddy(txtPassword1);
    txtPassword2 = passwordBox("txtPassword2", QStringLiteral("Retyped password"));
    lblPassword2 = label("lblPassword2", QStringLiteral("Retype password:"));
    lblPassword2->setBuddy(txtPassword2);
    lblStatus = label("lblStatus", QStringLiteral("Status"));
    lblStatus->setAccessibleDescription(QStringLiteral("What the window is doing"));
    pgbProgress = new QProgressBar;
    pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
    pgbProgress->setAccessibleName(QStringLiteral("Progress"));
    pgbProgress->setTextVisible(false);
    pgbProgress->setValue(0);
    QSizePolicy keepPlace = pgbProgress->sizePolicy();
    // The hidden bar keeps its place, so the fixed-size window does not change its height when the
    // bar comes and goes.
    keepPlace.setRetainSizeWhenHidden(true);
    pgbProgress->setSizePolicy(keepPlace);
    cmdEncrypt = button("cmdEncrypt", QStringLiteral("&Encrypt"));
    cmdDecrypt = button("cmdDecrypt", QStringLiteral("&Decrypt"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));
    connect(cmdEncrypt, &QPushButton::clicked, this, &frmCrypto::cmdEncrypt_Click);
    connect(cmdDecrypt, &QPushButton::clicked, this, &frmCrypto::cmdDecrypt_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCrypto::cmdClose_Click);
    // The log records what the cipher did but is never shown.
    txtLog = new QPlainTextEdit(QStringLiteral("Text1"), this);
    // The log got the window as its parent when created, because no layout takes it in; the other
    // controls get theirs from the layouts.
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setAccessibleName(QStringLiteral("Log"));
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setEnabled(false);
    txtLog->hide();
}

void frmCrypto::createLayout() {
    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(lblFileName, 0, 1);
    fields->addWidget(lblPassword1, 1, 0);
    fields->addWidget(txtPassword1, 1, 1);
    fields->addWidget(lblPassword2, 2, 0);
    fields->addWidget(txtPassword2, 2, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEncrypt);
    buttons->addWidget(cmdDecrypt);
    buttons->addWidget(cmdClose);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addLayout(fields);
    body->addSpacing(6);
    body->addWidget(lblStatus);
    body->addWidget(pgbProgress);
    body->addSpacing(6);
    body->addLayout(buttons);
    // Making this the window's layout is what gives the controls of the nested layouts their
    // parent, once `body` is added below.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);
}

// ---------------------------------------------------------------- opening

bool frmCrypto::Form_Load() {
    // Kept for the life of the window: later steps work on this document even if another one has
    // become active.
    document = main->activeDocument();
    if (!document)
        return false;
    if (document->Text1->TextLen() == 0) {
        // The message belongs to the main window, since this one is not visible yet.
        platform::messageBox(main,
                             QStringLiteral("The file is empty! Nothing to encrypt or decrypt."),
                             MsgButtons::Ok, MsgIcon::Information, SettingsStore::AppTitle);
        return false;
    }
    QByteArray bytes;
    if (!plainTextOf(bytes))
        return false;
    lblFileName->setText(modFileIO::FileNamePart(document->caption()));
    lblFileName->setToolTip(document->caption());
    // The window goes with its document, so `document` is not used after the document has been
    // unloaded.
    connect(document, &DocumentWindow::unloaded, this, &frmCrypto::close);
    // The marker is 8 characters long, so 64 bytes are plenty and a long first line is not
    // converted whole. A UTF-8 character cut at byte 64 spoils only the end, which isEncrypted
    // does not look at.
    setMode(EncryptedDocument::isEncrypted(
        EncryptedDocument::firstLine(QString::fromUtf8(bytes.left(64)))));
    return true;
}

void frmCrypto::setMode(bool decrypt) {
    // Remembered because `fail` calls this again to restore the same mode, and `setBusy` needs it
    // for the second password box.
    decrypting = decrypt;
    lblStatus->setText(decrypt ? QStringLiteral("About to decrypt file. Enter password")
                               : QStringLiteral("About to encrypt file. Enter password."));
    cmdDecrypt->setEnabled(decrypt);
    cmdEncrypt->setEnabled(!decrypt);
    lblPassword2->setEnabled(!decrypt);
    txtPassword2->setEnabled(!decrypt);
}

// ---------------------------------------------------------------- commands

void frmCrypto::cmdEncrypt_Click() {
    if (txtPassword1->text().isEmpty()) {
        platform::messageBox(this, QStringLiteral("Password must be at least one character long!"),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Crypto"));
        return;
    }
    // A mistyped password would encrypt the document under a password the user does not know,
    // hence the second box.
    if (txtPassword1->text() != txtPassword2->text()) {
        platform::messageBox(this, QStringLiteral("The two passwords do not match!"),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Crypto"));
        txtPassword1->setFocus();
        return;
    }
    Encrypt();
}

void frmCrypto::cmdDecrypt_Click() {
    // The password is not checked here: a wrong one comes back from the work as WrongPassword.
    Decrypt();
}

void frmCrypto::cmdClose_Click() {
    close();
}

void frmCrypto::reject() {
    // Escape reaches a dialog as `reject`. Sending it through `close` leaves one way out, with the
    // cleanup in `closeEvent`.
    cmdClose_Click();
}

// Does not call the QDialog version, which would call `reject` and so `close` again.
void frmCrypto::closeEvent(QCloseEvent* event) {
    cancelWork();
    removeScratch();
    // Cleared now and not on deletion, which comes later, so `loaded` stops returning this window
    // at once.
    if (cryptoWindow == this)
        cryptoWindow = nullptr;
    event->accept();
}

// ---------------------------------------------------------------- operations

void frmCrypto::Encrypt() {
    QByteArray plain;
    if (!plainTextOf(plain))
        return;
    // Emptied since the window opened: nothing to encrypt.
    if (plain.isEmpty()) {
        platform::messageBox(this,
                             QStringLiteral("The file is empty! Nothing to encrypt or decrypt."),
                             MsgButtons::Ok, MsgIcon::Information, SettingsStore::AppTitle);
        return;
    }
    const QString password = txtPassword1->text();
    // Text and password are captured by value, since the work runs after this method has returned.
    // The nonce is drawn inside the work, so each run has its own.
    runInBackground(
        [plain, password](CipherListener* reports) {
            return EncryptedDocument::encrypt(plain, password, EncryptedDocument::randomNonce(),
                                              reports);
        },
        &frmCrypto::encrypted);
}

void frmCrypto::encrypted(const EncryptedDocument::Result& result) {
    // `encrypt` reports no failure other than NoMemory, so one message covers this branch.
    if (result.status != EncryptedDocument::Status::Ok) {
        fail(QStringLiteral("Not enough memory to prepare the password. The document is "
                            "unchanged."));
        return;
    }
    // The comparison comes first, so nothing is written for a document that has moved on. Both
    // helpers have already told the user when they stop the operation.
    if (changedMeanwhile() || !writeScratch(result.bytes))
        return;
    // Called before the load, so that a failing load can still call `fail`, which replaces this
    // status and turns the button on again.
    finish(QStringLiteral("File encrypted"));
    loadIntoDocument(document, RichTextBox::rtfRTF);
}

void frmCrypto::Decrypt() {
    QByteArray bytes;
    // The added CR LF does not change the outcome, because `cipherText` leaves out line ends. The
    // text makes the round trip through the scratch file as UTF-8.
    if (!writeScratch((document->Text1->Text() + QStringLiteral("\r\n")).toUtf8()) ||
        !readScratch(bytes))
        return;
    removeScratch();
    const QString text = QString::fromUtf8(bytes);
    const QString password = txtPassword1->text();
    runInBackground(
        [text, password](CipherListener* reports) {
            return EncryptedDocument::decrypt(text, password, reports);
        },
        &frmCrypto::decrypted);
}

void frmCrypto::decrypted(const EncryptedDocument::Result& result) {
    switch (result.status) {
    case EncryptedDocument::Status::Ok:
        break;
    case EncryptedDocument::Status::WrongPassword:
        // Resets the window without a message, because this case shows its own with another title.
        fail(QString());
        platform::messageBox(this, QStringLiteral("Sorry, this is not the correct password!"),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Secret"));
        return;
    case EncryptedDocument::Status::Damaged:
        fail(QStringLiteral("The encrypted text is damaged and cannot be decrypted. The "
                            "document is unchanged."));
        return;
    case EncryptedDocument::Status::NoMemory:
        fail(QStringLiteral("Not enough memory to prepare the password. The document is "
                            "unchanged."));
        return;
    }
    // Tested before the recovery copies are stopped, so a refused result leaves them running. The
    // copies in turn stop before the plain text enters the document.
    if (changedMeanwhile())
        return;
    // The plain text must not reach the disk unless the user saves it.
    if (document->recovery->stopCopies())
        main->showStatusText(
            1, QStringLiteral("No recovery copy is kept of the decrypted document %1.")
                   .arg(modFileIO::FileNamePart(document->caption())));
    if (!writeScratch(result.bytes))
        return;
    finish(QStringLiteral("File decrypted"));
    loadIntoDocument(document, RichTextBox::rtfText);
}

void frmCrypto::runInBackground(std::function<EncryptedDocument::Result(CipherListener*)> work,
                                void (frmCrypto::*done)(const EncryptedDocument::Result&)) {
    // The state the result will belong to; `changedMeanwhile` compares the document with it before
    // anything is replaced.
    textBefore = document->Text1->Text();
    setBusy(true);
    // A new flag for each run: cancelling one operation cannot touch a later one, and the worker's
    // copy keeps the flag alive after the window drops its own.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    cancelFlag = cancelled;
    const QPointer<frmCrypto> window(this);
    cryptoThread().start([work = std::move(work), done, window, cancelled] {
        ReportsToWindow reports(window, cancelled);
        const EncryptedDocument::Result result = work(&reports);
        postToWindow(window, cancelled, [done, result](frmCrypto* w) {
            // `setBusy` comes first because it turns both operation buttons off; called after
            // `done`, it would undo the button that `fail` has just turned on.
            w->setBusy(false);
            (w->*done)(result);
        });
    });
}

// While the work runs only Close is live; the end of the work (finish or
// fail) sets the operation buttons again.
void frmCrypto::setBusy(bool on) {
    cmdEncrypt->setEnabled(false);
    cmdDecrypt->setEnabled(false);
    txtPassword1->setEnabled(!on);
    // The second box is used only for encrypting, so it stays off in decrypt mode even when the
    // work is over.
    txtPassword2->setEnabled(!on && !decrypting);
    if (on) {
        setCursor(Qt::WaitCursor);
        // The focus moves to the one button still live, as the password box that may have had it
        // is now disabled.
        cmdClose->setFocus();
    } else {
        // The run is over, so a later close has nothing left to cancel.
        cancelFlag.reset();
        unsetCursor();
    }
}

void frmCrypto::cancelWork() {
    if (cancelFlag)
        *cancelFlag = true;
    cancelFlag.reset();
}

bool frmCrypto::changedMeanwhile() {
    // The window is not modal, so the user can type in the document during the run, and loading
    // the result would overwrite that. Whole texts are compared: an edit that was undone again
    // counts as no change.
    if (document->Text1->Text() == textBefore)
        return false;
    fail(QStringLiteral("The document was changed while the operation ran. It is left as it "
                        "is; try again."));
    return true;
}

bool frmCrypto::plainTextOf(QByteArray& bytes) {
    QString error;
    // Going through SaveFile yields the bytes the text box writes for plain text, not the string
    // it holds in memory.
    if (!document->Text1->SaveFile(scratchPath(), RichTextBox::rtfText, &error)) {
        fail(QStringLiteral("The scratch file cannot be written: ") + error);
        return false;
    }
    // The outcome is kept so that the scratch file is removed whether or not it could be read.
    const bool read = readScratch(bytes);
    removeScratch();
    return read;
}

void frmCrypto::finish(const QString& status) {
    pgbProgress->hide();
    lblStatus->setText(status);
    cipherLog(status);
    // One operation per opening: the buttons stay off.
    cmdEncrypt->setEnabled(false);
    cmdDecrypt->setEnabled(false);
}

// Back to the window's first state, ready for another try; `text` empty
// leaves the message to the caller.
void frmCrypto::fail(const QString& text) {
    removeScratch();
    pgbProgress->hide();
    // Also puts back the opening status line, so the reason for the failure is seen only in the
    // message box.
    setMode(decrypting);
    // Works because `setBusy(false)` has already enabled the box after a run. The selection lets
    // the next typed password replace the old one.
    txtPassword1->setFocus();
    txtPassword1->selectAll();
    if (!text.isEmpty())
        platform::messageBox(this, text, MsgButtons::Ok, MsgIcon::Warning,
                             QStringLiteral("Crypto"));
}

bool frmCrypto::writeScratch(const QByteArray& bytes) {
    QSaveFile file(scratchPath());
    // QSaveFile writes to a temporary file and renames it on commit, so a failed or short write
    // leaves no partial scratch file under this name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("The scratch file cannot be written: ") + file.errorString() +
             QStringLiteral(". The document is unchanged."));
        return false;
    }
    return true;
}

bool frmCrypto::readScratch(QByteArray& bytes) {
    QFile file(scratchPath());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("The scratch file cannot be read: ") + file.errorString() +
             QStringLiteral(". The document is unchanged."));
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool frmCrypto::loadIntoDocument(DocumentWindow* document, int fileType) {
    RichTextBox* box = document->Text1;
    // Loading makes the text box take on the type and format of the scratch file. The document's
    // own are put back afterwards, so a later save uses what it had before.
    const int savedType = box->fileType();
    const TextFileFormat savedFormat = box->fileFormat();
    QString error;
    const bool loadedText = box->LoadFile(scratchPath(), fileType, &error);
    // Before the result is looked at, so the file goes in both cases.
    removeScratch();
    if (!loadedText) {
        fail(QStringLiteral("The scratch file cannot be read: ") + error +
             QStringLiteral(". The document is unchanged."));
        return false;
    }
    box->setFileFormat(savedType, savedFormat);
    return true;
}

// ---------------------------------------------------------------- cipher reports

void frmCrypto::cipherStatus(const QString& text) {
    // Reached through the queued calls of ReportsToWindow, so the controls are touched only in the
    // user-interface thread.
    lblStatus->setText(text);
}

void frmCrypto::cipherLog(const QString& line) {
    txtLog->appendPlainText(line);
    repaint();
}

void frmCrypto::cipherProgressRange(int maximum) {
    // Each new range starts the bar at 0 and shows it; it stays visible until `finish` or `fail`
    // hides it.
    pgbProgress->setRange(0, maximum);
    pgbProgress->setValue(0);
    pgbProgress->show();
}

void frmCrypto::cipherProgress(int value) {
    pgbProgress->setValue(value);
}
