#include "EncryptedDocument.h"

#include "Cipher.h"
#include "RandomGenerator.h"

#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>

#include <sodium.h>

namespace EncryptedDocument {

const QString Marker = QStringLiteral("[Secret]");
const QByteArray Salt = QByteArrayLiteral("604821");

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

bool isEncrypted(const QString& firstLine) {
    return firstLine.startsWith(Marker);
}

std::optional<QByteArray> Hash(const QByteArray& text, CipherListener* listener) {
    Cipher cipher(listener);
    const QByteArray salted = text + Salt;
    if (!cipher.setKeyString(salted))
        return std::nullopt;
    cipher.setText(salted);
    cipher.DoXor();
    cipher.Stretch();
    if (!cipher.setKeyString(cipher.Text()))
        return std::nullopt;
    cipher.setText(Salt);
    cipher.DoXor();
    cipher.Stretch();
    return cipher.Text();
}

QString nonceText(const QDateTime& now, const QByteArray& random) {
    const float seconds = float(now.time().msecsSinceStartOfDay()) / 1000.0f;
    return QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           QString::number(double(seconds), 'g', 7) + QString::fromLatin1(random.toHex());
}

QByteArray randomBytes() {
    QByteArray bytes(16, Qt::Uninitialized);
    RandomGenerator::shared(); // the library is initialised with it
    randombytes_buf(bytes.data(), std::size_t(bytes.size()));
    return bytes;
}

QByteArray cipherKey(const QString& firstLine, const QString& password) {
    return (firstLine + password).toUtf8();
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
    lines.reserve(stretched.size() + (stretched.size() / LineWidth + 1) * 2);
    for (qsizetype from = 0; from < stretched.size(); from += LineWidth) {
        lines += stretched.mid(from, LineWidth);
        lines += "\r\n";
    }
    return lines;
}

Result encrypt(const QByteArray& plain, const QString& password, const QString& nonce,
               CipherListener* listener) {
    const std::optional<QByteArray> s = Hash(nonce.toUtf8(), listener);
    if (!s)
        return {Status::NoMemory, {}};
    const std::optional<QByteArray> c = Hash(*s + password.toUtf8(), listener);
    if (!c)
        return {Status::NoMemory, {}};
    const QString first = Marker + QString::fromLatin1(*s + *c);
    Cipher cipher(listener);
    if (!cipher.setKeyString(cipherKey(first, password)))
        return {Status::NoMemory, {}};
    cipher.setText(plain);
    cipher.DoXor();
    cipher.Stretch();
    return {Status::Ok, first.toLatin1() + "\r\n" + wrapLines(cipher.Text())};
}

Result decrypt(const QString& document, const QString& password, CipherListener* listener) {
    const QString first = firstLine(document);
    const QByteArray s = first.mid(8, 8).toUtf8();
    const std::optional<QByteArray> c = Hash(s + password.toUtf8(), listener);
    if (!c)
        return {Status::NoMemory, {}};
    if (first.indexOf(QString::fromLatin1(*c)) != 16)
        return {Status::WrongPassword, {}};
    Cipher cipher(listener);
    if (!cipher.setKeyString(cipherKey(first, password)))
        return {Status::NoMemory, {}};
    cipher.setText(cipherText(document));
    if (!cipher.Shrink())
        return {Status::Damaged, {}};
    cipher.DoXor();
    if (!isUtf8(cipher.Text()))
        return {Status::Damaged, {}};
    return {Status::Ok, cipher.Text()};
}

} // namespace EncryptedDocument
