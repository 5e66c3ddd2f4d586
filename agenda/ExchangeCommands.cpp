/*
 * Runs the import and export commands from the first dialog to the closing message. Each command
 * asks for a file, and an empty path ends it at once. The work then goes to IcsExchange or
 * ContactsExchange on the open connection, and reportImport or reportExport shows the outcome.
 * Imports run under a ProgressWindow, whose callback carries progress out and a cancel back in.
 * The import commands return true just when something was imported, so their callers can tell
 * whether there is anything new to show.
 */
#include "ExchangeCommands.h"

#include "AppPaths.h"
#include "Clock.h"
#include "ContactsExchange.h"
#include "IcsExchange.h"
#include "Prompt.h"
#include "frmCal.h"
#include "frmCalRead.h"
#include "modAgenda.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace ExchangeCommands {

namespace {

const QString calendarFilter = QStringLiteral("Calendar (*.ics)|*.ics|All files (*)|*");
const QString vcardFilter = QStringLiteral("Contacts (*.vcf)|*.vcf|All files (*)|*");

QString fileLabel(const QString& path) {
    return QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName());
}

// The period the repeating events of an import fill; false when cancelled.
bool choosePeriod(QWidget* parent, IcsExchange::Period& period) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportPeriod"));
    dialog.setWindowTitle(QStringLiteral("Import Events"));
    auto* text = new QLabel(QStringLiteral("Repeating events are imported on each of their "
                                           "dates in this period:"),
                            &dialog);
    text->setWordWrap(true);
    // period is both input and output: its dates fill the boxes, and it is overwritten only after
    // OK, so Cancel leaves it as it was.
    auto* from = new QDateEdit(period.first, &dialog);
    auto* to = new QDateEdit(period.last, &dialog);
    for (QDateEdit* box : {from, to}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    from->setObjectName(QStringLiteral("dtpFrom"));
    to->setObjectName(QStringLiteral("dtpTo"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&From:"), from);
    form->addRow(QStringLiteral("&To:"), to);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The lower limit of the To box follows the From box, and Qt moves an earlier To date up to
    // it, so the period cannot end before it begins. The direct call after this one is needed
    // because the signal comes only on a change.
    QObject::connect(from, &QDateEdit::dateChanged, to, &QDateEdit::setMinimumDate);
    to->setMinimumDate(from->date());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    period = {from->date(), to->date()};
    return true;
}

// A progress dialog that appears when an import takes a moment; Cancel stops it.
class ProgressWindow {
public:
    ProgressWindow(QWidget* parent, const QString& what)
        : dialog(what, QStringLiteral("Cancel"), 0, 100, parent) {
        dialog.setObjectName(QStringLiteral("ImportProgress"));
        dialog.setWindowTitle(QStringLiteral("Importing"));
        // QProgressDialog handles pending events in setValue only when it is modal, and a click on
        // Cancel relies on that.
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(500);
        // With these two on, the dialog would reset and hide by itself on reaching the maximum,
        // even if the import still had work to do.
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        dialog.setValue(0);
    }
    ImportProgress callback() {
        // The lambda holds this, so the ProgressWindow must outlive every use of it. It returns
        // false once Cancel was pressed, which asks the import to stop.
        return [this](qint64 done, qint64 total) {
            // A maximum of 0 would turn the bar into a busy indicator, so a total of 0 counts as
            // 1.
            dialog.setMaximum(int(qMax<qint64>(total, 1)));
            dialog.setValue(int(done)); // shows the dialog after a while; lets Cancel in
            return !dialog.wasCanceled();
        };
    }

private:
    QProgressDialog dialog;
};

// Tells how an import ended; true when something was imported.
bool reportImport(QWidget* parent, const QString& file, const ImportSummary& summary,
                  const QString& singular, const QString& plural, const QString& title) {
    using namespace platform;
    // An error is reported ahead of a cancel, and both return false. A run that imported nothing
    // still shows its summary and also returns false.
    if (!summary.error.isEmpty()) {
        messageBox(parent,
                   QStringLiteral("%1 was not imported: %2.\nNothing was changed.")
                       .arg(fileLabel(file), summary.error),
                   MsgButtons::Ok, MsgIcon::Critical, title);
        return false;
    }
    if (summary.cancelled) {
        messageBox(parent, QStringLiteral("The import was cancelled. Nothing was changed."),
                   MsgButtons::Ok, MsgIcon::Information, title);
        return false;
    }
    messageBox(parent, summary.text(singular, plural), MsgButtons::Ok, MsgIcon::Information, title);
    return summary.imported() > 0;
}

void reportExport(QWidget* parent, const QString& file, const QString& error, int count,
                  const QString& singular, const QString& plural, const QString& title) {
    using namespace platform;
    if (!error.isEmpty()) {
        messageBox(parent,
                   QStringLiteral("%1 could not be written: %2").arg(fileLabel(file), error),
                   MsgButtons::Ok, MsgIcon::Critical, title);
        return;
    }
    messageBox(parent,
               QStringLiteral("%1 %2 written to %3.")
                   .arg(QLocale().toString(count), count == 1 ? singular : plural, fileLabel(file)),
               MsgButtons::Ok, MsgIcon::Information, title);
}

QString openFile(QWidget* parent, const QString& title, const QString& filter) {
    platform::FileRequest request;
    request.title = title;
    request.filter = filter;
    request.initialDir = QDir::homePath();
    return platform::prompt().openFile(parent, request);
}

QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& name,
                 const QString& suffix) {
    platform::FileRequest request;
    request.title = title;
    request.filter = filter;
    request.initialDir = QDir::homePath();
    request.defaultName = name;
    request.defaultSuffix = suffix;
    return platform::prompt().saveFile(parent, request);
}

void refreshEventWindows() {
    // Today's events are reloaded in any case, the day view and the editor only when their
    // functions return a window.
    LoadTodayEvents();
    if (frmCalRead* view = DayView())
        view->FillDayList();
    if (frmCal* editor = EventEditor())
        editor->ShowDayEvents();
}

} // namespace

