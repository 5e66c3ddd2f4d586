/*
 * Builds the query text for the contacts book and turns box texts into stored values, list lines
 * and openable addresses. bookSql accepts a search column only if isSearchColumn finds it in
 * searchColumns; otherwise the query has no WHERE part and no ?1, so the caller must then pass no
 * parameter. webAddress and refusedWebAddress share schemeOf and isWebScheme, so they agree on
 * which schemes are opened.
 */
#include "ContactsQuery.h"

#include "CaseFold.h"
#include "NameCollation.h"

#include <QRegularExpression>

namespace ContactsQuery {

const QStringList& searchColumns() {
    static const QStringList columns{QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                     QStringLiteral("Company"),  QStringLiteral("Telephone"),
                                     QStringLiteral("City"),     QStringLiteral("Country"),
                                     QStringLiteral("Address"),  QStringLiteral("Cellular")};
    return columns;
}

bool isSearchColumn(const QString& column) {
    return searchColumns().contains(column);
}

QString bookSql(const QString& searchColumn) {
    // Only a known column name reaches the query text; the pattern is a parameter.
    QString sql = QStringLiteral("SELECT * FROM tblPhonebook");
    if (isSearchColumn(searchColumn))
        sql += QStringLiteral(" WHERE %1(%2) LIKE %1(?1)")
                   .arg(QLatin1String(CaseFold::Name), searchColumn);
    // The id as second key gives posts with equal last names a fixed order, so list rows stay put
    // between queries.
    return sql + QStringLiteral(" ORDER BY LastName COLLATE ") +
           QLatin1String(NameCollation::Name) + QStringLiteral(", id");
}

QVariant storedValue(const QString& boxText) {
    if (boxText.isEmpty())
        return QVariant();
    return boxText.trimmed();
}

QString listLine(const QString& lastName, const QString& firstName) {
    return lastName + QLatin1Char(' ') + firstName;
}

QString mailAddress(const QString& email) {
    const QString address = email.trimmed();
    if (address.isEmpty())
        return QString();
    if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("mailto:") + address;
}

namespace {

// The scheme an address starts with ("http" of "http://x"), lower case; empty
// for none. "host:8080" is a host with a port, not a scheme.
QString schemeOf(const QString& address) {
    // In "host:8080" the colon is followed by the digit 8, so the lookahead fails; the class holds
    // no colon, so no shorter match exists and the result is empty.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch match = scheme.match(address);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Compares exactly, so it relies on schemeOf's lower case: "HTTP" arrives here as "http".
bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

} // namespace

QString webAddress(const QString& webPage) {
    const QString address = webPage.trimmed();
    if (address.isEmpty())
        return QString();
    const QString scheme = schemeOf(address);
    if (scheme.isEmpty())
        return QStringLiteral("http://") + address;
    return isWebScheme(scheme) ? address : QString();
}

bool refusedWebAddress(const QString& webPage) {
    const QString scheme = schemeOf(webPage.trimmed());
    return !scheme.isEmpty() && !isWebScheme(scheme);
}

} // namespace ContactsQuery
