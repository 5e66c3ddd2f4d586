#pragma once

#include <QString>
#include <QTime>

// How the agenda reads and shows the time of an event.
class EventTime {
public:
    // Reads a typed time of day: "H:mm" or "H:mm:ss" on the 24-hour clock, or
    // the same followed by "AM"/"PM" (any letter case, space optional). An
    // invalid QTime when the text is not a time of day.
    static QTime parse(const QString& text);
    // The stored form of a time ("HH:mm:ss").
    static QString stored(const QTime& time);
    // "HH:mm" of a stored or typed time (seconds dropped); empty when unreadable.
    static QString hoursAndMinutes(const QString& text);
};
