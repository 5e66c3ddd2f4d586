/*
 * Turns plain bytes and a password into a self-contained text document and back, on top of
 * libsodium. `encrypt` runs `deriveKeys`, then `seal`; `decrypt` runs `split`, `deriveKeys`,
 * `open`, in that order because the nonce that salts the key derivation has to be read out of the
 * document first. Nothing is kept between calls: `Keys`, `Parts` and `Result` carry it all, so a
 * caller that holds the keys can skip the slow step. `Cipher` serves here only for `Stretch` and
 * `Shrink`; its key stream is not used.
 */
#include "EncryptedDocument.h"

#include "Cipher.h"
#include "CipherListener.h"

#include <QStringDecoder>

#include <sodium.h>

#include <cstdlib>
#include <cstring>

namespace EncryptedDocument {

// Its 8 characters are built into FirstLineLength and into the offsets 8 and 16 in `split` and
// `open`. They are also hashed into C and covered by the tag, so a changed marker makes existing
// documents unreadable.
const QString Marker = QStringLiteral("[Secret]");

namespace {

static_assert(NonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, "XChaCha20 nonce");
static_assert(KeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES, "XChaCha20 key");

// libsodium's INTERACTIVE limits, written out: documents depend on them, so a
// later library changing its defaults must not change them.
constexpr unsigned long long ArgonOpsLimit = 2;
constexpr std::size_t ArgonMemLimit = 64u * 1024u * 1024u;
constexpr int CheckBytes = 6; // stretched to the 8 characters of S and C
// 8 characters of marker, 8 of S and 8 of C: 6 digest bytes stretch to 6 + (6 + 2) / 3 = 8.
constexpr int FirstLineLength = 24;
constexpr int TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void startSodium() {
    if (sodium_init() < 0)
        std::abort(); // no usable randomness or cipher: nothing safe to do
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so it must come before hasError.
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray stretched(const QByteArray& bytes, CipherListener* listener = nullptr) {
    Cipher cipher(listener);
    cipher.setText(bytes);
    cipher.Stretch();
    return cipher.Text();
}

// S: the 8 characters of a digest of the nonce.
QByteArray nonceCheck(const QByteArray& nonce) {
    unsigned char digest[CheckBytes];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(nonce.data()),
                       std::size_t(nonce.size()), nullptr, 0);
    return stretched(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest));
}

// C: the 8 characters of a digest of "[Secret]" + S under the check key.
QByteArray passwordCheck(const QString& markerAndS, const Keys& keys) {
    const QByteArray message = markerAndS.toLatin1();
    unsigned char digest[CheckBytes];
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       std::size_t(message.size()), keys.check, sizeof keys.check);
    return stretched(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest));
}

void report(CipherListener* listener, const QString& text) {
    if (!listener)
        return;
    listener->cipherStatus(text);
    listener->cipherLog(text);
}

} // namespace

Keys::~Keys() {
    // sodium_memzero, because a plain memset on memory about to go may be optimised away.
    sodium_memzero(check, sizeof check);
    sodium_memzero(cipher, sizeof cipher);
}

bool isEncrypted(const QString& firstLine) {
    return firstLine.startsWith(Marker);
}

QByteArray randomNonce() {
    startSodium();
    QByteArray bytes(NonceBytes, Qt::Uninitialized);
    randombytes_buf(bytes.data(), std::size_t(bytes.size()));
    return bytes;
}

QString firstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
        ++end;
    return text.left(end);
}

QByteArray cipherText(const QString& text) {
    QByteArray joined;
    joined.reserve(text.size());
    qsizetype i = firstLine(text).size();
    // Every character outside ASCII stays (as UTF-8), so it shows as damage.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c.unicode() < 128)
            joined += char(c.unicode());
        else
            joined += QString(c).toUtf8();
    }
    return joined;
}

QByteArray wrapLines(const QByteArray& stretched) {
    QByteArray lines;
    // Room for a CR LF after each started line: 150 characters make lines of 70, 70 and 10 and
    // need 150 + (2 + 1) * 2 = 156 bytes. Empty input gives no line at all.
    lines.reserve(stretched.size() + (stretched.size() / LineWidth + 1) * 2);
    for (qsizetype from = 0; from < stretched.size(); from += LineWidth) {
        lines += stretched.mid(from, LineWidth);
        lines += "\r\n";
    }
    return lines;
}

