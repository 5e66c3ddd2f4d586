/*
 * Runs import and export through the named menu actions of a loaded frmMenu, so the wiring from
 * menu entry to stored rows, written files and messages is tested as a whole. Each test first
 * queues the answers for the scripted prompt, arms a timer if the period dialog will open, and
 * then triggers the action, which returns when the command is done. Results are read from the
 * prompt's records, the database, the lists and the files. Every test starts on a fresh copy of
 * the template agenda and a clock fixed at 3 June 2026.
 */
#include "AgendaTestSupport.h"
#include "AppPaths.h"
#include "Clock.h"
#include "Contactsbook.h"
#include "ExchangeCommands.h"
#include "RecordSet.h"
#include "ScriptedPrompt.h"
#include "frmCalRead.h"
#include "frmMenu.h"
#include "modAgenda.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <memory>

// The initializer runs before main, so the zone is set before any test code converts a time. tzset
// makes the C library take over the new TZ value; the bool itself carries no meaning.
static const bool berlinTime = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// The menu commands as a user runs them: the tray menu, the day view's context
// menu and the contacts book's File menu, with the dialogs answered.
class tst_ExchangeCommands : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home;
    std::unique_ptr<platform::ScriptedPrompt> prompt;
    std::unique_ptr<platform::FixedClock> clock;
    std::unique_ptr<frmMenu> menu;

    static QString fixture(const char* name) {
        return QStringLiteral(VANTU_TEST_DATA "/agenda/") + QLatin1String(name);
    }
    // The action is found by object name. A missing one fails the test, but QVERIFY2 returns from
    // this helper alone, so the caller still runs on. trigger() is synchronous: answers must be
    // queued before this call.
    void trigger(QObject* owner, const char* entry) {
        QAction* action = owner->findChild<QAction*>(entry);
        QVERIFY2(action, entry);
        action->trigger();
    }
    // Answers the period dialog when it comes up, with OK (Enter) or Esc.
    void answerPeriodDialog(bool accept, QDate* shownFrom = nullptr) {
        // Must be called before the action is triggered. The modal dialog blocks the caller in its
        // own event loop, and the zero timer fires inside that loop, when the dialog is the active
        // modal widget.
        QTimer::singleShot(0, this, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog && dialog->objectName() == "ImportPeriod");
            // The lambda copies the pointer, not the date, so the caller's variable must live
            // until the command returns.
            if (shownFrom)
                *shownFrom = dialog->findChild<QDateEdit*>("dtpFrom")->date();
            QTest::keyClick(dialog, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
    QString lastMessage() const {
        return prompt->records.isEmpty() ? QString() : prompt->records.last().text;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        // Set before the first frmMenu exists, so that data kept under the user's data folder
        // lands in the temporary directory instead.
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    }

    void init() {
        prompt = std::make_unique<platform::ScriptedPrompt>();
        clock = std::make_unique<platform::FixedClock>(QDateTime(QDate(2026, 6, 3), QTime(8, 0)));
        const QString path = home.filePath("exchange.adr");
        // All tests use the same path, so the previous test's agenda has to go before the template
        // is copied.
        QFile::remove(path);
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path));
        menu = std::make_unique<frmMenu>();
        menu->Form_Load(path);
        QVERIFY(menu->agendaIsOpen());
    }

    void cleanup() {
        // The menu goes first, while the clock and the prompt it was created under still exist.
        // AgendaPath is a global and would otherwise carry over into the next test.
        menu.reset();
        clock.reset();
        prompt.reset();
        AgendaPath.clear();
    }

    // The five are the dentist and the May holiday, both single events, and yoga on 3, 4 and 5
    // June. The team meeting and the payroll have their last dates before June and make the two
    // skipped repeats.
    void importFromTheTrayMenu() {
        prompt->queue(fixture("outlook.ics"));
        QDate from;
        answerPeriodDialog(true, &from);
        trigger(menu.get(), "mnuImportEvents");
        QCOMPARE(from, QDate(2026, 6, 3)); // from today for one year
        // Only what lies from today on: the dates of repeating events before it
        // are left out, single events come whatever their date.
        QCOMPARE(lastMessage(),
                 QStringLiteral("5 events imported, 3 skipped: 2 repeating events with no date "
                                "in the chosen period, 1 to-do."));
        // Today's new events show in the day view at once.
        QListWidget* list = menu->dayView()->lstcal;
        // One row is expected because the yoga of 3 June was moved from 07:00 to 19:00; the rule's
        // own date must not show beside it.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("19:00 Yoga (evening)"));
    }

    void cancelledPeriodImportsNothing() {
        prompt->queue(fixture("outlook.ics"));
        answerPeriodDialog(false);
        trigger(menu.get(), "mnuImportEvents");
        QCOMPARE(OpenConnection().scalar("SELECT count(*) FROM tblCal").toInt(), 0);
        QCOMPARE(prompt->records.size(), 1); // the file dialog only
    }

    void damagedFileIsNamedWithTheReason() {
        const QString broken = home.filePath("broken.ics");
        QByteArray data = bytesOf(fixture("outlook.ics"));
        // Half the bytes leave a component open, which the reader must report instead of importing
        // the first half.
        writeBytes(broken, data.left(data.size() / 2));
        prompt->queue(broken);
        answerPeriodDialog(true);
        trigger(menu.get(), "mnuImportEvents");
        QVERIFY2(lastMessage().startsWith("\"broken.ics\" was not imported: the file ends before "
                                          "END:"),
                 qPrintable(lastMessage()));
        QCOMPARE(prompt->records.last().icon, platform::MsgIcon::Critical);
    }

    void exportTheShownDayFromTheDayView() {
        insertCalEvent(OpenConnection(), QDate(2026, 6, 3), "09:00:00", "Today", "", 0, {});
        insertCalEvent(OpenConnection(), QDate(2026, 6, 4), "09:00:00", "Tomorrow", "", 0, {});
        const QString file = home.filePath("today.ics");
        prompt->queue(file);
        trigger(menu->dayView(), "mnuExportEvents");
        // The suggested name joins the agenda's base name, exchange from exchange.adr, with the
        // day shown.
        QCOMPARE(prompt->records.first().defaultName, QStringLiteral("exchange-2026-06-03.ics"));
        QCOMPARE(lastMessage(), QStringLiteral("1 event written to \"today.ics\"."));
        QVERIFY(bytesOf(file).contains("SUMMARY:Today\r\n"));
        QVERIFY(!bytesOf(file).contains("Tomorrow"));

        prompt->queue(file);
        // The same file is written again and must be replaced: two events, not the three that
        // appending would leave.
        trigger(menu.get(), "mnuExportEvents"); // the tray menu: the whole agenda
        QCOMPARE(bytesOf(file).count("BEGIN:VEVENT"), 2);
    }

    void contactsBookImportsAndExports() {
        Contactsbook* book = menu->contactsBook();
        prompt->queue(fixture("phone21.vcf"));
        trigger(book, "mnuImport");
        QCOMPARE(lastMessage(), QStringLiteral("2 contacts imported."));
        QCOMPARE(book->findChild<QListWidget*>("lstSelpers")->count(), 2);
        QCOMPARE(book->posts().text(1), QStringLiteral("Jørgensen"));

        // "No": only the post shown.
        const QString file = home.filePath("one.vcf");
        // The queue order is the order of the questions: first whether to export all, then the
        // file name.
        prompt->queue(platform::MsgAnswer::No);
        prompt->queue(file);
        trigger(book, "mnuExport");
        // The export leaves three records: the question, the file dialog and the closing message.
        // The third from the end is therefore the question, which must name the contact shown.
        QVERIFY(prompt->records.at(prompt->records.size() - 3).text.contains("Jørgensen Søren"));
        QCOMPARE(lastMessage(), QStringLiteral("1 contact written to \"one.vcf\"."));
        QCOMPARE(bytesOf(file).count("BEGIN:VCARD"), 1);
        QVERIFY(QFileInfo::exists(ExchangeCommands::photoFolder()));
    }
};

// The widgets and activeModalWidget need a full application, unlike tests of plain rules.
QTEST_MAIN(tst_ExchangeCommands)
#include "tst_ExchangeCommands.moc"
