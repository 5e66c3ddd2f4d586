/*
 * Drives the tray menu of frmMenu by triggering its actions by object name, then checks which
 * captions are visible, which windows exist, what lies on disk and what the user was asked. Before
 * each test and data row init() builds a new prompt and menu, and cleanup() takes them down and
 * clears the global AgendaPath. A test queues its answers in the ScriptedPrompt first and triggers
 * the action afterwards, since the dialogs are answered from that queue while the action runs. The
 * temporary home folder and the template copy last for the whole run, so tests remove or overwrite
 * the files they depend on.
 */
#include "AgendaTestSupport.h"
#include "AppPaths.h"
#include "Clock.h"
#include "Contactsbook.h"
#include "RecordSet.h"
#include "ScriptedPrompt.h"
#include "SysTray.h"
#include "frmAbout.h"
#include "frmCal.h"
#include "frmCalRead.h"
#include "frmMenu.h"
#include "modAgenda.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Compared as a whole list, so order and number count too: an entry that moves or a further
// visible one fails the tests.
const QStringList noAgendaEntries{"Show Menu", "Open Agenda", "Create Agenda", "Restore Agenda",
                                  "Exit"};
// Show and Hide captions stand side by side whatever the windows do: startWithAgenda() expects
// this same list while the day view is visible and the contacts book is not.
const QStringList agendaEntries{"Show Menu",          "Close Agenda",       "Backup Agenda",
                                "Import Events...",   "Export Events...",   "Show Contacts book",
                                "Hide Contacts book", "Show Calendar",      "Hide Calendar",
                                "Show Edit Calendar", "Hide Edit Calendar", "Exit"};
} // namespace

class tst_TrayMenu : public QObject {
    Q_OBJECT

private:
    // One folder for the whole class, deleted with the object. What a test leaves here is still
    // present for the next one.
    QTemporaryDir home;
    QString templateCopy; // the template beside the test program, as beside ormi
    std::unique_ptr<platform::ScriptedPrompt> prompt;
    std::unique_ptr<frmMenu> menu;

    // Gives the test a fresh agenda made from the template, replacing one left by an earlier test.
    // The name may hold a subfolder, as in "usb/work.adr"; restoreAgenda() makes that folder
    // before it calls this.
    QString agendaFile(const QString& name) {
        const QString path = home.filePath(name);
        QFile::remove(path);
        copyWritable(templateCopy, path);
        return path;
    }

    // Collects the captions in menu order. Hidden actions are skipped, which is how the menu's two
    // states are told apart. A visible separator would add an empty string, so the expected lists
    // also say that none is visible.
    QStringList shownEntries() const {
        QStringList captions;
        for (QAction* action : menu->SysTrayMenu()->actions())
            if (action->isVisible())
                captions << action->text().split('\t').first();
        return captions;
    }

    // Finds the action by object name, not by caption, anywhere below the menu window. The name
    // must exist, because findChild() returns null for an unknown one and the result is used at
    // once.
    void trigger(const char* entry) { menu->findChild<QAction*>(entry)->trigger(); }

    // The path is queued before the trigger because the file dialog takes its answer while the
    // action runs. A failing QVERIFY marks the test as failed but returns only from this helper,
    // so the calling test goes on.
    void openAgenda(const QString& path) {
        prompt->queue(path);
        trigger("mnuOpenAgenda");
        QVERIFY(menu->agendaIsOpen());
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        // Both XDG folders point into the temporary home, so what the program registers or stores
        // never reaches the real user's folders. They are set here, before init() builds the first
        // menu.
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        // This folder does not exist until systemInfoToolIsFoundInPath() makes it, so programs
        // installed on the machine are not found through PATH.
        qputenv("PATH", home.filePath("bin").toUtf8());
        templateCopy = platform::AppPaths::programFolder() + "/TEMPLATE.bak";
        // QFile::copy() does not overwrite, so a copy left behind by an aborted run would make the
        // next line fail.
        QFile::remove(templateCopy);
        QVERIFY(QFile::copy(VANTU_BIN_DIR "/TEMPLATE.bak", templateCopy));
    }

    // The copy lies in the program folder, outside the temporary home, so it does not go away with
    // it.
    void cleanupTestCase() { QFile::remove(templateCopy); }

