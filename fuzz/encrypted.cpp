// The encrypted document reader with a fixed password, on arbitrary text:
// never a crash; Shrink refuses what Stretch cannot have made and otherwise
// inverts it; a document is opened only when it is, line breaks aside, exactly
// the document we write, and any other document made with this password is
// reported as damaged (never as a wrong password).
//
// The seeds are documents of the fixed password; make one with
//   VANTU_FUZZ_ENCRYPT=plain.txt fuzz_encrypted > seed

#include "Cipher.h"
#include "EncryptedDocument.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace {

const QString Password = QStringLiteral("fuzz password");
// Every seed is sealed under this nonce, so the slow step runs once, before
// the first input (a fresh nonce that passes its check is out of reach).
const QByteArray SeedNonce = QByteArray("fuzz seeds share a nonce").left(EncryptedDocument::NonceBytes);

// The keys of a nonce: the slow step runs once per nonce the run meets.
const EncryptedDocument::Keys& keysFor(const QByteArray& nonce) {
    static QHash<QByteArray, std::shared_ptr<EncryptedDocument::Keys>> cache;
    auto& keys = cache[nonce];
    if (!keys) {
        std::optional<EncryptedDocument::Keys> derived =
            EncryptedDocument::deriveKeys(Password, nonce);
        fuzz::check(bool(derived), "cannot derive keys");
        keys = std::make_shared<EncryptedDocument::Keys>(*derived);
    }
    return *keys;
}

QByteArray withoutBreaks(QByteArray bytes) {
    return bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
}

void checkShrink(const QByteArray& bytes) {
    Cipher cipher;
    cipher.setText(bytes);
    if (!cipher.Shrink()) {
        fuzz::check(cipher.Text() == bytes, "a refused Shrink changed the text");
        return;
    }
    Cipher back;
    back.setText(cipher.Text());
    back.Stretch();
    fuzz::check(back.Text() == bytes, "Stretch does not give back what Shrink took");
}

void writeSeed(const QByteArray& plainPath) {
    const QByteArray plain = fuzz::readFile(QString::fromLocal8Bit(plainPath));
    const auto result =
        EncryptedDocument::encrypt(plain, Password, SeedNonce);
    fwrite(result.bytes.constData(), 1, size_t(result.bytes.size()), stdout);
    std::exit(result.status == EncryptedDocument::Status::Ok ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    if (qEnvironmentVariableIsSet("VANTU_FUZZ_ENCRYPT"))
        writeSeed(qgetenv("VANTU_FUZZ_ENCRYPT"));
    keysFor(SeedNonce);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace EncryptedDocument;
    const QByteArray bytes = fuzz::bytes(data, size);
    checkShrink(withoutBreaks(bytes));
    const QString document = QString::fromUtf8(bytes);
    // decrypt() is split(), deriveKeys() and open(); the keys come from the cache.
    const std::optional<Parts> parts = split(document);
    if (!parts)
        return 0; // reported as damaged
    const Keys& keys = keysFor(parts->nonce);
    const Result result = open(*parts, keys);
    fuzz::check(result.status != Status::WrongPassword,
                "a damaged document of the right password is reported as a wrong password");
    if (result.status != Status::Ok)
        return 0;
    const QByteArray written = seal(result.bytes, keys, parts->nonce);
    fuzz::check(withoutBreaks(written) == withoutBreaks(document.toUtf8()),
                "a damaged document opened", document);
    return 0;
}