QString photoFolder() {
    return platform::AppPaths::userDataFolder(QStringLiteral("ormi")) + QStringLiteral("/photos");
}

bool importEvents(QWidget* parent) {
    const QString title = QStringLiteral("Import Events");
    const QString file = openFile(parent, title, calendarFilter);
    if (file.isEmpty())
        return false;
    // The suggested period is worked out from the date of platform::clock(), and the user can
    // change it before the import begins.
    IcsExchange::Period period = IcsExchange::Period::oneYearFrom(platform::clock().now().date());
    if (!choosePeriod(parent, period))
        return false;
    ImportSummary summary;
    {
        // The block ends the life of the progress dialog before the result is shown, so it does
        // not stay open behind the message.
        ProgressWindow progress(parent,
                                QStringLiteral("Importing events from %1...").arg(fileLabel(file)));
        summary = IcsExchange::importFile(OpenConnection(), file, period, progress.callback());
    }
    // The windows are refreshed before the message, so the new events already stand behind it
    // while the user reads.
    if (summary.imported() > 0)
        refreshEventWindows();
    return reportImport(parent, file, summary, QStringLiteral("event"), QStringLiteral("events"),
                        title);
}

void exportEvents(QWidget* parent, const QDate& day) {
    const QString title = QStringLiteral("Export Events");
    // For an agenda work.adr, a valid day offers "work", a hyphen, the day as year-month-day and
    // ".ics"; an invalid day leaves the date out and offers work.ics.
    QString name = QFileInfo(AgendaPath).completeBaseName();
    if (day.isValid())
        name += QLatin1Char('-') + day.toString(Qt::ISODate);
    const QString file = saveFile(parent, title, calendarFilter, name + QStringLiteral(".ics"),
                                  QStringLiteral("ics"));
    if (file.isEmpty())
        return;
    int count = 0;
    const QString error = IcsExchange::exportFile(OpenConnection(), AgendaPath, day, file, &count);
    reportExport(parent, file, error, count, QStringLiteral("event"), QStringLiteral("events"),
                 title);
}

bool importContacts(QWidget* parent) {
    const QString title = QStringLiteral("Import Contacts");
    const QString file = openFile(parent, title, vcardFilter);
    if (file.isEmpty())
        return false;
    // Unlike importEvents, this refreshes no window: the return value tells the caller whether
    // there are new posts to read.
    ImportSummary summary;
    {
        ProgressWindow progress(
            parent, QStringLiteral("Importing contacts from %1...").arg(fileLabel(file)));
        summary = ContactsExchange::importFile(OpenConnection(), file, photoFolder(),
                                               progress.callback());
    }
    return reportImport(parent, file, summary, QStringLiteral("contact"),
                        QStringLiteral("contacts"), title);
}

void exportContacts(QWidget* parent, qint64 shownPost, const QString& shownName) {
    using namespace platform;
    const QString title = QStringLiteral("Export Contacts");
    // 0 stands for all posts. It stays 0 after Yes and when no post is shown, in which case no
    // question is asked; No sets it to shownPost.
    qint64 only = 0;
    if (shownPost > 0) {
        const MsgAnswer answer = messageBox(
            parent,
            QStringLiteral("Export all posts?\nNo exports only the post shown: %1.").arg(shownName),
            MsgButtons::YesNoCancel, MsgIcon::Question, title);
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::No)
            only = shownPost;
    }
    // simplified() trims the name and turns inner runs of white space, line breaks included, into
    // single spaces, so the offered file name is one line.
    const QString name = only ? shownName.simplified() : QFileInfo(AgendaPath).completeBaseName();
    const QString file =
        saveFile(parent, title, vcardFilter, name + QStringLiteral(".vcf"), QStringLiteral("vcf"));
    if (file.isEmpty())
        return;
    int count = 0;
    const QString error = ContactsExchange::exportFile(OpenConnection(), only, file, &count);
    reportExport(parent, file, error, count, QStringLiteral("contact"), QStringLiteral("contacts"),
                 title);
}

} // namespace ExchangeCommands