std::optional<Keys> deriveKeys(const QString& password, const QByteArray& nonce,
                               CipherListener* listener) {
    startSodium();
    report(listener, QStringLiteral("Preparing the password..."));
    const QByteArray secret = password.toUtf8();
    // One Argon2id output of 64 bytes is cut in two, the first half for C and the second for the
    // cipher, so the slow hash runs once and C is not computed with the cipher key.
    unsigned char both[2 * KeyBytes];
    static_assert(crypto_pwhash_SALTBYTES <= NonceBytes, "the salt is part of the nonce");
    // The size test comes first because crypto_pwhash reads its 16 salt bytes from the nonce
    // without knowing its length.
    if (nonce.size() != NonceBytes ||
        crypto_pwhash(both, sizeof both, secret.constData(), std::size_t(secret.size()),
                      reinterpret_cast<const unsigned char*>(nonce.constData()), ArgonOpsLimit,
                      ArgonMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    std::optional<Keys> keys(std::in_place);
    std::memcpy(keys->check, both, KeyBytes);
    std::memcpy(keys->cipher, both + KeyBytes, KeyBytes);
    sodium_memzero(both, sizeof both);
    return keys;
}

Result encrypt(const QByteArray& plain, const QString& password, const QByteArray& nonce,
               CipherListener* listener) {
    const std::optional<Keys> keys = deriveKeys(password, nonce, listener);
    if (!keys)
        return {Status::NoMemory, {}};
    return {Status::Ok, seal(plain, *keys, nonce, listener)};
}

QByteArray seal(const QByteArray& plain, const Keys& keys, const QByteArray& nonce,
                CipherListener* listener) {
    Q_ASSERT(nonce.size() == NonceBytes);
    // The first line is complete before the encryption starts because it goes in as associated
    // data; S depends on the nonce, and C on the marker and S.
    const QString markerAndS = Marker + QString::fromLatin1(nonceCheck(nonce));
    const QByteArray first =
        (markerAndS + QString::fromLatin1(passwordCheck(markerAndS, keys))).toLatin1();
    report(listener, QStringLiteral("Applying DoXor..."));
    // Nonce, cipher bytes and tag lie in one array. For 5 plain bytes that is 24 + 5 + 16 = 45
    // bytes, stretched to 45 + 47 / 3 = 60 characters, which fit on one line.
    QByteArray sealed(NonceBytes + plain.size() + TagBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    std::memcpy(out, nonce.constData(), NonceBytes);
    unsigned long long sealedLength = 0;
    // Fills the array after the nonce with plain.size() + TagBytes bytes. The nonce is read from
    // `out`, so the copy above has to come first.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + NonceBytes, &sealedLength, reinterpret_cast<const unsigned char*>(plain.constData()),
        std::size_t(plain.size()), reinterpret_cast<const unsigned char*>(first.constData()),
        std::size_t(first.size()), nullptr, out, keys.cipher);
    if (listener)
        listener->cipherLog(QStringLiteral("Applying DoXor...OK"));
    return first + "\r\n" + wrapLines(stretched(sealed, listener));
}

std::optional<Parts> split(const QString& document, CipherListener* listener) {
    Parts parts;
    parts.first = firstLine(document);
    // The exact length makes the fixed positions valid: 0 to 7 the marker, 8 to 15 S, 16 to 23 C.
    if (parts.first.size() != FirstLineLength || !isEncrypted(parts.first))
        return std::nullopt;
    // S and C are compared as Latin-1 bytes, where any other character
    // would pass for a "?".
    for (QChar c : parts.first)
        if (c.unicode() >= 128)
            return std::nullopt;
    Cipher cipher(listener);
    cipher.setText(cipherText(document));
    // The least a document can hold is 40 bytes, nonce and tag around an empty plain text.
    // `unseal` relies on this when it subtracts TagBytes.
    if (!cipher.Shrink() || cipher.Text().size() < NonceBytes + TagBytes)
        return std::nullopt;
    parts.nonce = cipher.Text().left(NonceBytes);
    parts.sealed = cipher.Text().mid(NonceBytes);
    // Finds a damaged nonce before the slow step, where it would lead to other keys and look like
    // a wrong password.
    if (parts.first.mid(8, 8).toLatin1() != nonceCheck(parts.nonce))
        return std::nullopt;
    return parts;
}

namespace {

// The plain bytes of `parts` under `keys` with `first` as the first line;
// nothing when the tag does not match (or the bytes are not UTF-8).
std::optional<QByteArray> unseal(const Parts& parts, const QByteArray& first, const Keys& keys) {
    QByteArray plain(parts.sealed.size() - TagBytes, Qt::Uninitialized);
    unsigned long long plainLength = 0;
    // The tag covers `first` as well, so the caller decides which first line is tried. isUtf8 runs
    // only after the tag has matched.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr,
            reinterpret_cast<const unsigned char*>(parts.sealed.constData()),
            std::size_t(parts.sealed.size()),
            reinterpret_cast<const unsigned char*>(first.constData()), std::size_t(first.size()),
            reinterpret_cast<const unsigned char*>(parts.nonce.constData()), keys.cipher) != 0 ||
        !isUtf8(plain))
        return std::nullopt;
    return plain;
}

} // namespace

Result open(const Parts& parts, const Keys& keys, CipherListener* listener) {
    const QString markerAndS = parts.first.left(16);
    const QByteArray check = passwordCheck(markerAndS, keys);
    if (parts.first.mid(16) != QString::fromLatin1(check)) {
        // The password is right after all when the text opens with the C it
        // gives: then only C was damaged.
        const bool onlyCDamaged = unseal(parts, (markerAndS.toLatin1() + check), keys).has_value();
        return {onlyCDamaged ? Status::Damaged : Status::WrongPassword, {}};
    }
    report(listener, QStringLiteral("Applying DoXor..."));
    // A matching C does not prove the text whole: a character changed in the cipher bytes shows
    // only here, as a failed tag.
    const std::optional<QByteArray> plain = unseal(parts, parts.first.toLatin1(), keys);
    if (!plain)
        return {Status::Damaged, {}};
    if (listener)
        listener->cipherLog(QStringLiteral("Applying DoXor...OK"));
    return {Status::Ok, *plain};
}

Result decrypt(const QString& document, const QString& password, CipherListener* listener) {
    const std::optional<Parts> parts = split(document, listener);
    if (!parts)
        return {Status::Damaged, {}};
    const std::optional<Keys> keys = deriveKeys(password, parts->nonce, listener);
    if (!keys)
        return {Status::NoMemory, {}};
    return open(*parts, *keys, listener);
}

} // namespace EncryptedDocument
