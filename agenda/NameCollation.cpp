#include "NameCollation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <sqlite3.h>

namespace {

QLocale namesLocale() {
    // The C locale orders by character codes, which suits no names: take the
    // common order of the alphabet there.
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

int compareNames(void* collator, int leftLength, const void* left, int rightLength,
                 const void* right) {
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftLength);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightLength);
    return static_cast<const QCollator*>(collator)->compare(a, b);
}

void destroyCollator(void* collator) {
    delete static_cast<QCollator*>(collator);
}

} // namespace

int NameCollation::install(sqlite3* db) {
    auto* collator = new QCollator(namesLocale());
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // SQLite owns the collator from here and destroys it with the connection.
    return sqlite3_create_collation_v2(db, Name, SQLITE_UTF8, collator, compareNames,
                                       destroyCollator);
}
