#pragma once

#include <QString>

// The rules of the event editor's input boxes, without the window.
class EventInput {
public:
    // What the repeat count box shows after a change.
    struct CountBox {
        QString text;
        bool changed = false;   // text differs from what was typed
        bool selectAll = false; // "99": the whole text selected
        // otherwise, when changed, the caret goes after the text
    };
    // Above 99 becomes "99" (selected); any other number but 0 stays as typed;
    // empty, not a number or 0 becomes "1".
    static CountBox countBox(const QString& typed);
    // The number of rows a count text asks for: the number rounded to the
    // nearest integer (halves to even); 0 when it is not a number.
    static int repeatCount(const QString& text);

    enum class Problem { None, Time, Description, PastLastDay };
    // Checks an event before it is written: the time must read as a time of day,
    // the description must not be blank.
    static Problem validate(const QString& timeText, const QString& description);
    // The status text of a problem ("The time is not valid", ...).
    static QString message(Problem problem);

private:
    static bool readNumber(const QString& text, double& number);
};
