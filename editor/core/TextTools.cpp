/*
 * Sorting is a round trip through a file: the box's text is written out, read back, cut into
 * trimmed lines, ordered, written again and loaded into the box. The line splitting and ordering
 * work on plain strings and need no box. The date, time and case functions are independent of the
 * sort and depend only on their arguments.
 */
#include "TextTools.h"

#include "RichTextBox.h"
#include "SortLines.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Only spaces go; tabs stay and take part in the sort. A line of spaces alone becomes empty but
// still counts as a line.
QString trimBlanks(QStringView line) {
    qsizetype start = 0, end = line.size();
    while (start < end && line.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.mid(start, end - start).toString();
}

bool readScratch(const QString& path, QString& text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    // readAll has no failure result of its own, so a read that broke off shows only in the file's
    // error state.
    if (file.error() == QFileDevice::NoError)
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// A plain write: the scratch file lives for one command, so it is not worth
// waiting for the disk to confirm it (as saving a document does).
bool writeScratch(const QString& path, const QString& text, QString* error) {
    QFile file(path);
    // The write is checked against the UTF-8 byte count, which differs from the text length
    // outside ASCII. The flush brings out errors that buffering would otherwise hide until the
    // file closes.
    const QByteArray bytes = text.toUtf8();
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes) == bytes.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

QStringList TextTools::sortableLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // "b \r\na\r\n" has size 7: the CR at 2 ends "b" and moves start to 4, the CR at 5 ends "a"
    // and moves start to 7, so the loop stops with two lines. A lone LF does not break a line.
    while (start < size) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        if (end < 0)
            end = size;
        lines << trimBlanks(QStringView(text).mid(start, end - start));
        start = end + 1;
        if (start < size && text.at(start) == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

QString TextTools::sortedText(const QString& text, bool descending) {
    QStringList lines = sortableLines(text);
    SortLines::sort(lines);
    if (descending)
        std::reverse(lines.begin(), lines.end());
    QString sorted;
    // Trimming only shortens lines, so the text size plus one CR LF per line is enough room.
    sorted.reserve(text.size() + 2 * lines.size());
    for (const QString& line : lines) {
        sorted += line;
        sorted += QLatin1String("\r\n");
    }
    return sorted;
}

bool TextTools::sortDocument(RichTextBox& box, const QString& scratchPath, bool descending,
                             QString* error) {
    // Taken before the load, so that it can be put back on the box afterwards.
    const TextFileFormat format =
        box.fileType() == RichTextBox::rtfText ? box.fileFormat() : TextFileFormat::newDocument();
    QString text;
    // The chain stops at the first failure, so the box is loaded only once the sorted text is on
    // disk, and `error` tells of the step that failed.
    bool done = writeScratch(scratchPath, box.Text(), error) &&
                readScratch(scratchPath, text, error) &&
                writeScratch(scratchPath, sortedText(text, descending), error) &&
                box.LoadFile(scratchPath, RichTextBox::rtfText, error);
    // Runs after success and failure alike, so `scratchPath` must not name a file worth keeping.
    QFile::remove(scratchPath);
    if (done)
        box.setFileFormat(RichTextBox::rtfText, format);
    return done;
}

QString TextTools::longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removes the blanks before the zone as well: "HH:mm:ss t" becomes "HH:mm:ss". The trim below
    // handles a zone that stood first.
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return format.trimmed();
}

QString TextTools::stamp(Stamp kind, const QDateTime& when, const QLocale& locale) {
    switch (kind) {
    case Stamp::TimeDate:
        // The date comes first, despite the order in the name.
        return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
               locale.toString(when.time(), longTimeFormat(locale));
    case Stamp::LongDate:
        return locale.toString(when.date(), QLocale::LongFormat);
    case Stamp::ShortDate:
        return locale.toString(when.date(), QLocale::ShortFormat);
    case Stamp::LongTime:
        return locale.toString(when.time(), longTimeFormat(locale));
    case Stamp::ShortTime:
        return locale.toString(when.time(), QLocale::ShortFormat);
    }
    return QString();
}

// The result can differ in length, as "ß" becomes "SS" in upper case.
QString TextTools::changeCase(const QString& text, bool upper, const QLocale& locale) {
    return upper ? locale.toUpper(text) : locale.toLower(text);
}
