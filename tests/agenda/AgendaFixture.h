#pragma once

// A fresh agenda file, copied from the built template, in a temporary folder.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

class AgendaFixture {
public:
    AgendaFixture() : path(dir.path() + QStringLiteral("/test.adr")) {
        QFile::copy(templatePath(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    static QString templatePath() { return QStringLiteral(VANTU_BIN_DIR "/TEMPLATE.bak"); }
    bool ok() const { return dir.isValid() && QFile::exists(path); }

    QTemporaryDir dir;
    QString path;
};
