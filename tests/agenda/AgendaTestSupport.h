#pragma once

// Helpers shared by the agenda tests: whole files read and written, writable
// copies of the built template agenda, and events put straight into tblCal.

#include "Connection.h"
#include "Statement.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <sqlite3.h>

// The whole file, or nothing when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Copies an agenda to `path` and lets the owner write the copy, whatever the
// source allowed; false when the copy failed.
inline bool copyWritable(const QString& source, const QString& path) {
    const bool copied = QFile::copy(source, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return copied;
}

inline void insertCalEvent(Connection& cn, const QDate& day, const QString& time,
                           const QString& description, const QString& memo, int alert,
                           const QVariant& sound) {
    cn.execute(QStringLiteral("INSERT INTO tblCal (datum, tid, description, memo, alert, sound) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
               {day, time, description, memo, alert, sound});
}

// Every row of both tables of an agenda, one text per row: what a copy must hold.
inline QStringList agendaRows(const QString& path) {
    Connection cn(path);
    QStringList rows;
    for (const char* table : {"tblCal", "tblPhonebook"}) {
        Statement query(cn.handle(),
                        QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (query.step()) {
            QStringList fields{QLatin1String(table)};
            for (int i = 0; i < sqlite3_column_count(query.handle()); ++i)
                fields << query.column(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// A fresh agenda file, copied from the built template, in a temporary folder.
class AgendaFixture {
public:
    AgendaFixture() : path(dir.path() + QStringLiteral("/test.adr")) {
        copyWritable(templatePath(), path);
    }
    static QString templatePath() { return QStringLiteral(VANTU_BIN_DIR "/TEMPLATE.bak"); }
    bool ok() const { return dir.isValid() && QFile::exists(path); }

    QTemporaryDir dir;
    QString path;
};

// Another program's exclusive lock on an agenda, held until release() or the
// end of the scope. The agenda's connections wait only briefly for it, so a
// test sees "database is locked" quickly.
class AgendaLock {
public:
    explicit AgendaLock(const QString& path) : other(path) {
        Connection::setBusyTimeoutMs(150);
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~AgendaLock() { release(); }
    void release() {
        if (other.isOpen())
            other.execute(QStringLiteral("ROLLBACK"));
        other.close();
    }

private:
    Connection other;
};
