#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CipherListener;
class QDateTime;

// The encrypted document format, without any window.
//
// An encrypted document is text: a first line "[Secret]" + S + C (24
// characters), then the cipher text in lines of 70 characters, every line
// ended by CR LF. S is the check value of a nonce text (date, seconds since
// midnight and 16 random bytes), C the check value of S followed by the
// password. The cipher text is Stretch(DoXor(plain bytes)) keyed with the
// first line followed by the password, so the password, which the document
// does not carry, is needed to read it. Plain bytes are the text's UTF-8
// bytes, lines ended by CR LF.
namespace EncryptedDocument {

extern const QString Marker;  // "[Secret]"
extern const QByteArray Salt; // the six digits of every check value
constexpr int LineWidth = 70;

enum class Status { Ok, WrongPassword, Damaged, NoMemory };

// True when a first line marks an encrypted document.
bool isEncrypted(const QString& firstLine);

// The 8-character password check value of `text`; nothing when the key could
// not be prepared (not enough memory).
std::optional<QByteArray> Hash(const QByteArray& text, CipherListener* listener = nullptr);

// The short date, the seconds since midnight (single precision, leading
// space) and `random` as lower-case hex.
QString nonceText(const QDateTime& now, const QByteArray& random);
// 16 bytes from the system's secure random source.
QByteArray randomBytes();

// The key of the cipher text: the first line followed by the password.
QByteArray cipherKey(const QString& firstLine, const QString& password);
// The first line of a document text (CR LF, LF or CR ended).
QString firstLine(const QString& text);
// The lines after the first, joined without their line ends.
QByteArray cipherText(const QString& text);
// `stretched` cut into lines of LineWidth, each followed by CR LF.
QByteArray wrapLines(const QByteArray& stretched);

struct Result {
    Status status = Status::Ok;
    QByteArray bytes; // the encrypted document, or the decrypted plain bytes
};

// The whole encrypted document of `plain`.
Result encrypt(const QByteArray& plain, const QString& password, const QString& nonce,
               CipherListener* listener = nullptr);
// The plain bytes of an encrypted document text. WrongPassword when C does not
// match; Damaged when the cipher text cannot be a cipher text or does not
// decrypt to UTF-8 text (altered, cut or typed into).
Result decrypt(const QString& document, const QString& password,
               CipherListener* listener = nullptr);

} // namespace EncryptedDocument
