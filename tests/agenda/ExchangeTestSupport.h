#pragma once

// Helpers of the exchange tests: tblCal rows read back in a comparable form,
// and what an independent parser (python3-vobject) makes of a file.

#include "Connection.h"
#include "Statement.h"

#include <QProcess>
#include <QStringList>

// "yyyy-MM-dd HH:mm:ss|description|memo|alert" per row, in date order.
inline QStringList calRows(Connection& cn) {
    Statement q(cn.handle(), QStringLiteral("SELECT datum, tid, description, memo, alert FROM "
                                            "tblCal ORDER BY datum, tid, description"));
    QStringList rows;
    while (q.step())
        rows << QStringLiteral("%1 %2|%3|%4|%5")
                    .arg(q.column(0).toString(), q.column(1).toString(), q.column(2).toString(),
                         q.column(3).toString(), q.column(4).toString());
    return rows;
}

// Runs a python3 script with vobject on `file`; its standard output (UTF-8),
// or a text starting with "FAILED" and the error output.
inline QString vobjectOutput(const QString& script, const QString& file) {
    QProcess python;
    // Debian's own interpreter: python3-vobject is installed for it.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QStringLiteral("FAILED ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}
