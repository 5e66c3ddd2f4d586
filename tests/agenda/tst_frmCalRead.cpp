// The day view and its alerts, with a set clock and a recording shell.

#include "AgendaTestSupport.h"
#include "Connection.h"
#include "frmCalRead.h"
#include "modAgenda.h"

#include "Clock.h"
#include "Shell.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

#include <time.h>

class tst_frmCalRead : public QObject {
    Q_OBJECT

    std::unique_ptr<AgendaFixture> agenda;
    std::unique_ptr<platform::FixedClock> clock;
    std::unique_ptr<platform::RecordingShell> shell;
    const QDate today = QDate(2026, 12, 15);

    void addEvent(const QDate& day, const char* time, const char* description,
                  const QVariant& sound = QVariant(), const char* memo = "") {
        Connection cn(agenda->path);
        insertCalEvent(cn, day, QString::fromLatin1(time), QString::fromLatin1(description),
                       QString::fromLatin1(memo), 1, sound);
    }

    void at(int hour, int minute, int second) {
        clock->set(QDateTime(today, QTime(hour, minute, second)));
    }

private slots:
    // Central European time, whatever the machine's zone: summer time starts
    // on 29 March 2026 (02:00 becomes 03:00) and ends on 25 October (03:00
    // becomes 02:00).
    void initTestCase() {
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
    }

    void init() {
        agenda = std::make_unique<AgendaFixture>();
        clock = std::make_unique<platform::FixedClock>(QDateTime(today, QTime(8, 0)));
        shell = std::make_unique<platform::RecordingShell>();
        AgendaPath = agenda->path;
    }

    void cleanup() {
        ReleaseConnection();
        shell.reset();
        clock.reset();
        agenda.reset();
    }

