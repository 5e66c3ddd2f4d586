/*
 * Builds the dates of a repeated event step by step. dates() takes its starting day from first()
 * and passes each date to next() for the one after it. withinCalendar() checks such a list before
 * use and relies on its order.
 */
#include "RepeatDates.h"

QStringList RepeatDates::kindNames() {
    // The order has to match Kind, whose values are positions in this list.
    return {QStringLiteral("One Time"),  QStringLiteral("Everyday"), QStringLiteral("Mon-Fri"),
            QStringLiteral("Sat-Sun"),   QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday"),  QStringLiteral("Sunday"),   QStringLiteral("Annual")};
}

namespace {
bool isWeekdayKind(int kind) {
    return kind >= RepeatDates::Monday && kind <= RepeatDates::Sunday;
}

// Qt numbers the days of the week from Monday = 1.
int weekdayOf(int kind) {
    // Saturday is kind 9 and Monday 4, so 9 - 4 + 1 = 6.
    return kind - RepeatDates::Monday + 1;
}
} // namespace

QDate RepeatDates::first(const QDate& selected, int kind) {
    QDate date = selected;
    if (isWeekdayKind(kind)) {
        // `selected` has to be a valid date; a match then comes within six steps.
        while (date.dayOfWeek() != weekdayOf(kind))
            date = date.addDays(1);
    }
    return date;
}

QDate RepeatDates::next(const QDate& date, int kind) {
    switch (kind) {
    case Everyday:
        return date.addDays(1);
    case MonFri: {
        QDate next = date.addDays(1);
        // Friday gives Saturday, and two more days make it Monday.
        return next.dayOfWeek() == Qt::Saturday ? next.addDays(2) : next;
    }
    case SatSun: {
        QDate next = date.addDays(1);
        // Sunday gives Monday, and five more days make it Saturday.
        return next.dayOfWeek() == Qt::Monday ? next.addDays(5) : next;
    }
    case Annual:
        // QDate keeps the day where it can: 29 February becomes 28 February.
        return date.addYears(1);
    // One Time and unknown kinds stay on the same date, so a count of 3 lists it three times.
    default:
        return isWeekdayKind(kind) ? date.addDays(7) : date;
    }
}

QVector<QDate> RepeatDates::dates(const QDate& selected, int kind, int count) {
    QVector<QDate> result;
    QDate date = first(selected, kind);
    for (int i = 0; i < count; ++i) {
        result.append(date);
        date = next(date, kind);
    }
    return result;
}

bool RepeatDates::withinCalendar(const QVector<QDate>& dates) {
    // The dates never go back, so the last one is the latest.
    return dates.isEmpty() || dates.last() <= lastDay();
}
