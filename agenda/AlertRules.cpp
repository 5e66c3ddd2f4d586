#include "AlertRules.h"

AlertRules::Tick AlertRules::tick(QVector<TodayEvent>& events, const QDateTime& now) {
    Tick result;
    QString time = now.time().toString(QStringLiteral("HH:mm"));
    if (time == QLatin1String("00:01")) {
        result.reloadOnly = true;
        return result;
    }
    QString stamp = now.date().toString(Qt::ISODate) + QLatin1Char(' ') + time;
    if (stamp != minute) {
        minute = stamp;
        played.clear();
    }
    for (TodayEvent& event : events) {
        if (event.time != time)
            continue;
        Alert alert;
        alert.listindex = event.listindex;
        QString key = QString::number(event.listindex) + QLatin1Char('|') + event.description +
                      QLatin1Char('|') + event.sound;
        if (!event.sound.isEmpty() && !played.contains(key)) {
            alert.sound = event.sound;
            played.insert(key);
        }
        event.sound.clear();
        result.alerts.append(alert);
    }
    return result;
}
