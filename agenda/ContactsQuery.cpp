#include "ContactsQuery.h"

#include <QUrl>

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
        sql += QStringLiteral(" WHERE ") + searchColumn + QStringLiteral(" LIKE ?1");
    return sql + QStringLiteral(" ORDER BY LastName, id");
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

QString webAddress(const QString& webPage) {
    const QString address = webPage.trimmed();
    if (address.isEmpty())
        return QString();
    // Only web addresses go to the browser; anything else is taken as a host name.
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return address;
    return QStringLiteral("http://") + address;
}

} // namespace ContactsQuery
