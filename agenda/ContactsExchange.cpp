/*
 * Moves contacts between tblPhonebook and vCard data. Export reads rows into VCard::Contact
 * values, loads their photo files and saves the written cards. Import parses the data first, then
 * inserts the new contacts in one transaction while PhotoFiles writes their pictures to a folder.
 * Rows and pictures stand or fall together: an exception or a cancel before the commit rolls back
 * the rows and deletes the pictures this import created.
 */
#include "ContactsExchange.h"

#include "Connection.h"
#include "DbError.h"
#include "FileSaver.h"
#include "Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ContactsExchange {

namespace {

// The columns 1 to 13 of tblPhonebook, in order.
const char* const columns = "LastName, FirstName, Company, Address, PostalCode, City, Country, "
                            "Telephone, Cellular, Email, WebPage, Photo, Memo";

// The type is the lower-case suffix, with "jpg" spelled "jpeg": "Me.JPG" gives "jpeg".
// PhotoFiles::store turns it back into "jpg" for the file name.
QString photoTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") ? QStringLiteral("jpeg") : suffix;
}

// A photo that is missing, unreadable or over the size limit leaves the contact without one and
// does not fail the export.
void loadPhoto(VCard::Contact& contact, const QString& path) {
    QFile file(path);
    if (path.isEmpty() || file.size() > VCard::MaxPhotoBytes || !file.open(QIODevice::ReadOnly))
        return;
    contact.photo = file.readAll();
    contact.photoType = photoTypeOf(path);
}

} // namespace

// An id above 0 selects that one contact; 0 or less reads the whole book.
QVector<VCard::Contact> readContacts(Connection& connection, qint64 id) {
    QString sql = QStringLiteral("SELECT %1 FROM tblPhonebook").arg(QLatin1String(columns));
    QVariantList params;
    if (id > 0) {
        sql += QStringLiteral(" WHERE id = ?1");
        params << id;
    }
    Statement query(connection.handle(), sql + QStringLiteral(" ORDER BY LastName, id"));
    query.bind(params);
    QVector<VCard::Contact> contacts;
    while (query.step()) {
        VCard::Contact c;
        // Must follow the order of `columns`: entries 0 to 10 are filled by position, and the
        // photo path and memo come after them as 11 and 12.
        QString* fields[] = {&c.lastName,   &c.firstName, &c.company, &c.address,
                             &c.postalCode, &c.city,      &c.country, &c.telephone,
                             &c.cellular,   &c.email,     &c.webPage};
        for (int i = 0; i < 11; ++i)
            *fields[i] = query.column(i).toString();
        loadPhoto(c, query.column(11).toString());
        c.memo = query.column(12).toString();
        contacts.append(c);
    }
    return contacts;
}

QString exportFile(Connection& connection, qint64 id, const QString& fileName, int* written) {
    QVector<VCard::Contact> contacts;
    try {
        contacts = readContacts(connection, id);
    } catch (const DbError& error) {
        return QStringLiteral("The posts could not be read: %1").arg(error.text());
    }
    const FileSaver::Result saved = FileSaver::save(fileName, VCard::write(contacts));
    if (written)
        *written = saved.ok ? int(contacts.size()) : 0;
    return saved.ok ? QString() : saved.error;
}

namespace {

// The separator U+001F keeps the parts apart, so "Ann" + "a" and "An" + "na" give different keys.
QString duplicateKey(const QString& last, const QString& first, const QString& email) {
    return last.toCaseFolded() + QChar(0x1F) + first.toCaseFolded() + QChar(0x1F) +
           email.toCaseFolded();
}

QSet<QString> existingKeys(Connection& connection) {
    Statement query(connection.handle(),
                    QStringLiteral("SELECT LastName, FirstName, Email FROM tblPhonebook"));
    QSet<QString> keys;
    while (query.step())
        keys.insert(duplicateKey(query.column(0).toString(), query.column(1).toString(),
                                 query.column(2).toString()));
    return keys;
}

// Writes photos named after their contents; takes the new files away again
// unless kept (the import was committed).
class PhotoFiles {
public:
    // The destructor deletes what store() created unless keep() was called first.
    explicit PhotoFiles(const QString& folder) : folder(folder) {}
    ~PhotoFiles() {
        if (!kept)
            for (const QString& path : created)
                QFile::remove(path);
    }
    // The path of the stored photo; empty when it could not be written.
    QString store(const VCard::Contact& contact) {
        const QString type =
            contact.photoType.isEmpty() ? QStringLiteral("jpeg") : contact.photoType;
        // The first 16 hex digits of the hash name the file, so the same picture arriving twice is
        // stored once.
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(contact.photo, QCryptographicHash::Sha1).toHex().left(16));
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') +
                             (type == QLatin1String("jpeg") ? QStringLiteral("jpg") : type);
        // A file that was already there is not added to `created`: an import that fails must not
        // delete a picture other contacts may use.
        if (QFileInfo::exists(path))
            return path;
        if (!QDir().mkpath(folder) || !FileSaver::save(path, contact.photo).ok)
            return {};
        created << path;
        return path;
    }
    void keep() { kept = true; }

private:
    QString folder;
    QStringList created;
    bool kept = false;
};

