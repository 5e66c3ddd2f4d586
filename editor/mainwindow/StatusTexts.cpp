#include "StatusTexts.h"

#include <QDateTime>
#include <QFileInfo>

QString StatusTexts::selection(int selStart, int selLength, int line, int lineCount,
                               int lineStart) {
    const int p = selStart + 1;
    QString text = QStringLiteral("Pos: ") + QString::number(p);
    if (selLength > 0)
        text += QLatin1Char(':') + QString::number(selLength);
    text += QStringLiteral("  Ln ") + QString::number(line + 1) + QLatin1Char('/') +
            QString::number(lineCount) + QStringLiteral("  Col ") + QString::number(p - lineStart) +
            QLatin1Char(' ');
    return text;
}

QString StatusTexts::fileSize(qint64 bytes) {
    return QStringLiteral("File Size: ") + QString::number(bytes) + QStringLiteral(" Bytes");
}

QString StatusTexts::modified(const QDateTime& lastWrite) {
    return QStringLiteral("Mod: ") + lastWrite.toString(QStringLiteral("d.M.yyyy H:m:s"));
}

QString StatusTexts::modifiedNow(const QDateTime& now) {
    return QStringLiteral("Mod: ") + now.toString(QStringLiteral("d/M/yyyy H:mm:ss")) +
           QLatin1Char(' ');
}

StatusTexts::FileStatus StatusTexts::forCaption(const QString& caption, const QDateTime& now) {
    // A document without a file has a caption that names none; a folder is
    // not a document file either.
    const QFileInfo entry(caption);
    if (caption.isEmpty() || !entry.isFile())
        return {fileSize(0), modifiedNow(now)};
    // Shown in local time, like the time of an unsaved document beside it.
    const QDateTime lastWrite = entry.lastModified();
    return {fileSize(entry.size()), lastWrite.isValid() ? modified(lastWrite) : modifiedNow(now)};
}
