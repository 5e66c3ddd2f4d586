#include "AlertRules.h"

#include <algorithm>

namespace {

QDateTime startOfMinute(const QDateTime& when) {
    const QTime time = when.time();
    return QDateTime(when.date(), QTime(time.hour(), time.minute()));
}

} // namespace

AlertRules::Tick AlertRules::tick(QVector<TodayEvent>& events, const QDateTime& now) {
    Tick result;
    alertMissed(events, now, result);
    alertCurrent(events, now, result);
    lastTick = startOfMinute(now);
    return result;
}

// Today's events strictly between the previous tick's minute and this one.
// A clock set back, or a first tick, has no gap.
void AlertRules::alertMissed(QVector<TodayEvent>& events, const QDateTime& now,
                             Tick& result) const {
    const QDateTime current = startOfMinute(now);
    if (!lastTick.isValid() || lastTick.secsTo(current) <= 60)
        return;
    QVector<TodayEvent*> missed;
    for (TodayEvent& event : events) {
        const QTime time = QTime::fromString(event.time, QStringLiteral("HH:mm"));
        if (!time.isValid())
            continue;
        const QDateTime at(now.date(), time);
        if (at > lastTick && at < current)
            missed.append(&event);
    }
    std::stable_sort(missed.begin(), missed.end(),
                     [](const TodayEvent* a, const TodayEvent* b) { return a->time < b->time; });
    for (TodayEvent* event : missed) {
        result.alerts.append({event->listindex, event->sound});
        event->sound.clear();
    }
}

void AlertRules::alertCurrent(QVector<TodayEvent>& events, const QDateTime& now, Tick& result) {
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    const QString stamp = now.date().toString(Qt::ISODate) + QLatin1Char(' ') + time;
    if (stamp != minute) {
        minute = stamp;
        played.clear();
    }
    for (TodayEvent& event : events) {
        if (event.time != time)
            continue;
        Alert alert;
        alert.listindex = event.listindex;
        const QString key = QString::number(event.listindex) + QLatin1Char('|') +
                            event.description + QLatin1Char('|') + event.sound;
        if (!event.sound.isEmpty() && !played.contains(key)) {
            alert.sound = event.sound;
            played.insert(key);
        }
        event.sound.clear();
        result.alerts.append(alert);
    }
}
