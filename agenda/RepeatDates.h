#pragma once

#include <QDate>
#include <QStringList>
#include <QVector>

// The dates of a repeated event: one of twelve repeat kinds and a count.
class RepeatDates {
public:
    // Positions in the editor's "Repeat" list.
    enum Kind {
        OneTime = 0,
        Everyday,
        MonFri,
        SatSun,
        Monday,
        Tuesday,
        Wednesday,
        Thursday,
        Friday,
        Saturday,
        Sunday,
        Annual,
        KindCount
    };

    // The list items, in list order ("One Time", "Everyday", ...).
    static QStringList kindNames();

    // The first row's date: the selected date, except that a weekday kind
    // moves forward to the first day from it (itself included) on that weekday.
    static QDate first(const QDate& selected, int kind);
    // The date of the row after one on `date`.
    static QDate next(const QDate& date, int kind);
    // The dates of `count` rows from `selected` (none when count < 1).
    static QVector<QDate> dates(const QDate& selected, int kind, int count);

    // The last day a date is written for (dates are stored as "yyyy-MM-dd").
    static QDate lastDay() { return QDate(9999, 12, 31); }
    // True when no date of `dates` falls after lastDay().
    static bool withinCalendar(const QVector<QDate>& dates);
};
