#include "NameCollation.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace {

QLocale namesLocale() {
    // The C locale orders by character codes, which suits no names: take the
    // common order of the alphabet there.
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

// Names are short: decoded on the stack, a sort of thousands of names
// allocates nothing per comparison.
using NameBuffer = QVarLengthArray<QChar, 128>;

QStringView decode(const void* utf8, int length, NameBuffer& buffer) {
    buffer.resize(length); // UTF-16 never needs more units than UTF-8 has bytes
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QChar* end = decoder.appendToBuffer(
        buffer.data(), QByteArrayView(static_cast<const char*>(utf8), length));
    return QStringView(buffer.data(), end - buffer.data());
}

int compareNames(void* collator, int leftLength, const void* left, int rightLength,
                 const void* right) {
    NameBuffer a, b;
    return static_cast<const QCollator*>(collator)->compare(decode(left, leftLength, a),
                                                            decode(right, rightLength, b));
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