    void init() {
        // Nothing hands the prompt to the menu; it only has to exist. It is therefore made first
        // and, in cleanup(), destroyed last, so that the menu never runs without it.
        prompt = std::make_unique<platform::ScriptedPrompt>();
        menu = std::make_unique<frmMenu>();
    }

    void cleanup() {
        menu.reset();
        // Takes back the availability that startWithoutAgenda() forces, so it does not carry over
        // into later tests.
        SysTray::setAvailable(std::nullopt);
        prompt.reset();
        // The path is global and outlives the menu. openCancelledChangesNothing(), for one,
        // expects it to be empty at the start.
        AgendaPath.clear();
    }

    void startWithoutAgenda_data() {
        QTest::addColumn<bool>("trayAvailable");
        QTest::newRow("with a notification area") << true;
        QTest::newRow("without a notification area") << false;
    }

    void startWithoutAgenda() {
        QFETCH(bool, trayAvailable);
        // Has to come before Form_Load(), which decides between showing the icon and keeping the
        // window on screen.
        SysTray::setAvailable(trayAvailable);
        // The menu is already in its no-agenda state before Form_Load() runs; loading without a
        // path must leave it so.
        QCOMPARE(shownEntries(), noAgendaEntries);
        menu->Form_Load(QString());
        QCOMPARE(shownEntries(), noAgendaEntries);
        QVERIFY(prompt->records.isEmpty());
        QVERIFY(!menu->dayView());
        // The agenda type is registered, in the test's own data folder.
        QVERIFY(QFileInfo::exists(home.filePath("data/applications/vantu-tst_TrayMenu.desktop")));
        QVERIFY(QFileInfo::exists(home.filePath("data/mime/packages/application-x-agenda.xml")));
        QCOMPARE(menu->windowTitle(), QString("Vantu Ormi"));
        // With a notification area the icon carries the menu and the window hides;
        // without one the window stays on screen.
        const SysTray& tray = menu->trayIcon();
        QCOMPARE(tray.isShown(), trayAvailable);
        QCOMPARE(menu->isVisible(), !trayAvailable);
        if (trayAvailable)
            QCOMPARE(tray.toolTip(), QString("Vantu Ormi"));
        // Minimising hides the window only when the icon can bring it back.
        menu->show();
        // In the first row the minimised window ends up hidden, in the second it stays visible, so
        // both rows expect !trayAvailable.
        menu->setWindowState(Qt::WindowMinimized);
        QTest::qWait(20); // the window hides once the state change is over
        QCOMPARE(menu->isVisible(), !trayAvailable);
        trigger("mnuExit");
        QVERIFY(!tray.isShown());
    }

    void startWithAgenda() {
        const QString path = agendaFile("start.adr");
        // startWithoutAgenda() leaves this folder behind. It is removed so that the check further
        // down proves that a start with an agenda path does not register the file type.
        QDir(home.filePath("data/applications")).removeRecursively();
        menu->Form_Load(path);
        QCOMPARE(AgendaPath, path);
        QCOMPARE(shownEntries(), agendaEntries);
        QVERIFY(menu->dayView() && menu->dayView()->isVisible());
        QVERIFY(menu->contactsBook() && !menu->contactsBook()->isVisible());
        QVERIFY(menu->eventEditor() && !menu->eventEditor()->isVisible());
        QVERIFY(!QFileInfo::exists(home.filePath("data/applications")));

        // Closing must undo the whole opening: captions, windows and database connection.
        trigger("mnuCloseAgenda");
        QCOMPARE(shownEntries(), noAgendaEntries);
        QVERIFY(!menu->dayView());
        QVERIFY(!menu->contactsBook());
        QVERIFY(!HasConnection());
    }

