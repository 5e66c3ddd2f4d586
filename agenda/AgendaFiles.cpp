#include "AgendaFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AgendaFiles {

namespace {

QString copyFailed(const QString& source, const QString& target, const QString& reason) {
    return QStringLiteral("The agenda \"%1\" could not be copied to \"%2\":\n%3")
        .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), reason);
}

bool sameFile(const QString& a, const QString& b) {
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString fileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString copyAgenda(const QString& source, const QString& target) {
    if (sameFile(source, target))
        return QString(); // already there
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copyFailed(source, target, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return copyFailed(source, target, out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return copyFailed(source, target, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return copyFailed(source, target, in.errorString());
    if (!out.commit())
        return copyFailed(source, target, out.errorString());
    return QString();
}

QString backupName(const QString& agenda, const QDate& date) {
    return QFileInfo(agenda).completeBaseName() + QLatin1Char('-') +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".adr");
}

QString backupAgenda(const QString& agenda, const QString& target) {
    if (sameFile(agenda, target))
        return copyFailed(agenda, target,
                          QStringLiteral("The backup would be the agenda itself. Please choose "
                                         "another name or folder for the backup."));
    const QString error = copyAgenda(agenda, target);
    if (!error.isEmpty())
        return error;
    const QFileInfo copy(target);
    if (!copy.exists() || copy.size() != QFileInfo(agenda).size())
        return copyFailed(agenda, target, QStringLiteral("The copy is not complete."));
    return QString();
}

QString createFromTemplate(const QString& templatePath, const QString& target) {
    if (!QFileInfo(templatePath).isFile())
        return QStringLiteral("The empty agenda \"%1\" that new agendas are made from is "
                              "missing, so \"%2\" was not created.\nPlease reinstall the program.")
            .arg(QDir::toNativeSeparators(templatePath), QDir::toNativeSeparators(target));
    return copyAgenda(templatePath, target);
}

QString restoreTarget(const QString& chosen, const QString& folder) {
    return folder + QLatin1Char('/') + fileNamePart(chosen);
}

} // namespace AgendaFiles
