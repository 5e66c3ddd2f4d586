#pragma once

#include "CipherListener.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class frmMDI;
class frmNotePad;

// The crypto window: turns the active document's text into an encrypted
// document (EncryptedDocument) and back. Modeless, owned by the main window,
// unloaded by Close, Esc or its close box. Its mode is decided once, from the
// document active when it opens; each opening allows one operation, which
// acts on the document active when the button is pressed. The work goes
// through the scratch file "zedwork.tmp" in the private temporary folder,
// which never outlives the window or an operation. A failed operation leaves
// the document unchanged and says why.
class frmCrypto : public QDialog, public CipherListener {
    Q_OBJECT
public:
    // Tools > Crypto: opens the window afresh for the active document;
    // nullptr when there is none or its text is empty (after saying so).
    static frmCrypto* showCrypto(frmMDI* main);
    // The loaded window, or nullptr.
    static frmCrypto* loaded();
    // Where the scratch file lives.
    static QString scratchPath();

    // The 8-character password check value of `text` (empty when the key
    // could not be prepared).
    QString Hash(const QString& text);
    bool decryptMode() const { return decrypting; }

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
    explicit frmCrypto(frmMDI* main);
    void createControls();
    void createLayout();
    // The opening steps; false when the window must not show.
    bool Form_Load();
    void setMode(bool decrypt);
    void runOperation(void (frmCrypto::*operation)());
    // Reports a failure, removes the scratch file; the document stays as it is.
    void fail(const QString& text);
    bool writeScratch(const QByteArray& bytes);
    bool readScratch(QByteArray& bytes);
    // Puts the scratch file's text in the document as an edit; the document
    // keeps saving in the encoding and line ends it had.
    bool loadIntoDocument(frmNotePad* document, int fileType);
    void finish(const QString& status);
    static void removeScratch();

    frmMDI* main = nullptr;
    bool decrypting = false;
};