    void unusableAgenda_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("Dear diary,\nnothing to see.\n");
    }

    void unusableAgenda() {
        QFETCH(QByteArray, content);
        const QString path = home.filePath("bad.adr");
        QFile::remove(path);
        // The "missing" row writes nothing, so its path names no file.
        if (!content.isEmpty())
            writeBytes(path, content);
        menu->Form_Load(path);
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains(path));
        QCOMPARE(prompt->last().icon, platform::MsgIcon::Critical);
        QCOMPARE(shownEntries(), noAgendaEntries);
        QVERIFY(!menu->dayView());
        // The failed opening must not change the disk: the missing file is not created, and the
        // text file keeps its bytes.
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty());
        QCOMPARE(bytesOf(path), content);
    }

    void openAgendaCommand() {
        const QString path = agendaFile("open.adr");
        openAgenda(path);
        // The first record is the file dialog, as openAgenda() queues and triggers just once.
        const auto& dialog = prompt->records.first();
        QCOMPARE(dialog.kind, platform::ScriptedPrompt::Kind::OpenFile);
        QCOMPARE(dialog.title, QString("Open agenda"));
        QCOMPARE(dialog.text, QString("Address File (*.adr)|*.adr"));
        QCOMPARE(dialog.initialDir, frmMenu::agendaFolder());
        QVERIFY(frmMenu::agendaFolder().startsWith(home.filePath("data")));
        QCOMPARE(AgendaPath, path);
        QCOMPARE(shownEntries(), agendaEntries);
    }

    void openCancelledChangesNothing() {
        // With no answer queued the dialog counts as cancelled.
        trigger("mnuOpenAgenda");
        QCOMPARE(shownEntries(), noAgendaEntries);
        QVERIFY(AgendaPath.isEmpty());
    }

    void createAgenda() {
        const QString path = home.filePath("created.adr");
        QFile::remove(path);
        prompt->queue(path);
        trigger("mnuCreateAgenda");
        QCOMPARE(prompt->last().kind, platform::ScriptedPrompt::Kind::SaveFile);
        QCOMPARE(prompt->last().title, QString("Create Agenda as"));
        QCOMPARE(bytesOf(path), bytesOf(templateCopy));
        QCOMPARE(AgendaPath, path);
        QCOMPARE(shownEntries(), noAgendaEntries); // created, not opened
        openAgenda(path);
        // The template holds no contacts, so a newly created agenda opens with an empty book.
        QCOMPARE(menu->contactsBook()->posts().recordCount(), 0);
    }

    // A name typed without ".adr" gets it, so that Open Agenda's filter shows
    // the file; an agenda of that name is replaced only when the user says so.
    void createAddsTheAgendaEnding() {
        const QString typed = home.filePath("typed");
        const QString path = typed + ".adr";
        QFile::remove(path);
        prompt->queue(typed);
        trigger("mnuCreateAgenda");
        QVERIFY(!QFileInfo::exists(typed));
        QCOMPARE(bytesOf(path), bytesOf(templateCopy));
        QCOMPARE(AgendaPath, path);
        QVERIFY(prompt->messages().isEmpty());

        // The content is deliberately not the template's, so the byte comparisons below tell a
        // kept file from a replaced one.
        writeBytes(path, "my agenda");
        AgendaPath.clear();
        // Answers are used in the order they are queued: first the file dialog, then the question
        // whether to replace.
        prompt->queue(typed);
        prompt->queue(platform::MsgAnswer::No);
        trigger("mnuCreateAgenda");
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains(path));
        QCOMPARE(bytesOf(path), QByteArray("my agenda"));
        // AgendaPath was cleared above, so this shows that a refused replacement does not set it.
        QVERIFY(AgendaPath.isEmpty());
        prompt->queue(typed);
        prompt->queue(platform::MsgAnswer::Yes);
        trigger("mnuCreateAgenda");
        QCOMPARE(bytesOf(path), bytesOf(templateCopy));
    }

    void createWithoutTemplate() {
        const QString path = home.filePath("never.adr");
        QVERIFY(QFile::rename(templateCopy, templateCopy + ".away"));
        prompt->queue(path);
        trigger("mnuCreateAgenda");
        // The template is put back before the checks, because a failing check leaves the test at
        // once and later tests would then lack it.
        QVERIFY(QFile::rename(templateCopy + ".away", templateCopy));
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains("TEMPLATE.bak"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(AgendaPath.isEmpty());
    }

    void backupAgenda() {
        // Fixes the date for the length of this test: agenda "home" on 15 December 2026 gives the
        // default name "home-2026-12-15.adr".
        platform::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        const QString path = agendaFile("home.adr");
        openAgenda(path);
        // A QPointer turns null when its object is deleted, which shows that the view was really
        // closed and that the one found later is new.
        QPointer<frmCalRead> firstDayView = menu->dayView();
        const QString backup = home.filePath("home-backup.adr");
        writeBytes(backup, "an older backup");
        prompt->queue(backup);
        trigger("mnuBackupAgenda");
        QCOMPARE(prompt->last().title, QString("Where do you want to put your backup ?"));
        QCOMPARE(prompt->last().defaultName, QString("home-2026-12-15.adr"));
        // Compares the rows of the two databases; the old text in the backup file must be gone for
        // that to work.
        QCOMPARE(agendaRows(backup), agendaRows(path));
        QVERIFY(!firstDayView);                  // closed during the copy ...
        QCOMPARE(shownEntries(), agendaEntries); // ... and open again
        QVERIFY(menu->dayView()->isVisible());
    }

    // Choosing the agenda itself as the backup copies nothing: the user is told.
    void backupOntoTheAgendaItself() {
        const QString path = agendaFile("home.adr");
        openAgenda(path);
        const QByteArray before = bytesOf(path);
        prompt->queue(path);
        trigger("mnuBackupAgenda");
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains(path));
        QCOMPARE(prompt->last().icon, platform::MsgIcon::Critical);
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(shownEntries(), agendaEntries);
    }

    void cancelledBackupStillReopens() {
        openAgenda(agendaFile("home.adr"));
        // The book is opened first so that its being hidden at the end proves the windows were
        // built anew: after reopening only the day view is visible.
        trigger("mnuOpenContactsbook");
        QPointer<Contactsbook> firstBook = menu->contactsBook();
        QVERIFY(firstBook->isVisible());
        trigger("mnuBackupAgenda"); // dialog cancelled
        QVERIFY(!firstBook);
        QCOMPARE(shownEntries(), agendaEntries);
        QVERIFY(menu->dayView()->isVisible());
        QVERIFY(!menu->contactsBook()->isVisible());
        QVERIFY(!menu->eventEditor()->isVisible());
        QVERIFY(prompt->messages().isEmpty());
    }

    void restoreAgenda() {
        QDir().mkpath(home.filePath("usb"));
        const QString chosen = agendaFile("usb/work.adr");
        {
            // The inner block ends the connection before the restore, so the copy is made from a
            // file this test no longer holds open.
            Connection backup(chosen);
            insertCalEvent(backup, QDate(2026, 12, 17), "09:00:00", "In the backup", "", 0, {});
        }
        // The restored agenda keeps its file name: "usb/work.adr" becomes "work.adr" in the agenda
        // folder, replacing what is there without a message.
        const QString restored = frmMenu::agendaFolder() + "/work.adr";
        writeBytes(restored, "an agenda of the same name");
        prompt->queue(chosen);
        trigger("mnuRestoreAgenda");
        QCOMPARE(prompt->last().title, QString("Select Agenda to restore"));
        QCOMPARE(agendaRows(restored), agendaRows(chosen));
        // Guards the comparison above, which two empty lists would pass as well: the template has
        // no events, so the one inserted row must be there.
        QCOMPARE(agendaRows(restored).size(), 1);
        QCOMPARE(shownEntries(), noAgendaEntries);
        QVERIFY(prompt->messages().isEmpty());
    }

    // A file that is no agenda never replaces the agenda of its name.
    void restoreRefusesWhatIsNoAgenda_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("Dear diary,\nnothing to see.\n");
        QTest::newRow("empty file") << QByteArray();
    }

    void restoreRefusesWhatIsNoAgenda() {
        QFETCH(QByteArray, content);
        QDir().mkpath(home.filePath("usb"));
        const QString chosen = home.filePath("usb/home.adr");
        writeBytes(chosen, content);
        // Restoring "usb/home.adr" would land on this file. It holds a valid agenda, so its
        // unchanged bytes prove that the refusal came before the copy.
        const QString kept = frmMenu::agendaFolder() + "/home.adr";
        QFile::remove(kept);
        QVERIFY(copyWritable(templateCopy, kept));
        const QByteArray before = bytesOf(kept);
        prompt->queue(chosen);
        trigger("mnuRestoreAgenda");
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains(chosen));
        QCOMPARE(prompt->last().icon, platform::MsgIcon::Critical);
        QCOMPARE(bytesOf(kept), before);
        QCOMPARE(bytesOf(chosen), content);
    }

    void showAndHideEntries_data() {
        QTest::addColumn<QByteArray>("show");
        QTest::addColumn<QByteArray>("hide");
        // Index into the windows array of the test: 0 contacts book, 1 day view, 2 event editor.
        QTest::addColumn<int>("window");
        QTest::newRow("contacts book")
            << QByteArray("mnuOpenContactsbook") << QByteArray("mnuCloseContactsbook") << 0;
        QTest::newRow("day view") << QByteArray("mnuOpenCalendar") << QByteArray("mnuCloseCalendar")
                                  << 1;
        QTest::newRow("event editor")
            << QByteArray("mnuEditCalendar") << QByteArray("mnuHideEditCalendar") << 2;
    }

    void showAndHideEntries() {
        QFETCH(QByteArray, show);
        QFETCH(QByteArray, hide);
        QFETCH(int, window);
        openAgenda(agendaFile("home.adr"));
        QWidget* windows[] = {menu->contactsBook(), menu->dayView(), menu->eventEditor()};
        // Hidden first because the day view is already visible after opening; without this,
        // showing it would prove nothing.
        trigger(hide.constData());
        QVERIFY(!windows[window]->isVisible());
        // Set while the window is hidden, so the show action must clear the minimised state as
        // well as make the window visible.
        windows[window]->setWindowState(Qt::WindowMinimized);
        trigger(show.constData());
        QVERIFY(windows[window]->isVisible());
        QVERIFY(!(windows[window]->windowState() & Qt::WindowMinimized));
        trigger(hide.constData());
        QVERIFY(!windows[window]->isVisible());
    }

    void showMenuShowsTheTrayWindow() {
        menu->hide();
        trigger("mnuMenu");
        QVERIFY(menu->isVisible());
    }

    void exitEndsTheProgram() {
        openAgenda(agendaFile("home.adr"));
        QPointer<Contactsbook> book = menu->contactsBook();
        // The spy is connected before the trigger, as it counts only signals sent after that. The
        // program's end must be announced exactly once.
        QSignalSpy ends(menu.get(), &frmMenu::programEnds);
        trigger("mnuExit");
        QCOMPARE(ends.count(), 1);
        QVERIFY(!book);
        QVERIFY(!HasConnection());
    }

    void trayClicks_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left button") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("right button") << int(QSystemTrayIcon::Context) << true;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false;
        QTest::newRow("middle button") << int(QSystemTrayIcon::MiddleClick) << false;
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << false;
    }

    void trayClicks() {
        QFETCH(int, reason);
        QFETCH(bool, opens);
        QCOMPARE(SysTray::opensMenu(QSystemTrayIcon::ActivationReason(reason)), opens);
    }

    void aboutBox() {
        frmAbout about(menu.get());
        QCOMPARE(about.windowTitle(), QString("About Vantu Ormi"));
        QCOMPARE(about.findChild<QLabel*>("lblTitle")->text(), QString("Vantu Ormi"));
        QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(), QString("Version 4.0"));
        QCOMPARE(about.findChild<QLabel*>("lblDescription")->text(), QString("App Description"));
        // Holds only while the bin folder has no tool in it, which is why
        // systemInfoToolIsFoundInPath() deletes its own at the end.
        QVERIFY(frmAbout::findSystemInfoTool().isEmpty()); // PATH holds no tool
        about.StartSysInfo();
        QCOMPARE(prompt->messages(),
                 QStringList({"System Information Is Unavailable At This Time"}));
    }

    void systemInfoToolIsFoundInPath() {
        QDir().mkpath(home.filePath("bin"));
        const QString tool = home.filePath("bin/gnome-system-monitor");
        writeBytes(tool, "#!/bin/sh\n");
        // The file needs the execute permission to be found as a program.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(frmAbout::findSystemInfoTool(), tool);
        QFile::remove(tool);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_TrayMenu)
#include "tst_TrayMenu.moc"
