/*
 * Reads typed times with one pattern and writes them back in fixed forms; hoursAndMinutes goes
 * through parse, so it accepts the same texts.
 */
#include "EventTime.h"

#include <QRegularExpression>

QTime EventTime::parse(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?\\s*$"));
    QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QTime();
    int hour = match.captured(1).toInt();
    int minute = match.captured(2).toInt();
    int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    QString half = match.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return QTime();
        // 12 wraps to 0 before PM adds 12: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    // The pattern lets 24:00 and 10:75 through; this check refuses them.
    if (!QTime::isValid(hour, minute, second))
        return QTime();
    return QTime(hour, minute, second);
}

QString EventTime::stored(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString EventTime::hoursAndMinutes(const QString& text) {
    QTime time = parse(text);
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}
