#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The contacts book's queries and value rules, without a window.
namespace ContactsQuery {

// Columns of tblPhonebook by position (1 to 13 belong to the boxes txtPers(0) to (12)).
enum Column {
    Id = 0,
    LastName,
    FirstName,
    Company,
    Address,
    PostalCode,
    City,
    Country,
    Telephone,
    Cellular,
    Email,
    WebPage,
    Photo,
    Memo
};
constexpr int FirstBoxColumn = LastName;
constexpr int BoxCount = 13;

// The eight columns a search may use, in the order of the search options.
const QStringList& searchColumns();
bool isSearchColumn(const QString& column);

// All posts sorted by last name, or, for a search column, only those whose
// column matches the LIKE pattern given as parameter ?1, letter case ignored
// in every script.
QString bookSql(const QString& searchColumn = QString());

// What a box stores: null when empty, else its text without surrounding spaces.
QVariant storedValue(const QString& boxText);

// A line of the post list: the last name, a space, the first name.
QString listLine(const QString& lastName, const QString& firstName);

// The address the mail and web buttons open, or an empty text for nothing.
QString mailAddress(const QString& email);
// http, https and ftp addresses as they are; "http://" before a text without a
// scheme (a host name); nothing for any other scheme (see refusedWebAddress).
QString webAddress(const QString& webPage);
// True when the web box names a scheme the browser must not be given (file:,
// javascript:, ...).
bool refusedWebAddress(const QString& webPage);

} // namespace ContactsQuery
