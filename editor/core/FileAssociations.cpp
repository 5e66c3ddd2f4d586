/*
 * Makes the editor the default program for the ticked file types, or withdraws it, by editing the
 * user's desktop entry and mimeapps.list. associate drives the work: it picks the entry name, has
 * the desktop entry written unless an installed one exists, then passes the text of mimeapps.list
 * through withDefault once per type and writes the result once at the end. Files whose text would
 * stay the same are not written, and a failed file write shows in the returned bool.
 */
#include "FileAssociations.h"

#include "AppPaths.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString defaultsHeader = QStringLiteral("[Default Applications]");

// A missing file reads as empty text, which lets the callers start a new one from nothing.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes only when the text differs from what the file holds.
bool writeIfChanged(const QString& path, const QString& text) {
    // The existence test tells a missing file from an empty one, as both read as empty text.
    if (QFileInfo::exists(path) && readText(path) == text)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old file only on commit, so a write that fails halfway leaves the
    // former content in place.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The program path as one Exec argument: quoted when it holds characters
// that desktop entries reserve, with the quoting characters escaped.
QString execArgument(const QString& path) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : path)
        quote = quote || reserved.contains(c);
    if (!quote)
        return path;
    // Example: /opt/a$b/quillo first becomes /opt/a\$b/quillo, then /opt/a\\$b/quillo, and is put
    // in quotes. A path that is special only for a space just gets the quotes.
    QString escaped;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // The key file format reads "\\" as one backslash, so each doubles again.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The desktop entries of a default line, without empty ones.
QStringList entriesOf(const QString& value) {
    QStringList entries = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& entry : entries)
        entry = entry.trimmed();
    return entries;
}

// Where a section ending before `sectionEnd` takes a new line: after its
// last line that is not empty.
int endOfEntries(const QStringList& lines, int sectionEnd) {
    // With a header, one entry, a blank line and the next header at index 3, this returns 2, so
    // the new line lands before the blank one. The section's own header stops the walk.
    while (sectionEnd > 0 && lines.at(sectionEnd - 1).trimmed().isEmpty())
        --sectionEnd;
    return sectionEnd;
}

} // namespace

// The order matters: associate matches its ticks to these types by position.
const QList<FileAssociations::FileType>& FileAssociations::types() {
    static const QList<FileType> list = {
        {QStringLiteral("Text files (*.txt)"), QStringLiteral("AssociateTXT"),
         QStringLiteral("text/plain")},
        {QStringLiteral("Ini files (*.ini)"), QStringLiteral("AssociateINI"),
         QStringLiteral("application/x-wine-extension-ini")},
        {QStringLiteral("Setup Information (*.inf)"), QStringLiteral("AssociateINF"),
         QStringLiteral("application/x-wine-extension-inf")},
        {QStringLiteral("Bat files MS-DOS (*.bat)"), QStringLiteral("AssociateBAT"),
         QStringLiteral("application/x-bat")},
    };
    return list;
}

// The tool is looked up once here; when it is not found the path stays empty and
// refreshDesktopDatabase does nothing.
FileAssociations::FileAssociations(const QString& programPath)
    : program(programPath),
      databaseTool(QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"))) {}

QString FileAssociations::desktopFileName() {
    return QStringLiteral("vantu-quillo.desktop");
}

QString FileAssociations::installedDesktopFileName() {
    return QStringLiteral("org.vantu.Quillo.desktop");
}

QString FileAssociations::desktopFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/applications/") + desktopFileName();
}

QString FileAssociations::mimeAppsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

QString FileAssociations::desktopEntryText(const QStringList& mimeTypes) const {
    // %f is no place marker for arg(), so it stays in the Exec line, where the desktop puts the
    // file to open.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vantu Quillo\n"
                          "GenericName=Text Editor\n"
                          "Exec=%1 %f\n"
                          "Icon=accessories-text-editor\n"
                          "Terminal=false\n"
                          "Categories=Utility;TextEditor;\n"
                          "MimeType=%2;\n")
        .arg(execArgument(program), mimeTypes.join(QLatin1Char(';')));
}

