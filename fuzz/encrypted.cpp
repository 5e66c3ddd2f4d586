// The encrypted document reader with a fixed password, on arbitrary text:
// never a crash; Shrink refuses what Stretch cannot have made and otherwise
// inverts it; a document is opened only when it is, line breaks aside, exactly
// the document we write, and any other document made with this password is
// reported as damaged (never as a wrong password).
//
// The seeds are documents of the fixed password; make one with
//   VANTU_FUZZ_ENCRYPT=plain.txt VANTU_FUZZ_NONCE=0..3 fuzz_encrypted > seed

#include "Cipher.h"
#include "EncryptedDocument.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace {

const QString Password = QStringLiteral("fuzz password");
// Seeds are sealed under these nonces only, so the slow step runs for them
// before the first input (a fresh nonce that passes its check is out of
// reach). Their checks S and C differ; the last one's S holds a "?".
const QByteArray SeedNonces[] = {"fuzz seeds share a nonce", "a second nonce for seeds",
                                 "third of the seed nonces", "seed nonce with a mark 1"};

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
    const QByteArray nonce = SeedNonces[qEnvironmentVariableIntValue("VANTU_FUZZ_NONCE") % 4];
    const auto result = EncryptedDocument::encrypt(plain, Password, nonce);
    fwrite(result.bytes.constData(), 1, size_t(result.bytes.size()), stdout);
    std::exit(result.status == EncryptedDocument::Status::Ok ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    if (qEnvironmentVariableIsSet("VANTU_FUZZ_ENCRYPT"))
        writeSeed(qgetenv("VANTU_FUZZ_ENCRYPT"));
    for (const QByteArray& nonce : SeedNonces)
        keysFor(nonce);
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
    if (result.status == Status::WrongPassword) {
        // Right only when the text does not open with the C of this password
        // either (C and more was changed): damage in C alone is damage.
        Parts repaired = *parts;
        repaired.first = firstLine(QString::fromLatin1(seal(QByteArray(), keys, parts->nonce)));
        fuzz::check(open(repaired, keys).status != Status::Ok,
                    "a document damaged in C alone is reported as a wrong password", document);
    }
    if (result.status != Status::Ok)
        return 0;
    const QByteArray written = seal(result.bytes, keys, parts->nonce);
    fuzz::check(withoutBreaks(written) == withoutBreaks(document.toUtf8()),
                "a damaged document opened", document);
    return 0;
}