    void emptyDayShowsNothing() {
        frmCalRead view;
        QCOMPARE(view.windowTitle(), QStringLiteral("Calendar events"));
        QCOMPARE(view.lstcal->count(), 0);
        QVERIFY(view.txtMemo->toPlainText().isEmpty());
        QCOMPARE(view.Timer1->interval(), 30000);
        QVERIFY(view.Timer1->isActive());
        QCOMPARE(QAccessible::queryAccessibleInterface(view.lstcal)->text(QAccessible::Name),
                 QStringLiteral("Calendar Events"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&view)->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Name),
                 QStringLiteral("Calendar events"));
    }

    void listsTodayWithTheMemoOfTheChosenLine() {
        addEvent(today, "15:00:00", "Later", QVariant(), "second memo");
        addEvent(today, "09:05:00", "First", QVariant(), "first memo");
        addEvent(today.addDays(1), "10:00:00", "Not today");
        frmCalRead view;
        QCOMPARE(view.lstcal->count(), 2);
        QCOMPARE(view.lstcal->item(0)->text(), QStringLiteral("09:05 First"));
        QCOMPARE(view.lstcal->currentRow(), 0);
        QCOMPARE(view.txtMemo->toPlainText(), QStringLiteral("first memo"));
        view.lstcal->setCurrentRow(1);
        QCOMPARE(view.txtMemo->toPlainText(), QStringLiteral("second memo"));
    }

    void alertsBringTheWindowUpAndPlayEachSoundOnce() {
        addEvent(today, "14:30:00", "Bell", "/s/bell.wav");
        addEvent(today, "14:30:20", "Gong", "/s/gong.wav");
        addEvent(today, "14:31:00", "Silent");
        addEvent(today, "09:00:00", "Morning", "/s/morning.wav");
        frmCalRead view;
        view.hide();

        at(14, 29, 50);
        view.Timer1_Timer();
        QVERIFY(!view.isVisible());
        QVERIFY(shell->opened.isEmpty());

        at(14, 30, 10);
        view.Timer1_Timer();
        QVERIFY(view.isVisible());
        QCOMPARE(view.lstcal->currentRow(), 2); // the later of the two ends selected
        QCOMPARE(shell->opened, (QStringList{"/s/bell.wav", "/s/gong.wav"}));
        QCOMPARE(shell->modes.at(0), platform::Shell::WindowMode::Minimized);

        view.hide();
        at(14, 30, 40);
        view.Timer1_Timer();
        QVERIFY(view.isVisible());         // brought up again in the same minute
        QCOMPARE(shell->opened.size(), 2); // but the sounds played once

        view.hide();
        at(14, 31, 5);
        view.Timer1_Timer();
        QVERIFY(view.isVisible());
        QCOMPARE(view.lstcal->currentRow(), 3);
        QCOMPARE(shell->opened.size(), 2); // no sound path: alerted silently
    }

    // Asleep over midnight: the new day is loaded, then every minute missed
    // alerts once in time order, yesterday's last minutes and 00:01 included.
    // Yesterday's event is named in the notice, as today's list cannot show it.
    void sleepAcrossMidnightMakesUpBothDays() {
        const QDate tomorrow = today.addDays(1);
        addEvent(tomorrow, "00:01:00", "Night", "/s/night.wav");
        addEvent(tomorrow, "00:00:00", "Midnight", "/s/midnight.wav");
        addEvent(today, "23:59:00", "Yesterday", "/s/old.wav", "its memo");
        addEvent(today, "23:58:00", "Seen");
        at(23, 58, 40);
        frmCalRead view;
        view.Timer1_Timer();
        view.hide();
        clock->set(QDateTime(tomorrow, QTime(0, 2, 10)));
        view.Timer1_Timer();
        QVERIFY(view.isVisible());
        QCOMPARE(view.lstcal->count(), 2);
        QCOMPARE(view.lstcal->currentRow(), 1);
        QCOMPARE(shell->opened, (QStringList{"/s/old.wav", "/s/midnight.wav", "/s/night.wav"}));
        QVERIFY(view.lblMissed->isVisibleTo(&view));
        const QString notice = view.lblMissed->text();
        QVERIFY2(notice.startsWith("3 missed events were made up."), qPrintable(notice));
        QVERIFY2(notice.contains("23:59: Yesterday (its memo)"), qPrintable(notice));
        QVERIFY(!notice.contains("Seen"));

        // Made up once: the next tick is quiet, and its notice stays until the next alert.
        view.Timer1_Timer();
        QCOMPARE(shell->opened.size(), 3);
        QCOMPARE(view.lblMissed->text(), notice);
    }

    // The clock jumps from 01:59 to 03:00 within one tick: the hour it
    // skipped is made up like a sleep; set back an hour, nothing is made up.
    void clockChangesOfSummerTime() {
        const QDate spring(2026, 3, 29), autumn(2026, 10, 25);
        addEvent(spring, "01:59:00", "Before", "/s/before.wav");
        addEvent(spring, "02:30:00", "Skipped", "/s/skipped.wav");
        addEvent(spring, "03:00:00", "After", "/s/after.wav");
        addEvent(autumn, "02:30:00", "Twice", "/s/twice.wav");
        clock->set(QDateTime(spring, QTime(1, 59, 40)));
        frmCalRead view;
        view.Timer1_Timer();
        clock->set(QDateTime(spring, QTime(3, 0, 10))); // 30 seconds later
        view.Timer1_Timer();
        QCOMPARE(shell->opened, (QStringList{"/s/before.wav", "/s/skipped.wav", "/s/after.wav"}));
        QCOMPARE(view.lstcal->currentRow(), 2);
        QVERIFY(view.lblMissed->isHidden()); // one made up: no count to give

        shell->opened.clear();
        clock->set(QDateTime(autumn, QTime(2, 59, 50)));
        frmCalRead autumnView;
        autumnView.Timer1_Timer();
        clock->set(QDateTime(autumn, QTime(2, 0, 20))); // 30 seconds later
        autumnView.Timer1_Timer();
        QVERIFY(shell->opened.isEmpty());
        QVERIFY(autumnView.lblMissed->isHidden());
        // The wall clock shows 02:30 again: its event comes up again.
        clock->set(QDateTime(autumn, QTime(2, 30, 10)));
        autumnView.Timer1_Timer();
        QCOMPARE(shell->opened, QStringList{"/s/twice.wav"});
    }

    void eventsAddedMeanwhileAppearAtTheNextTick() {
        frmCalRead view;
        QCOMPARE(view.lstcal->count(), 0);
        addEvent(today, "20:00:00", "New");
        view.Timer1_Timer();
        QCOMPARE(view.lstcal->count(), 1);
    }

    void dayChangeAfterMidnightReloads() {
        addEvent(today.addDays(1), "09:00:00", "Tomorrow");
        frmCalRead view;
        QCOMPARE(view.lstcal->count(), 0);
        clock->set(QDateTime(today.addDays(1), QTime(0, 0, 20)));
        view.Timer1_Timer();
        QCOMPARE(view.lstcal->count(), 1);
    }
};

QTEST_MAIN(tst_frmCalRead)
#include "tst_frmCalRead.moc"
