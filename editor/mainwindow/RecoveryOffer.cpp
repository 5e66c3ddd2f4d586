/*
 * Offers the user the documents left as orphans in the recovery store and opens the ones that can
 * be read. offer() sorts the orphans into damaged and whole, reports the damaged ones, asks a
 * single question about the whole ones and passes them to restore(). endSession() is the
 * counterpart for the end of the run.
 */
#include "RecoveryOffer.h"

#include "DocumentRecovery.h"
#include "Prompt.h"
#include "RecoveryStore.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QLocale>

namespace RecoveryOffer {

namespace {

void warn(frmMDI& main, const QString& text) {
    platform::messageBox(&main, text, platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                         SettingsStore::AppTitle);
}

QString listed(const RecoveryStore::Found& found) {
    return found.entry.caption + QStringLiteral("  (") +
           QLocale().toString(found.entry.time.toLocalTime(), QLocale::ShortFormat) +
           QLatin1Char(')');
}

// Opens the recovered text as a changed document and writes this run's own
// recovery file of it before the old one may go.
bool restore(frmMDI& main, const RecoveryStore::Found& found) {
    QString error;
    const int type = found.entry.rich ? RichTextBox::rtfRTF : RichTextBox::rtfText;
    DocumentWindow* document =
        modFileIO::LoadIntoNewWindow(found.dataFile, found.entry.path, type, error);
    if (!document) {
        warn(main, QStringLiteral("Can't recover ") + found.entry.caption +
                       QStringLiteral(" from ") + found.dataFile + QStringLiteral(": ") + error);
        return false;
    }
    // The text came from a recovery file, not from the document's own path, so the window must
    // count as changed.
    document->Text1->setTag(QStringLiteral("docChanged"));
    main.showDocument(document);
    document->recovery->writeNow();
    // Lets pending writes end before offer() removes the old recovery file.
    DocumentRecovery::waitForWrites();
    return true;
}

} // namespace

void offer(frmMDI& main, RecoveryStore& store) {
    if (!store.started())
        return;
    store.removeStaleLocks();
    QStringList damaged;
    QList<RecoveryStore::Found> whole;
    for (const RecoveryStore::Found& found : store.orphans()) {
        if (found.problem.isEmpty())
            whole << found;
        else
            damaged << found.dataFile + QStringLiteral(" (") + found.problem + QLatin1Char(')');
    }
    if (!damaged.isEmpty())
        warn(main, QStringLiteral("These recovery files cannot be read and are left where they "
                                  "are:\r\n") +
                       damaged.join(QStringLiteral("\r\n")));
    if (whole.isEmpty())
        return;
    QStringList names;
    for (const RecoveryStore::Found& found : whole)
        names << listed(found);
    const bool recover =
        platform::messageBox(&main,
                             QStringLiteral("Recover unsaved documents?\r\n\r\n") +
                                 names.join(QStringLiteral("\r\n")),
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                             SettingsStore::AppTitle) == platform::MsgAnswer::Yes;
    // A No discards all of them without opening any; after a Yes a file goes only when restore()
    // succeeded. With two files and a failed load of the first, the first stays in the store and
    // the second is removed.
    for (const RecoveryStore::Found& found : whole)
        if (!recover || restore(main, found))
            store.remove(found.entry.id);
}

void endSession(RecoveryStore& store) {
    // Writes still under way have to end before the store is finished.
    DocumentRecovery::waitForWrites();
    store.finish();
}

} // namespace RecoveryOffer
