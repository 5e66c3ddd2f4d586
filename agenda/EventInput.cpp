/*
 * Reads the event editor's typed text without keeping any state: countBox and repeatCount share
 * readNumber, so they agree on what counts as a number, and validate returns a Problem that
 * message turns into status text.
 */
#include "EventInput.h"

#include "EventTime.h"

#include <QLocale>

#include <cmath>

bool EventInput::readNumber(const QString& text, double& number) {
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    // The C locale is tried first, then the user's. Texts such as "inf" and "nan" can parse, so
    // the finite check below refuses them.
    number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        number = QLocale::system().toDouble(trimmed, &ok);
    return ok && std::isfinite(number);
}

EventInput::CountBox EventInput::countBox(const QString& typed) {
    CountBox box;
    box.text = typed;
    double number = 0;
    if (readNumber(typed, number) && number > 99) {
        box.text = QStringLiteral("99");
        box.selectAll = true;
    } else if (!readNumber(typed, number) || number == 0) {
        box.text = QStringLiteral("1");
    }
    box.changed = box.text != typed;
    return box;
}

int EventInput::repeatCount(const QString& text) {
    // The bound below keeps the conversion to int in range. "2.5" gives 2 and "3.5" gives 4.
    double number = 0;
    if (!readNumber(text, number))
        return 0;
    // nearbyint rounds halves to even under the default rounding mode.
    return int(std::nearbyint(qBound(-1e9, number, 1e9)));
}

EventInput::Problem EventInput::validate(const QString& timeText, const QString& description) {
    // The time is checked first, so it is the problem reported when both are bad.
    if (!EventTime::parse(timeText).isValid())
        return Problem::Time;
    if (description.trimmed().isEmpty())
        return Problem::Description;
    return Problem::None;
}

QString EventInput::message(Problem problem) {
    switch (problem) {
    case Problem::Time:
        return QStringLiteral("The time is not valid");
    case Problem::Description:
        return QStringLiteral("The description cannot be empty");
    case Problem::PastLastDay:
        return QStringLiteral("The repeats cannot go past 31 December 9999");
    default:
        return QString();
    }
}
