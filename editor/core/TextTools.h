#pragma once

#include <QString>
#include <QStringList>

class QDateTime;
class QLocale;
class RichTextBox;

// The text commands of the Format menu and the Insert submenu, without their
// window: sorting the lines of a document through its scratch file, changing
// the case of a text and the date and time texts in the user's formats.
class TextTools {
public:
    // The lines of a plain text as the sort reads them back: a line ends at
    // CR or CR LF, a final break opens no further line, and the blanks around
    // each line go.
    static QStringList sortableLines(const QString& text);
    // The sorted lines, each followed by CR LF (descending: the ascending
    // order written backwards).
    static QString sortedText(const QString& text, bool descending);
    // Sorts the box's lines through the scratch file `scratchPath`, replacing
    // its content in one change; the box becomes plain text and keeps the
    // encoding and line ends of a plain file. False with `error` when the
    // scratch file cannot be written or read: the box is then unchanged.
    static bool sortDocument(RichTextBox& box, const QString& scratchPath, bool descending,
                             QString* error);

    // The insertions of the Insert submenu.
    enum class Stamp { TimeDate, LongDate, ShortDate, LongTime, ShortTime };
    static QString stamp(Stamp kind, const QDateTime& when, const QLocale& locale);
    // The locale's long time format without the time zone, which the
    // editor's time texts never carry.
    static QString longTimeFormat(const QLocale& locale);

    static QString changeCase(const QString& text, bool upper, const QLocale& locale);
};
