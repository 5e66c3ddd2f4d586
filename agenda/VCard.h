#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A small vCard reader and writer for the contacts book (vCard 4.0, RFC 6350;
// 3.0, RFC 2426; and the 2.1 files older phones still write).
//
// Reading: lines unfolded (and quoted-printable soft line breaks joined), a
// group prefix ("item1.EMAIL") ignored, values unescaped (\, \; \\ \n),
// ENCODING=QUOTED-PRINTABLE / BASE64 / b and CHARSET (UTF-8, ISO-8859-1,
// Windows-1252) decoded. N, FN, ORG, ADR, TEL (cell or voice), EMAIL, URL,
// NOTE and PHOTO (base64 or a data: URI, at most MaxPhotoBytes) fill a
// Contact; the first of each kind wins. A file whose cards are not whole
// (no BEGIN:VCARD, a missing END:VCARD) is refused as a whole with the reason.
//
// Writing: CR LF lines folded at 75 octets without splitting a UTF-8
// sequence, texts escaped, the photo inline as base64 (3.0) or a data: URI (4.0).
namespace VCard {

constexpr int MaxPhotoBytes = 1024 * 1024;

struct Contact {
    QString lastName, firstName, company;
    QString address, postalCode, city, country;
    QString telephone, cellular, email, webPage, memo;
    QByteArray photo;  // the picture file's bytes
    QString photoType; // "jpeg", "png", ... (lower case), when known
    bool photoTooLarge = false;
    QString formattedName; // FN; names the contact when N is missing or empty
};

enum class Version { V3, V4 };

struct ReadResult {
    QVector<Contact> contacts;
    QString error; // why the file cannot be read; no contacts then
};

ReadResult read(const QByteArray& data);
QByteArray write(const QVector<Contact>& contacts, Version version = Version::V3);

// One content line folded at 75 octets, each piece ending in CR LF.
QByteArray fold(const QByteArray& line);
// A text value with "\", ",", ";" and line breaks escaped.
QString escape(const QString& value);

} // namespace VCard
