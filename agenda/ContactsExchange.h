#pragma once

#include "ImportSummary.h"
#include "VCard.h"

#include <QString>

class Connection;

// vCard files in and out of the contacts book (tblPhonebook).
//
// Export writes the posts (all, or one) as vCard 3.0, each post's photo file
// inline. Import adds the cards in one transaction: a card with the same last
// name, first name and e-mail address as a post already in the book (or an
// earlier card of the file) is skipped and counted; texts are cut to the
// book's box lengths at whole characters; a photo is written as a file into
// `photoFolder` (named after its contents) and its path stored with the post.
// A damaged file, a failure or a cancel leaves the book as it was.
namespace ContactsExchange {

constexpr int BoxLength = 50; // the contacts book's box lengths
constexpr int MemoLength = 250;

// The posts sorted by last name: all of them, or the one with `id` (> 0).
QVector<VCard::Contact> readContacts(Connection& connection, qint64 id = 0);
QString exportFile(Connection& connection, qint64 id, const QString& fileName,
                   int* written = nullptr);

ImportSummary importData(Connection& connection, const QByteArray& data, const QString& photoFolder,
                         const ImportProgress& progress = {});
ImportSummary importFile(Connection& connection, const QString& fileName,
                         const QString& photoFolder, const ImportProgress& progress = {});

} // namespace ContactsExchange