// Blank text becomes an invalid QVariant instead of an empty string.
QVariant stored(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

ImportSummary importData(Connection& connection, const QByteArray& data, const QString& photoFolder,
                         const ImportProgress& progress) {
    ImportSummary summary;
    const VCard::ReadResult file = VCard::read(data);
    if (!file.error.isEmpty()) {
        summary.error = file.error;
        return summary;
    }
    // Declared outside the lambda so that it outlives the transaction: on an exception the rows
    // are rolled back before the pictures are deleted.
    PhotoFiles photos(photoFolder);
    runImport(summary, [&] {
        // The write lock is taken before the existing keys are read, so no other program can add a
        // contact between that check and the inserts.
        Connection::Transaction transaction(connection);
        QSet<QString> known = existingKeys(connection);
        Statement insert(connection.handle(),
                         QStringLiteral("INSERT INTO tblPhonebook (%1) VALUES (?1, ?2, ?3, ?4, "
                                        "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)")
                             .arg(QLatin1String(columns)));
        const qint64 total = file.contacts.size();
        for (qint64 i = 0; i < total; ++i) {
            // Progress is reported every 64 cards: 150 cards report at 0, 64 and 128, then once
            // more at the end. A false answer cancels the import.
            if (i % 64 == 0 && progress && !progress(i, total))
                throw ImportCancelled{};
            VCard::Contact c = file.contacts.at(i);
            QString* texts[] = {&c.lastName,   &c.firstName, &c.company, &c.address,
                                &c.postalCode, &c.city,      &c.country, &c.telephone,
                                &c.cellular,   &c.email,     &c.webPage};
            int cut = cutToLimit(c.memo, MemoLength);
            for (QString* text : texts) {
                *text = text->trimmed();
                // Trimmed first, so that surrounding spaces do not use up the length limit.
                cut += cutToLimit(*text, BoxLength);
            }
            // Tested after trimming, so names made of spaces count as missing; a card with only a
            // company is skipped too.
            if (c.lastName.isEmpty() && c.firstName.isEmpty()) {
                summary.skip(QStringLiteral("card without a name"),
                             QStringLiteral("cards without a name"));
                continue;
            }
            const QString key = duplicateKey(c.lastName, c.firstName, c.email);
            if (known.contains(key)) {
                summary.skip(QStringLiteral("already in the book"),
                             QStringLiteral("already in the book"));
                continue;
            }
            // Added at once, so a second card with the same names and email later in the same data
            // is also skipped.
            known.insert(key);
            // Comes after the skip checks, so that shortened text is noted just for cards that go
            // on to be inserted.
            summary.noteCut(cut);
            if (c.photoTooLarge)
                summary.addNote(QStringLiteral("The photo of %1 %2 is larger than %3 KB and was "
                                               "left out.")
                                    .arg(c.lastName, c.firstName)
                                    .arg(VCard::MaxPhotoBytes / 1024));
            // If the picture cannot be written, store() gives an empty path and the contact is
            // imported without a photo.
            const QString photo = c.photo.isEmpty() ? QString() : photos.store(c);
            QVariantList values;
            for (QString* text : texts)
                values << stored(*text);
            // Photo and memo complete the list: the 11 texts fill ?1 to ?11, these two ?12 and
            // ?13.
            values << stored(photo) << stored(c.memo);
            insert.run(values);
            summary.addImported();
        }
        // The last chance to cancel, still before the commit.
        if (progress && !progress(total, total))
            throw ImportCancelled{};
        transaction.commit();
        // Reached just when COMMIT succeeded; if it throws, the new pictures are deleted.
        photos.keep();
    });
    return summary;
}

ImportSummary importFile(Connection& connection, const QString& fileName,
                         const QString& photoFolder, const ImportProgress& progress) {
    return importFileBytes(fileName, [&](const QByteArray& data) {
        return importData(connection, data, photoFolder, progress);
    });
}

} // namespace ContactsExchange
