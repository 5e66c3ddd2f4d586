#include "AlertRules.h"

#include <QTest>

#include <time.h>

namespace {
TodayEvent makeEvent(const char* time, const char* sound, int listindex) {
    TodayEvent e;
    e.time = QString::fromLatin1(time);
    e.description = QStringLiteral("event %1").arg(listindex);
    e.sound = QString::fromLatin1(sound);
    e.listindex = listindex;
    return e;
}

QDateTime at(int hour, int minute, int second = 0, int dayOfMonth = 15) {
    return QDateTime(QDate(2026, 12, dayOfMonth), QTime(hour, minute, second));
}

// A day as LoadTodayEvents rebuilds it at every tick.
QVector<TodayEvent> day() {
    return {makeEvent("09:00", "", 0), makeEvent("14:30", "/s/bell.wav", 1),
            makeEvent("14:30", "/s/gong.wav", 2), makeEvent("14:31", "", 3)};
}
} // namespace

class tst_AlertRules : public QObject {
    Q_OBJECT

private slots:
    // Central European time, whatever the machine's zone: summer time starts
    // on 29 March 2026 at 02:00 (clocks jump to 03:00) and ends on 25 October
    // at 03:00 (clocks go back to 02:00).
    void initTestCase() {
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
    }

    void sameMinuteEventsAlertInListOrder() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        AlertRules::Tick tick = rules.tick(events, at(14, 30, 10));
        QCOMPARE(tick.alerts.size(), 2);
        QCOMPARE(tick.alerts.at(0).listindex, 1);
        QCOMPARE(tick.alerts.at(0).sound, QStringLiteral("/s/bell.wav"));
        QCOMPARE(tick.alerts.at(1).listindex, 2); // the later one ends selected
        QCOMPARE(tick.alerts.at(1).sound, QStringLiteral("/s/gong.wav"));
        QVERIFY(events.at(1).sound.isEmpty());
        QVERIFY(events.at(2).sound.isEmpty());
    }

    void secondTickOfTheMinuteAlertsSilently() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        rules.tick(events, at(14, 30, 10));
        events = day(); // rebuilt: the sound path is back
        AlertRules::Tick again = rules.tick(events, at(14, 30, 40));
        QCOMPARE(again.alerts.size(), 2);
        QVERIFY(again.alerts.at(0).sound.isEmpty());
        QVERIFY(again.alerts.at(1).sound.isEmpty());
    }

    void soundPlaysAgainOnAnotherDay() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        rules.tick(events, at(14, 30, 10));
        events = day();
        AlertRules::Tick tomorrow = rules.tick(events, at(14, 30, 10, 16));
        QCOMPARE(tomorrow.alerts.size(), 3); // 09:00 was missed, then the minute's two
        QCOMPARE(tomorrow.alerts.at(1).sound, QStringLiteral("/s/bell.wav"));
    }

    void otherMinutesAlertNothing() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        QVERIFY(rules.tick(events, at(14, 29, 59)).alerts.isEmpty());
        QCOMPARE(events.at(1).sound, QStringLiteral("/s/bell.wav"));
        AlertRules::Tick silent = AlertRules().tick(events, at(14, 31));
        QCOMPARE(silent.alerts.size(), 1);
        QVERIFY(silent.alerts.at(0).sound.isEmpty()); // no sound path: alerted silently
    }

    // The first minute of a new day alerts like any other.
    void oneMinutePastMidnightAlerts() {
        AlertRules rules;
        QVector<TodayEvent> events = {makeEvent("00:01", "/s/bell.wav", 0)};
        AlertRules::Tick tick = rules.tick(events, at(0, 1, 20));
        QCOMPARE(tick.alerts.size(), 1);
        QCOMPARE(tick.alerts.at(0).sound, QStringLiteral("/s/bell.wav"));
    }

    // Each row: the previous tick, this tick, and the alerts this tick gives
    // as "listindex:sound" in order. The day is unsorted on purpose: missed
    // events come in time order.
    void missedMinutes_data() {
        QTest::addColumn<QDateTime>("previous");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("normal ticks miss nothing")
            << at(14, 29, 50) << at(14, 30, 20) << QStringList{"1:bell", "2:gong"};
        QTest::newRow("suspend over several events")
            << at(8, 0, 5) << at(14, 31, 10) << QStringList{"0:", "1:bell", "2:gong", "3:"};
        QTest::newRow("busy for two minutes")
            << at(14, 29, 55) << at(14, 31, 5) << QStringList{"1:bell", "2:gong", "3:"};
        QTest::newRow("gap across midnight: today only")
            << at(23, 58, 0, 14) << at(9, 5, 0) << QStringList{"4:chime", "0:"};
        QTest::newRow("clock set back replays nothing")
            << at(15, 0, 0) << at(14, 30, 0) << QStringList{"1:bell", "2:gong"};
    }

    // Each row: the previous tick and this one (wall clock, local time) 30
    // seconds apart in real time or after a sleep, and the alerts this tick
    // gives as "day listindex time" in order. Yesterday's events come from
    // the day lookup; today's are 00:00, 02:30, 09:00 and 23:58.
    void clockChanges_data() {
        QTest::addColumn<QDateTime>("previous");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        const QDate spring(2026, 3, 29), autumn(2026, 10, 25);
        QTest::newRow("summer time skips 02:00 to 03:00")
            << QDateTime(spring, QTime(1, 59, 50)) << QDateTime(spring, QTime(3, 0, 20))
            << QStringList{"29 1 02:30"};
        QTest::newRow("winter time repeats 02:00 to 03:00: nothing made up")
            << QDateTime(autumn, QTime(2, 59, 50)) << QDateTime(autumn, QTime(2, 0, 20))
            << QStringList();
        QTest::newRow("sleep across midnight: yesterday's minutes too")
            << QDateTime(spring, QTime(23, 57, 10)).addDays(-1)
            << QDateTime(spring, QTime(0, 2, 10))
            << QStringList{"28 -1 23:58", "28 -1 23:59", "29 0 00:00"};
        QTest::newRow("a long sleep makes up 24 hours at most")
            << QDateTime(spring, QTime(9, 0, 10)).addDays(-3) << QDateTime(spring, QTime(9, 1, 0))
            << QStringList{"28 -1 23:58", "28 -1 23:59", "29 0 00:00", "29 1 02:30", "29 2 09:00"};
    }

    void clockChanges() {
        QFETCH(QDateTime, previous);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        auto today = [] {
            return QVector<TodayEvent>{makeEvent("00:00", "", 0), makeEvent("02:30", "", 1),
                                       makeEvent("09:00", "", 2), makeEvent("23:58", "", 3)};
        };
        auto earlierDay = [](const QDate&) {
            return QVector<TodayEvent>{makeEvent("09:00", "", 0), makeEvent("23:58", "", 1),
                                       makeEvent("23:59", "", 2)};
        };
        AlertRules rules;
        QVector<TodayEvent> events = today();
        rules.tick(events, previous, earlierDay);
        events = today();
        AlertRules::Tick tick = rules.tick(events, now, earlierDay);
        QStringList got;
        for (const AlertRules::Alert& alert : tick.alerts)
            got << QStringLiteral("%1 %2 %3")
                       .arg(alert.date.day())
                       .arg(alert.listindex)
                       .arg(alert.time);
        QCOMPARE(got, expected);
        QCOMPARE(tick.madeUp, int(expected.size()));
    }

    void missedMinutes() {
        QFETCH(QDateTime, previous);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        auto unsortedDay = [] {
            QVector<TodayEvent> events = day();
            for (TodayEvent& e : events)
                e.sound.replace("/s/", "").replace(".wav", "");
            events.append(makeEvent("00:00", "chime", 4));
            return events;
        };
        AlertRules rules;
        QVector<TodayEvent> events = unsortedDay();
        rules.tick(events, previous);
        events = unsortedDay();
        QStringList got;
        for (const AlertRules::Alert& alert : rules.tick(events, now).alerts)
            got << QString::number(alert.listindex) + ':' + alert.sound;
        QCOMPARE(got, expected);
    }

    // A missed event is alerted once: the next normal tick leaves it alone.
    void missedEventsAlertOnce() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        rules.tick(events, at(8, 0));
        events = day();
        QCOMPARE(rules.tick(events, at(10, 0)).alerts.size(), 1);
        events = day();
        QVERIFY(rules.tick(events, at(10, 0, 30)).alerts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_AlertRules)
#include "tst_AlertRules.moc"
