/*
 * Carries one SQLite statement from preparing to finalizing. bind() rewinds it and sets the
 * parameters through bindValue(), which brings each value into its stored form with storable().
 * step() then goes from row to row, and column() reads the current row, so it needs a step() that
 * returned true. Errors in preparing, binding and stepping end in fail(), which throws.
 */
#include "Statement.h"

#include "DbError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

Statement::Statement(sqlite3* db, const QString& sql) : db(db) {
    QByteArray text = sql.toUtf8();
    // Only the first statement in the text is prepared. On an error SQLite leaves `stmt` null, so
    // nothing is left to finalize when the constructor throws.
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement::~Statement() {
    sqlite3_finalize(stmt);
}

void Statement::fail(int rc) const {
    // The extended code is more exact than `rc`: a broken UNIQUE constraint gives 2067 instead of
    // 19.
    int code = db ? sqlite3_extended_errcode(db) : rc;
    QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(code ? code : rc, message);
}

// Reduces every value to what bindValue() tells apart: invalid, qint64, double, QByteArray or
// text. Types not listed are stored as their toString() text.
QVariant Statement::storable(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        return value;
    default:
        return value.toString();
    }
}

void Statement::bindValue(int position, const QVariant& raw) {
    QVariant value = storable(raw);
    int rc;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(stmt, position);
    } else if (value.metaType().id() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(stmt, position, value.toLongLong());
    } else if (value.metaType().id() == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt, position, value.toDouble());
    } else if (value.metaType().id() == QMetaType::QByteArray) {
        QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `bytes` is gone at the
        // end of this block.
        rc = sqlite3_bind_blob64(stmt, position, bytes.constData(), quint64(bytes.size()),
                                 SQLITE_TRANSIENT);
    } else {
        QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, position, text.constData(), quint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void Statement::bind(const QVariantList& params) {
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    reset();
    // A reset keeps the old bindings; clearing them makes parameters beyond the end of `params`
    // NULL.
    sqlite3_clear_bindings(stmt);
    for (int i = 0; i < params.size(); ++i)
        bindValue(i + 1, params.at(i));
}

bool Statement::step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run before the exception leaves. The reset reports the same error again, so
    // fail() still finds its code and message.
    sqlite3_reset(stmt);
    fail(rc);
}

void Statement::reset() {
    sqlite3_reset(stmt);
}

void Statement::run(const QVariantList& params) {
    bind(params);
    while (step()) {
    }
    reset();
}

QVariant Statement::column(int index) const {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT:
        // The explicit length keeps text with embedded zero characters whole. The result is a
        // copy, as SQLite's buffer lasts only until the next step or reset.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, index)),
                                 sqlite3_column_bytes(stmt, index));
    case SQLITE_BLOB:
        // For an empty blob SQLite returns a null pointer with length 0, which still gives a valid
        // QVariant, unlike NULL.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, index)),
                          sqlite3_column_bytes(stmt, index));
    default:
        return QVariant();
    }
}
