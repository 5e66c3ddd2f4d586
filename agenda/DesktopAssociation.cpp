/*
 * Registers a file type for the current user by building the text of each desktop file and writing
 * it where it differs from the disk. registerType drives the work: it either points the default
 * application at an installed entry, or writes the desktop entry, the MIME package and the icon
 * before the default that refers to them. The files find each other by name, and mimeTypeName is
 * the common source of those names, so a change to it reaches them all. The text builders touch no
 * file, and the write methods report a failure as false.
 */
#include "DesktopAssociation.h"

#include "AppPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

enum class WriteResult { Unchanged, Written, Failed };

// Replaces the file only when its content differs, through a temporary file.
WriteResult writeWhole(const QString& path, const QByteArray& content) {
    // An equal file is left untouched, which also tells writeMimePackage that its content is not
    // new. A file that is missing or cannot be read goes on to be written.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return WriteResult::Unchanged;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only in commit(), so a failed open or a short write leaves the
    // old content in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return WriteResult::Failed;
    return WriteResult::Written;
}

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Desktop entry string values escape their control characters and backslashes.
QString keyFileEscaped(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

bool isSectionHeader(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

} // namespace

DesktopAssociation::DesktopAssociation(const QString& programPath, const QString& programTitle)
    : program(programPath), title(programTitle),
      mimeTool(QStandardPaths::findExecutable(QStringLiteral("update-mime-database"))) {}

QString DesktopAssociation::mimeTypeName(const QString& typeName) {
    // "Address Book" becomes "application/x-address-book".
    return QStringLiteral("application/x-") + typeName.trimmed().toLower().replace(' ', '-');
}

QString DesktopAssociation::mimeIconName(const QString& mimeType) {
    return QString(mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString DesktopAssociation::desktopFileName() const {
    // completeBaseName drops just the last suffix: /opt/ormi.bin gives vantu-ormi.desktop.
    return QStringLiteral("vantu-") + QFileInfo(program).completeBaseName() +
           QStringLiteral(".desktop");
}

QString DesktopAssociation::desktopFilePath() const {
    return dataHome() + QStringLiteral("/applications/") + desktopFileName();
}

QString DesktopAssociation::mimePackagePath(const QString& typeName) {
    return dataHome() + QStringLiteral("/mime/packages/") + mimeIconName(mimeTypeName(typeName)) +
           QStringLiteral(".xml");
}

QString DesktopAssociation::mimeAppsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

QString DesktopAssociation::mimeIconPath(const QString& typeName) {
    return dataHome() + QStringLiteral("/icons/hicolor/48x48/mimetypes/") +
           mimeIconName(mimeTypeName(typeName)) + QStringLiteral(".png");
}

QString DesktopAssociation::execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString value = argument;
    // The order of the three layers matters: % is doubled so that it is not read as a field code,
    // then the quotes and their backslashes are added, and last keyFileEscaped doubles those
    // backslashes. The $ in /opt/a$b thus has one backslash before it after the second layer and
    // two after the third.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = false;
    for (QChar c : value)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (needsQuotes) {
        QString quoted;
        for (QChar c : value) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        value = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return keyFileEscaped(value);
}

QString DesktopAssociation::desktopEntryText(const FileType& type) const {
    // The file's path stands where the other desktop opener puts "%1".
    QString arguments = type.extraArguments.trimmed();
    // extraArguments is taken as ready Exec text and is not quoted: "-open %1" becomes "-open %f".
    arguments.replace(QStringLiteral("%1"), QStringLiteral("%f"));
    if (arguments.isEmpty())
        arguments = QStringLiteral("%f");
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + keyFileEscaped(title),
        QStringLiteral("Comment=") + keyFileEscaped(type.description),
        QStringLiteral("Exec=") + execArgument(program) + QLatin1Char(' ') + arguments,
    };
    if (!type.iconPath.isEmpty())
        lines << QStringLiteral("Icon=") + keyFileEscaped(type.iconPath);
    lines << QStringLiteral("MimeType=") + mimeTypeName(type.typeName) + QLatin1Char(';')
          << QStringLiteral("Categories=Office;Calendar;") << QStringLiteral("Terminal=false");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DesktopAssociation::mimePackageText(const FileType& type) {
    QString extension = type.extension.trimmed();
    // ".adr" and "adr" both give the pattern *.adr.
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    const QString mimeType = mimeTypeName(type.typeName);
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral(
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
        QStringLiteral("  <mime-type type=\"%1\">").arg(mimeType),
        QStringLiteral("    <comment>%1</comment>").arg(xmlEscaped(type.description)),
    };
    // The name must match the file that writeMimeIcon saves, so both come from mimeIconName.
    if (!type.iconPath.isEmpty())
        lines << QStringLiteral("    <icon name=\"%1\"/>").arg(mimeIconName(mimeType));
    lines << QStringLiteral("    <glob pattern=\"*.%1\"/>").arg(xmlEscaped(extension))
          << QStringLiteral("  </mime-type>") << QStringLiteral("</mime-info>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DesktopAssociation::withDefaultApplication(const QString& mimeApps, const QString& mimeType,
                                                   const QString& desktopFile) {
    static const QString section = QStringLiteral("[Default Applications]");
    const QString entry = mimeType + QLatin1Char('=') + desktopFile + QLatin1Char(';');
    QStringList lines = mimeApps.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element. It is dropped because the joins below add a
    // line break themselves, and the text would otherwise gain a blank line on each run.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    int header = -1;
    for (int i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].trimmed() == section)
            header = i;
    // Without the section, it goes at the end, after a blank line unless the text is empty or
    // already ends in one.
    if (header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << section << entry;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // Drop every earlier line for this type in the section, then add ours once.
    int end = header + 1;
    while (end < lines.size() && !isSectionHeader(lines[end])) {
        // For a line without '=' section() returns the whole line, so the check for '=' keeps such
        // a line from being taken for a key. After a removal the next line moves to index end, so
        // end stays where it is.
        const QString key = lines[end].section(QLatin1Char('='), 0, 0).trimmed();
        if (lines[end].contains(QLatin1Char('=')) && key == mimeType)
            lines.removeAt(end);
        else
            ++end;
    }
    // The entry goes above the blank lines that close the section, so they still separate it from
    // the next header. With the header at 0, another entry at 1, a blank line at 2 and the next
    // header at 3, end is 3 and insertAt becomes 2.
    int insertAt = end;
    while (insertAt > header + 1 && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, entry);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool DesktopAssociation::registerType(const FileType& type) const {
    // A blank type name means there is nothing to register and counts as success.
    if (type.typeName.trimmed().isEmpty())
        return true;
    if (!installedEntry.isEmpty() &&
        !platform::AppPaths::installedDesktopEntry(program, installedEntry).isEmpty())
        return writeDefaultApplication(type, installedEntry);
    bool ok = writeWhole(desktopFilePath(), desktopEntryText(type).toUtf8()) != WriteResult::Failed;
    // Each call stands before "&& ok", so a failed step is remembered but does not stop the later
    // ones.
    ok = writeMimePackage(type) && ok;
    ok = writeMimeIcon(type) && ok;
    ok = writeDefaultApplication(type, desktopFileName()) && ok;
    return ok;
}

bool DesktopAssociation::writeMimePackage(const FileType& type) const {
    const WriteResult result =
        writeWhole(mimePackagePath(type.typeName), mimePackageText(type).toUtf8());
    // An unchanged package still needs the tool when mime.cache is missing, as when the tool was
    // not found on an earlier run.
    const bool cacheMissing = !QFileInfo::exists(dataHome() + QStringLiteral("/mime/mime.cache"));
    if (result == WriteResult::Written || (result == WriteResult::Unchanged && cacheMissing))
        updateMimeDatabase();
    return result != WriteResult::Failed;
}

// Icon themes know PNG, not the icon file format, so the type's icon is kept as a PNG.
bool DesktopAssociation::writeMimeIcon(const FileType& type) const {
    if (type.iconPath.isEmpty())
        return true;
    QImage icon(type.iconPath);
    if (icon.isNull())
        return true; // the desktop shows its generic icon
    // Fits the icon inside 48 by 48 and keeps its proportions: 64 by 32 becomes 48 by 24.
    icon = icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
    }
    return writeWhole(mimeIconPath(type.typeName), png) != WriteResult::Failed;
}

bool DesktopAssociation::writeDefaultApplication(const FileType& type,
                                                 const QString& desktopFile) const {
    QString current;
    QFile file(mimeAppsPath());
    // A missing file leaves current empty, and the result then holds just the section and the
    // entry.
    if (file.open(QIODevice::ReadOnly))
        current = QString::fromUtf8(file.readAll());
    file.close();
    const QString updated =
        withDefaultApplication(current, mimeTypeName(type.typeName), desktopFile);
    return writeWhole(mimeAppsPath(), updated.toUtf8()) != WriteResult::Failed;
}

void DesktopAssociation::updateMimeDatabase() const {
    if (mimeTool.isEmpty())
        return;
    // The wait is at most about 12 seconds, 2 for the start and 10 for the end. The outcome is not
    // reported, and a tool still running on return is killed by the destructor of QProcess.
    QProcess tool;
    tool.setProgram(mimeTool);
    tool.setArguments({dataHome() + QStringLiteral("/mime")});
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start();
    if (tool.waitForStarted(2000))
        tool.waitForFinished(10000);
}
