/*
 * Makes Qt's Unicode case folding callable from SQL: install() registers fold(), which SQLite then
 * runs for each call of the function.
 */
#include "CaseFold.h"

#include <QString>

#include <sqlite3.h>

namespace {

void fold(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its byte count, since fetching may convert the value to UTF-8 and
    // change its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArray folded =
        QString::fromUtf8(text, sqlite3_value_bytes(value)).toCaseFolded().toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

int CaseFold::install(sqlite3* db) {
    return sqlite3_create_function_v2(db, Name, 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, fold, nullptr, nullptr, nullptr);
}
