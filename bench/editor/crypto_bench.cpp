// Prints the speed of the encrypted documents: the password stretch (one
// slow password hash), and encrypting and decrypting a 10 MB document
// through the crypto window, each including the password stretch, the
// scratch file and loading the result into the document.
//   crypto_bench [--quick]
#include "BenchSupport.h"
#include "EncryptedDocument.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "frmCrypto.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

double seconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// About `bytes` characters in lines of about 60, with some outside ASCII.
QString makeText(qint64 bytes) {
    QString text;
    text.reserve(bytes + 80);
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("Line %1: Zoë — 東京 ✓ the quick brown fox jumps over\r\n").arg(i);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    platform::ScriptedPrompt prompt;
    frmMDI mdi;
    bench::loadMainWindow(mdi);
    frmNotePad* document = mdi.activeDocument();

    const QByteArray nonce = EncryptedDocument::randomNonce();
    std::printf("Password stretch: %.3f s\n", seconds([&nonce] {
                    EncryptedDocument::deriveKeys(QStringLiteral("correct horse"), nonce);
                }));

    const QString plain = makeText(quick ? 1000000 : 10000000);
    const double megabytes = double(plain.toUtf8().size()) / 1e6;
    document->Text1->setText(plain);
    QApplication::processEvents();

    frmCrypto* window = frmCrypto::showCrypto(&mdi);
    window->txtPassword1->setText(QStringLiteral("correct horse"));
    window->txtPassword2->setText(QStringLiteral("correct horse"));
    const double encrypt = seconds([window] {
        window->cmdEncrypt_Click();
        frmCrypto::waitForWork();
        QApplication::processEvents();
    });
    window->close();
    std::printf("Encrypt %.1f MB (window, password hashes included): %.2f s\n", megabytes, encrypt);

    window = frmCrypto::showCrypto(&mdi);
    window->txtPassword1->setText(QStringLiteral("correct horse"));
    const double decrypt = seconds([window] {
        window->cmdDecrypt_Click();
        frmCrypto::waitForWork();
        QApplication::processEvents();
    });
    window->close();
    std::printf("Decrypt %.1f MB (window, password hash included): %.2f s\n", megabytes, decrypt);
    if (document->Text1->Text() != plain || !prompt.messages().isEmpty())
        std::printf("  [the round trip did not give the text back]\n");

    // The format alone, without the window and the text control.
    const QByteArray bytes = plain.toUtf8();
    const std::optional<EncryptedDocument::Keys> keys =
        EncryptedDocument::deriveKeys(QStringLiteral("correct horse"), nonce);
    const double bare = seconds([&] {
        const QString sealed = QString::fromLatin1(EncryptedDocument::seal(bytes, *keys, nonce));
        EncryptedDocument::open(*EncryptedDocument::split(sealed), *keys);
    });
    std::printf("Seal and open %.1f MB without the window (keys ready): %.2f s\n", megabytes, bare);
    return 0;
}
