#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CipherListener;

// The encrypted document format, without any window.
//
// An encrypted document is text: a first line "[Secret]" + S + C (24
// characters), then the cipher text in lines of 70 characters of the
// alphabet ";".."z", every line ended by CR LF. The cipher text is the
// Stretch of N + E:
//   N  24 random bytes, fresh for every encryption;
//   K  Argon2id(password, salt = the first 16 bytes of N), 64 bytes: a check
//      key and a cipher key (the one slow step, which makes guessing
//      passwords expensive);
//   E  XChaCha20-Poly1305 of the plain bytes under the cipher key, nonce N,
//      with the first line as associated data: the cipher bytes and a
//      16-byte tag, so any change to the first line or the cipher text is
//      found before anything is shown;
//   S  the Stretch of a 6-byte BLAKE2b digest of N (a damaged N shows);
//   C  the Stretch of a 6-byte BLAKE2b digest of the first 16 characters
//      keyed with the check key (a wrong password shows).
// Plain bytes are the text's UTF-8 bytes, lines ended by CR LF.
namespace EncryptedDocument {

extern const QString Marker; // "[Secret]"
constexpr int LineWidth = 70;
constexpr int NonceBytes = 24;
constexpr int KeyBytes = 32;

enum class Status { Ok, WrongPassword, Damaged, NoMemory };

// True when a first line marks an encrypted document.
bool isEncrypted(const QString& firstLine);

// NonceBytes from the system's secure random source.
QByteArray randomNonce();

// The first line of a document text (CR LF, LF or CR ended).
QString firstLine(const QString& text);
// The lines after the first, joined without their line ends.
QByteArray cipherText(const QString& text);
// `stretched` cut into lines of LineWidth, each followed by CR LF.
QByteArray wrapLines(const QByteArray& stretched);

// The keys of one password and nonce; wiped when they go.
struct Keys {
    unsigned char check[KeyBytes];
    unsigned char cipher[KeyBytes];
    ~Keys();
};
// The slow step; nothing when it cannot run (not enough memory).
std::optional<Keys> deriveKeys(const QString& password, const QByteArray& nonce,
                               CipherListener* listener = nullptr);

// An encrypted document taken apart; nothing when it cannot be one (damaged).
struct Parts {
    QString first;
    QByteArray nonce;
    QByteArray sealed; // cipher bytes and tag
};
std::optional<Parts> split(const QString& document, CipherListener* listener = nullptr);

struct Result {
    Status status = Status::Ok;
    QByteArray bytes; // the encrypted document, or the decrypted plain bytes
};

// The whole encrypted document of `plain` under a nonce of NonceBytes.
Result encrypt(const QByteArray& plain, const QString& password, const QByteArray& nonce,
               CipherListener* listener = nullptr);
// The last steps of `encrypt`, with the keys already derived from `nonce`.
QByteArray seal(const QByteArray& plain, const Keys& keys, const QByteArray& nonce,
                CipherListener* listener = nullptr);
// The plain bytes of an encrypted document text. WrongPassword when C does not
// match and the text does not open with the C of this password either;
// Damaged when the text is not a whole, unaltered encrypted document (a
// changed, cut or added character anywhere, text typed after it).
Result decrypt(const QString& document, const QString& password,
               CipherListener* listener = nullptr);
// The last steps of `decrypt`, with the keys already derived.
Result open(const Parts& parts, const Keys& keys, CipherListener* listener = nullptr);

} // namespace EncryptedDocument