// Works on text alone. For text/plain=a.desktop;b.desktop; and the entry b.desktop, ticked gives
// text/plain=b.desktop;a.desktop; and not ticked gives text/plain=a.desktop; so other programs
// keep their place in order.
QString FileAssociations::withDefault(const QString& mimeApps, const QString& mimeType, bool ours,
                                      const QString& entry) {
    QStringList lines = mimeApps.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element after the split; it is dropped here and the
    // break is added again at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString prefix = mimeType + QLatin1Char('=');
    // While sectionEnd equals the number of lines the section counts as still open; the next
    // header closes it, and lines after that are no longer matched.
    int section = -1, found = -1, sectionEnd = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (section >= 0 && sectionEnd == int(lines.size()))
                sectionEnd = i;
            if (line == defaultsHeader)
                section = i;
        } else if (section >= 0 && sectionEnd == int(lines.size()) && line.startsWith(prefix)) {
            found = i;
        }
    }
    QStringList entries =
        found >= 0 ? entriesOf(lines.at(found).trimmed().mid(prefix.size())) : QStringList();
    // Nothing to withdraw: the text goes back untouched, with its spacing and line ends.
    if (!ours && !entries.contains(entry))
        return mimeApps;
    // Removing before prepending moves an entry already listed to the front instead of listing it
    // twice.
    entries.removeAll(entry);
    if (ours)
        entries.prepend(entry);
    const QString line = prefix + entries.join(QLatin1Char(';')) + QLatin1Char(';');
    // A type left without any program loses its whole line rather than keeping an empty value.
    if (found >= 0 && entries.isEmpty())
        lines.removeAt(found);
    else if (found >= 0)
        lines[found] = line;
    else if (ours && section >= 0)
        lines.insert(endOfEntries(lines, sectionEnd), line);
    else if (ours)
        lines << defaultsHeader << line;
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// When `ticked` is shorter than the list of types, the types beyond its end keep their settings.
bool FileAssociations::associate(const QList<bool>& ticked) const {
    const bool installed =
        !platform::AppPaths::installedDesktopEntry(program, installedDesktopFileName()).isEmpty();
    // The defaults must name the desktop entry that is really there: the installed one if found,
    // else the user's own, which writeDesktopEntry creates.
    const QString entry = installed ? installedDesktopFileName() : desktopFileName();
    QStringList mimeTypes;
    for (int i = 0; i < types().size() && i < ticked.size(); ++i)
        if (ticked.at(i))
            mimeTypes << types().at(i).mimeType;
    bool written = installed || writeDesktopEntry(mimeTypes);
    QString mimeApps = readText(mimeAppsPath());
    const QString before = mimeApps;
    for (int i = 0; i < types().size() && i < ticked.size(); ++i) {
        mimeApps = withDefault(mimeApps, types().at(i).mimeType, ticked.at(i), entry);
        // The tick is stored whether or not the files can be written.
        SettingsStore::write(QStringLiteral("Associations"), types().at(i).switchKey,
                             ticked.at(i) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // The write comes first in the expression, so a failed desktop entry does not prevent it but
    // still makes the result false.
    if (mimeApps != before)
        written = writeIfChanged(mimeAppsPath(), mimeApps) && written;
    return written;
}

// The entry declares the ticked types only, and goes with the last of them.
bool FileAssociations::writeDesktopEntry(const QStringList& mimeTypes) const {
    const QString path = desktopFilePath();
    const QString before = readText(path);
    bool written = true;
    // With no type ticked the entry has to be gone, so one that never existed counts as success.
    if (mimeTypes.isEmpty())
        written = !QFileInfo::exists(path) || QFile::remove(path);
    else
        written = writeIfChanged(path, desktopEntryText(mimeTypes));
    // Comparing the text on disk catches creation, change and removal alike, and spares starting
    // the tool when nothing changed.
    if (readText(path) != before)
        refreshDesktopDatabase();
    return written;
}

void FileAssociations::refreshDesktopDatabase() const {
    if (databaseTool.isEmpty())
        return;
    QProcess tool;
    tool.setProgram(databaseTool);
    // The tool is given the folder of the desktop entries, not the single file.
    tool.setArguments({QFileInfo(desktopFilePath()).absolutePath()});
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start();
    // Blocks the caller for at most 2 seconds until the start and 10 until the end; how the tool
    // fares does not affect the result of associate.
    if (tool.waitForStarted(2000))
        tool.waitForFinished(10000);
}
