/*
 * Keeps the tally of an import and turns it into the sentences shown to the user, with the steps
 * around the work itself. importFileBytes reads the file and hands its bytes on, runImport turns a
 * cancel or a database error into a summary of its own, and cutToLimit gives the character counts
 * that noteCut adds up.
 */
#include "ImportSummary.h"

#include "DbError.h"
#include "TypingLimit.h"

#include <QFile>
#include <QLocale>

void ImportSummary::skip(const QString& singular, const QString& plural, int count) {
    for (Reason& reason : reasons) {
        // Reasons are matched by their singular alone, so the plural given first stays and the
        // list keeps the order of first use.
        if (reason.singular == singular) {
            reason.count += count;
            return;
        }
    }
    reasons.append({singular, plural, count});
}

void ImportSummary::noteCut(int characters) {
    if (characters <= 0)
        return;
    ++cutItemCount;
    cutCharacterCount += characters;
}

int ImportSummary::skipped() const {
    int total = 0;
    for (const Reason& reason : reasons)
        total += reason.count;
    return total;
}

int ImportSummary::skipped(const QString& singular) const {
    for (const Reason& reason : reasons)
        if (reason.singular == singular)
            return reason.count;
    return 0;
}

namespace {
QString counted(int count, const QString& singular, const QString& plural) {
    return QLocale().toString(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}
} // namespace

QString ImportSummary::text(const QString& singular, const QString& plural) const {
    QString line = counted(importedCount, singular, plural) + QStringLiteral(" imported");
    if (skipped() > 0) {
        QStringList why;
        for (const Reason& reason : reasons)
            why << counted(reason.count, reason.singular, reason.plural);
        // Both texts go in with one arg call, so a percent sign and digit inside a reason are not
        // taken for a place marker.
        line += QStringLiteral(", %1 skipped: %2")
                    .arg(QLocale().toString(skipped()), why.join(QStringLiteral(", ")));
    }
    QStringList lines{line + QLatin1Char('.')};
    if (cutItemCount > 0)
        lines << QStringLiteral("%1 had texts longer than the agenda holds: %2 cut.")
                     .arg(counted(cutItemCount, singular, plural),
                          counted(cutCharacterCount, QStringLiteral("character"),
                                  QStringLiteral("characters")));
    lines += notes;
    return lines.join(QLatin1Char('\n'));
}

int cutToLimit(QString& text, int limit) {
    const int excess = TypingLimit::characterCount(text) - limit;
    if (excess <= 0)
        return 0;
    TypingLimit::trimTyped(text, int(text.size()), limit);
    return excess;
}

bool endsLinesInCarriageReturnAlone(const QByteArray& data) {
    // "A", CR, "B" gives true; "A", CR LF, "B", CR gives false, as the loop stops at a CR that is
    // the last byte.
    for (qsizetype at = data.indexOf('\r'); at >= 0 && at + 1 < data.size();
         at = data.indexOf('\r', at + 1))
        if (data[at + 1] != '\n')
            return true;
    return false;
}

ImportSummary importFileBytes(const QString& fileName,
                              const std::function<ImportSummary(const QByteArray&)>& import) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportSummary summary;
        summary.error = file.errorString();
        return summary;
    }
    return import(file.readAll());
}

void runImport(ImportSummary& summary, const std::function<void()>& work) {
    try {
        work();
    } catch (const ImportCancelled&) {
        // Counts gathered before the throw describe rows that were rolled back, so the whole
        // summary is replaced; other exceptions pass through to the caller.
        summary = ImportSummary();
        summary.cancelled = true;
    } catch (const DbError& error) {
        summary = ImportSummary();
        summary.error = QStringLiteral("the agenda could not be written: %1").arg(error.text());
    }
}
