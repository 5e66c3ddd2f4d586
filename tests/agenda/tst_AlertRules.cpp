#include "AlertRules.h"

#include <QTest>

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
    void sameMinuteEventsAlertInListOrder() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        AlertRules::Tick tick = rules.tick(events, at(14, 30, 10));
        QVERIFY(!tick.reloadOnly);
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
        QCOMPARE(tomorrow.alerts.at(0).sound, QStringLiteral("/s/bell.wav"));
    }

    void otherMinutesAlertNothing() {
        AlertRules rules;
        QVector<TodayEvent> events = day();
        QVERIFY(rules.tick(events, at(14, 29, 59)).alerts.isEmpty());
        QCOMPARE(events.at(1).sound, QStringLiteral("/s/bell.wav"));
        AlertRules::Tick silent = rules.tick(events, at(14, 31));
        QCOMPARE(silent.alerts.size(), 1);
        QVERIFY(silent.alerts.at(0).sound.isEmpty()); // no sound path: alerted silently
    }

    void oneMinutePastMidnightOnlyReloads() {
        AlertRules rules;
        QVector<TodayEvent> events = {makeEvent("00:01", "/s/bell.wav", 0)};
        AlertRules::Tick tick = rules.tick(events, at(0, 1, 20));
        QVERIFY(tick.reloadOnly);
        QVERIFY(tick.alerts.isEmpty());
        QCOMPARE(events.at(0).sound, QStringLiteral("/s/bell.wav"));
        events = {makeEvent("00:00", "/s/bell.wav", 0)};
        QCOMPARE(rules.tick(events, at(0, 0, 20)).alerts.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_AlertRules)
#include "tst_AlertRules.moc"
