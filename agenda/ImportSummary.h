#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// What one import did, told to the user at its end: how many items went in,
// how many were left out and why, how many characters the agenda's column
// limits cut, and notes such as a cap that was reached. A file that could not
// be read at all carries the reason in `error` and imports nothing; a
// cancelled import imports nothing either.
class ImportSummary {
public:
    void addImported(int count = 1) { importedCount += count; }
    // Counts `count` items left out for one reason, given in the singular and
    // the plural ("to-do", "to-dos").
    void skip(const QString& singular, const QString& plural, int count = 1);
    // One item whose texts were cut by `characters` characters to fit.
    void noteCut(int characters);
    void addNote(const QString& note) { notes.append(note); }

    int imported() const { return importedCount; }
    int skipped() const;
    int skipped(const QString& singular) const;
    int cutItems() const { return cutItemCount; }
    int cutCharacters() const { return cutCharacterCount; }

    // "312 events imported, 4 skipped: 3 already imported, 1 to-do." followed
    // by the notes; `singular`/`plural` name the items ("event", "events").
    QString text(const QString& singular, const QString& plural) const;

    QString error;          // why the file could not be imported (nothing was)
    bool cancelled = false; // the user cancelled; nothing was imported

private:
    struct Reason {
        QString singular, plural;
        int count = 0;
    };
    int importedCount = 0;
    int cutItemCount = 0;
    int cutCharacterCount = 0;
    QVector<Reason> reasons;
    QStringList notes;
};

// Told how far a long import has come (`done` of `total` steps); returns false
// when the user asked to stop.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// Hands the bytes of `fileName` to `import`; a file that cannot be read gives
// a summary with the reason in `error`.
ImportSummary importFileBytes(const QString& fileName,
                              const std::function<ImportSummary(const QByteArray&)>& import);

// Thrown inside an import when its progress function asks to stop, so the open
// transaction is rolled back on the way out.
struct ImportCancelled {};

// Runs `work` on `summary`; a cancel or a database error inside it replaces the
// summary with one that says so (the work's transaction has rolled back).
void runImport(ImportSummary& summary, const std::function<void()>& work);

// Cuts `text` to at most `limit` characters, at whole characters (as the
// agenda's typing limits count them); returns how many were cut.
int cutToLimit(QString& text, int limit);

// Whether the lines of `data` end in a carriage return alone (old Mac files):
// neither iCalendar nor vCard files do. A last CR of a cut-off file does not count.
bool endsLinesInCarriageReturnAlone(const QByteArray& data);
