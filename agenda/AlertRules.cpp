/*
 * Works out what one timer tick alerts: first the events of minutes skipped since the previous
 * tick, then those of the current minute. Both passes append to the same Tick and empty the sound
 * of today's entries they alert in the caller's list. lastTick is stored after both have run, so
 * the gap is measured from the tick before; played carries over between ticks to keep a sound from
 * repeating within its minute.
 */
#include "AlertRules.h"

#include <algorithm>

namespace {

// The minute as the wall clock shows it, free of time-zone rules: the hour a
// change to summer time skips still lies between the minutes around it.
QDateTime wallMinute(const QDate& date, const QTime& time) {
    return QDateTime(date, QTime(time.hour(), time.minute()), Qt::UTC);
}

QDateTime wallMinute(const QDateTime& when) {
    return wallMinute(when.date(), when.time());
}

AlertRules::Alert alertOf(const TodayEvent& event, const QDate& date, int listindex) {
    AlertRules::Alert alert;
    alert.listindex = listindex;
    alert.sound = event.sound;
    alert.date = date;
    alert.time = event.time;
    alert.description = event.description;
    alert.memo = event.memo;
    return alert;
}

// An event of today is held by pointer so that its sound can be cleared in the caller's list; one
// of an earlier day is copied, as the list it came from is gone before the alerts are built.
struct Missed {
    QDateTime at;
    TodayEvent* today; // null for another day's event
    TodayEvent other;
};

} // namespace

AlertRules::Tick AlertRules::tick(QVector<TodayEvent>& events, const QDateTime& now,
                                  const EventsOfDay& earlierDay) {
    Tick result;
    const QDateTime current = wallMinute(now);
    alertMissed(events, current, earlierDay, result);
    alertCurrent(events, now, result);
    lastTick = current;
    return result;
}

// The events strictly between the previous tick's minute and this one, within
// the make-up window. A clock set back, or a first tick, has no gap.
void AlertRules::alertMissed(QVector<TodayEvent>& events, const QDateTime& current,
                             const EventsOfDay& earlierDay, Tick& result) const {
    // Ticks at 10:00 and 10:01 are 60 seconds apart and skip nothing; 10:00 and 10:03 leave 10:01
    // and 10:02 to make up.
    if (!lastTick.isValid() || lastTick.secsTo(current) <= 60)
        return;
    // The bound itself is excluded, hence the extra 60 seconds: at 10:00 it is 09:59 yesterday, so
    // yesterday's 10:00 still counts.
    const QDateTime after = std::max(lastTick, current.addSecs(-MakeUpHours * 3600 - 60));
    QVector<Missed> missed;
    auto collect = [&](QVector<TodayEvent>& day, const QDate& date, bool isToday) {
        for (TodayEvent& event : day) {
            // An unreadable time would become midnight in wallMinute, so its validity is tested
            // separately below.
            const QTime time = QTime::fromString(event.time, QStringLiteral("HH:mm"));
            const QDateTime at = wallMinute(date, time);
            if (time.isValid() && at > after && at < current)
                missed.append({at, isToday ? &event : nullptr, isToday ? TodayEvent() : event});
        }
    };
    for (QDate date = after.date(); date < current.date(); date = date.addDays(1)) {
        if (!earlierDay)
            continue;
        QVector<TodayEvent> day = earlierDay(date);
        collect(day, date, false);
    }
    collect(events, current.date(), true);
    std::stable_sort(missed.begin(), missed.end(),
                     [](const Missed& a, const Missed& b) { return a.at < b.at; });
    for (Missed& event : missed) {
        if (event.today) {
            result.alerts.append(alertOf(*event.today, current.date(), event.today->listindex));
            event.today->sound.clear();
        } else {
            result.alerts.append(alertOf(event.other, event.at.date(), -1));
        }
    }
    result.madeUp = int(missed.size());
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
        Alert alert = alertOf(event, now.date(), event.listindex);
        alert.sound.clear();
        const QString key = QString::number(event.listindex) + QLatin1Char('|') +
                            event.description + QLatin1Char('|') + event.sound;
        // played stops a second sound even if a later tick of this minute is given the event with
        // its sound filled in again.
        if (!event.sound.isEmpty() && !played.contains(key)) {
            alert.sound = event.sound;
            played.insert(key);
        }
        event.sound.clear();
        result.alerts.append(alert);
    }
}
