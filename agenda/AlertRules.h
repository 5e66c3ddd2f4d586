#pragma once

#include "TodayEvent.h"

#include <QDateTime>
#include <QSet>
#include <QVector>

// What one tick of the day view's timer alerts, without the window.
//
// Every event whose time is the tick's minute is alerted (its line brought up
// and selected), in list order. Its sound is handed out once for that minute:
// later ticks of the same minute alert the event again, silently.
//
// Minutes no tick saw (the machine slept, or the program was busy) are not
// lost: the next tick first alerts, once each and in time order, today's
// events of every minute since the previous tick. Earlier days are not
// replayed.
class AlertRules {
public:
    struct Alert {
        int listindex = 0;
        QString sound; // the file to play now; empty: alert silently
    };
    struct Tick {
        QVector<Alert> alerts;
    };

    // Decides the tick at `now`. The sound of each alerted event is emptied in
    // `events`, as the day view's list keeps it.
    Tick tick(QVector<TodayEvent>& events, const QDateTime& now);

private:
    void alertMissed(QVector<TodayEvent>& events, const QDateTime& now, Tick& result) const;
    void alertCurrent(QVector<TodayEvent>& events, const QDateTime& now, Tick& result);

    QDateTime lastTick;   // the minute of the previous tick; invalid before the first
    QString minute;       // the minute of the sounds in `played`
    QSet<QString> played; // events whose sound played in that minute
};
