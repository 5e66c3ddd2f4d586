#pragma once

#include "CipherListener.h"
#include "EncryptedDocument.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class EditorFrame;
class DocumentWindow;

// The crypto window: turns a document's text into an encrypted document
// (EncryptedDocument) and back. Modeless, owned by the main window, unloaded
// by Close, Esc or its close box. It names the document active when it opens
// and acts on that one only; it closes when that document closes. Its mode
// comes from that document's first line.
//
// The slow work runs on a thread of its own, so the window stays live: Close
// or Esc meanwhile cancels it and the document stays as it was. A failed
// operation leaves the document unchanged, says why and lets the user try
// again; a successful one ends the window's work. The plain text passes
// through the scratch file "zedwork.tmp" in the private temporary folder only
// for the moment of a copy; a decrypted document keeps no recovery file.
class frmCrypto : public QDialog, public CipherListener {
    Q_OBJECT
public:
    // Tools > Crypto: opens the window afresh for the active document;
    // nullptr when there is none or its text is empty (after saying so).
    static frmCrypto* showCrypto(EditorFrame* main);
    // The loaded window, or nullptr.
    static frmCrypto* loaded();
    // Where the scratch file lives.
    static QString scratchPath();

    bool decryptMode() const { return decrypting; }
    // The document the window names and acts on.
    DocumentWindow* target() const { return document; }
    // An operation is running on the worker thread.
    bool busy() const { return cancelFlag != nullptr; }
    // Blocks until the worker thread is idle (operations of closed windows too).
    static void waitForWork();

    void cmdEncrypt_Click();
    void cmdDecrypt_Click();
    void cmdClose_Click();
    void Encrypt();
    void Decrypt();

    QWidget* picBorder = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblPassword1 = nullptr;
    QLineEdit* txtPassword1 = nullptr;
    QLabel* lblPassword2 = nullptr;
    QLineEdit* txtPassword2 = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pgbProgress = nullptr;
    QPushButton* cmdEncrypt = nullptr;
    QPushButton* cmdDecrypt = nullptr;
    QPushButton* cmdClose = nullptr;
    QPlainTextEdit* txtLog = nullptr;

    ~frmCrypto() override;

    // CipherListener
    void cipherStatus(const QString& text) override;
    void cipherLog(const QString& line) override;
    void cipherProgressRange(int maximum) override;
    void cipherProgress(int value) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmCrypto(EditorFrame* main);
    void createControls();
    void createLayout();
    // The opening steps; false when the window must not show.
    bool Form_Load();
    void setMode(bool decrypt);
    // Runs `work` on the worker thread, then `done` here unless cancelled.
    void runInBackground(std::function<EncryptedDocument::Result(CipherListener*)> work,
                         void (frmCrypto::*done)(const EncryptedDocument::Result&));
    void setBusy(bool on);
    void cancelWork();
    void encrypted(const EncryptedDocument::Result& result);
    void decrypted(const EncryptedDocument::Result& result);
    // The document's text changed since the operation began.
    bool changedMeanwhile();
    // Reports a failure, removes the scratch file; the document stays as it
    // is and the window is ready for another try.
    void fail(const QString& text);
    // The document's plain text through the scratch file, which goes at once.
    bool plainTextOf(QByteArray& bytes);
    bool writeScratch(const QByteArray& bytes);
    bool readScratch(QByteArray& bytes);
    // Puts the scratch file's text in the document as an edit; the document
    // keeps saving in the encoding and line ends it had.
    bool loadIntoDocument(DocumentWindow* document, int fileType);
    void finish(const QString& status);
    static void removeScratch();

    EditorFrame* main = nullptr;
    DocumentWindow* document = nullptr;
    bool decrypting = false;
    // Set while an operation runs; the worker thread reads it.
    std::shared_ptr<std::atomic_bool> cancelFlag;
    QString textBefore; // the document's text when the operation began
};
