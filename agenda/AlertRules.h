#pragma once

#include "TodayEvent.h"

#include <QDateTime>
#include <QSet>
#include <QVector>

#include <functional>

// What one tick of the day view's timer alerts, without the window.
//
// Every event whose time is the tick's minute is alerted (its line brought up
// and selected), in list order. Its sound is handed out once for that minute:
// later ticks of the same minute alert the event again, silently.
//
// Minutes no tick saw are not lost: the machine slept, the program was busy,
// or the clock jumped forward (a change to summer time skips an hour). The
// next tick first alerts, once each and in time order, the events of every
// minute since the previous tick, whatever their day, going back at most
// MakeUpHours. Minutes are compared as the wall clock shows them, so a skipped
// hour counts as missed; a clock set back makes nothing up.
class AlertRules {
public:
    static constexpr int MakeUpHours = 24;

    struct Alert {
        int listindex = -1; // the event's line in today's list; -1 for another day's event
        QString sound;      // the file to play now; empty: alert silently
        QDate date;
        QString time; // "HH:mm"
        QString description;
        QString memo;
    };
    struct Tick {
        QVector<Alert> alerts;
        int madeUp = 0; // how many of the alerts are missed minutes made up
    };
    // The events of a day before today, in time order.
    using EventsOfDay = std::function<QVector<TodayEvent>(const QDate&)>;

    // Decides the tick at `now`; `events` are today's. The sound of each
    // alerted event is emptied in `events`, as the day view's list keeps it.
    // Without `earlierDay`, only today's missed minutes are made up.
    Tick tick(QVector<TodayEvent>& events, const QDateTime& now,
              const EventsOfDay& earlierDay = {});

private:
    void alertMissed(QVector<TodayEvent>& events, const QDateTime& current,
                     const EventsOfDay& earlierDay, Tick& result) const;
    void alertCurrent(QVector<TodayEvent>& events, const QDateTime& now, Tick& result);

    QDateTime lastTick;   // the wall-clock minute of the previous tick; invalid before the first
    QString minute;       // the minute of the sounds in `played`
    QSet<QString> played; // events whose sound played in that minute
};
