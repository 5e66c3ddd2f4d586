// The editor's rules without its window: repeat dates, the count box, the
// time and description checks, the time forms.

#include "EventInput.h"
#include "EventTime.h"
#include "RepeatDates.h"

#include <QTest>

using Dates = QVector<QDate>;
// QFETCH checks that the fetched type is the one its column was added with, so the expected column
// and the fetch both go through this one alias.
Q_DECLARE_METATYPE(Dates)

namespace {
QDate day(int y, int m, int d) {
    return QDate(y, m, d);
}
} // namespace

// Each _data slot fills a table for the test of the same name, and QtTest runs that test once per
// row. No member state is shared, so a new case needs just a new row; kindNamesInListOrder has no
// table and runs once.
class tst_EventRules : public QObject {
    Q_OBJECT

private slots:
    // The values of a row are streamed in the order of these columns, and their types must match
    // too. That is why the kind goes through int(): an enum value would not fit an int column.
    void repeatKinds_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<Dates>("expected");
        // 2026-12-17 is a Thursday, 2026-12-19 a Saturday, 2026-12-14 a Monday.
        QDate thu = day(2026, 12, 17);
        // The count is honoured even without a repeat: the same date comes back three times, not
        // once.
        QTest::newRow("One Time x3")
            << thu << int(RepeatDates::OneTime) << 3 << Dates{thu, thu, thu};
        QTest::newRow("Everyday x5 from Thursday")
            << thu << int(RepeatDates::Everyday) << 5
            << Dates{thu, day(2026, 12, 18), day(2026, 12, 19), day(2026, 12, 20),
                     day(2026, 12, 21)};
        // After Friday the 18th the next date is Monday the 21st; the weekend days do not use up
        // any of the count of 6.
        QTest::newRow("Mon-Fri x6 from Thursday")
            << thu << int(RepeatDates::MonFri) << 6 << Dates{thu,
                                                             day(2026, 12, 18),
                                                             day(2026, 12, 21),
                                                             day(2026, 12, 22),
                                                             day(2026, 12, 23),
                                                             day(2026, 12, 24)};
        // A weekend start is kept, and the Sunday after it too, giving four days in a row.
        // Together with the row above this fits a step of one day from any day but Friday, which
        // steps three.
        QTest::newRow("Mon-Fri x4 from Saturday")
            << day(2026, 12, 19) << int(RepeatDates::MonFri) << 4
            << Dates{day(2026, 12, 19), day(2026, 12, 20), day(2026, 12, 21), day(2026, 12, 22)};
        QTest::newRow("Sat-Sun x4 from Saturday")
            << day(2026, 12, 19) << int(RepeatDates::SatSun) << 4
            << Dates{day(2026, 12, 19), day(2026, 12, 20), day(2026, 12, 26), day(2026, 12, 27)};
        // The selected Thursday is kept although it is no weekend day, and Friday follows before
        // Saturday is reached. The jump over the working days comes after a Sunday, as the row
        // above shows from the 20th to the 26th.
        QTest::newRow("Sat-Sun x3 from Thursday")
            << thu << int(RepeatDates::SatSun) << 3
            << Dates{thu, day(2026, 12, 18), day(2026, 12, 19)};
        // A weekday kind starts at the first such day on or after the selected one, here two days
        // on, and then adds seven: 14 to 16, then 23.
        QTest::newRow("Wednesday x2 from Monday")
            << day(2026, 12, 14) << int(RepeatDates::Wednesday) << 2
            << Dates{day(2026, 12, 16), day(2026, 12, 23)};
        // When the selected day already is the wanted weekday it is the first date itself, not the
        // one a week later.
        QTest::newRow("Monday x2 from Monday") << day(2026, 12, 14) << int(RepeatDates::Monday) << 2
                                               << Dates{day(2026, 12, 14), day(2026, 12, 21)};
        QTest::newRow("Tuesday from Monday")
            << day(2026, 12, 14) << int(RepeatDates::Tuesday) << 1 << Dates{day(2026, 12, 15)};
        // The wanted weekday has just passed, so the search wraps into the next week: 18 plus 6
        // days is 24.
        QTest::newRow("Thursday from Friday")
            << day(2026, 12, 18) << int(RepeatDates::Thursday) << 1 << Dates{day(2026, 12, 24)};
        QTest::newRow("Friday x2 over the year end")
            << day(2026, 12, 28) << int(RepeatDates::Friday) << 2
            << Dates{day(2027, 1, 1), day(2027, 1, 8)};
        QTest::newRow("Saturday from Sunday")
            << day(2026, 12, 20) << int(RepeatDates::Saturday) << 1 << Dates{day(2026, 12, 26)};
        QTest::newRow("Sunday from Monday")
            << day(2026, 12, 14) << int(RepeatDates::Sunday) << 1 << Dates{day(2026, 12, 20)};
        // 2028 is a leap year, yet 28 February is expected. The dates fit a year added to the
        // previous date: once 2025 has turned the 29th into the 28th, it stays there. Adding four
        // years to the start date would give the 29th and fail this row.
        QTest::newRow("Annual from 29 February")
            << day(2024, 2, 29) << int(RepeatDates::Annual) << 5
            << Dates{day(2024, 2, 29), day(2025, 2, 28), day(2026, 2, 28), day(2027, 2, 28),
                     day(2028, 2, 28)};
        QTest::newRow("Annual x2")
            << thu << int(RepeatDates::Annual) << 2 << Dates{thu, day(2027, 12, 17)};
        // A count of zero or less gives an empty list, not an error and not the selected date
        // alone.
        QTest::newRow("count 0") << thu << int(RepeatDates::Everyday) << 0 << Dates{};
        QTest::newRow("negative count") << thu << int(RepeatDates::Everyday) << -3 << Dates{};
    }
    void repeatKinds() {
        QFETCH(QDate, selected);
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(Dates, expected);
        // The lists are compared element by element, so order, length and duplicates all count.
        QCOMPARE(RepeatDates::dates(selected, kind, count), expected);
    }

    void kindNamesInListOrder() {
        QStringList names = RepeatDates::kindNames();
        // The kinds serve as indexes into the names, so a kind added to the enum needs its name at
        // the same place. The size is checked first because a failed QCOMPARE leaves the test
        // before at() could run past the end.
        QCOMPARE(names.size(), int(RepeatDates::KindCount));
        QCOMPARE(names.at(RepeatDates::MonFri), QStringLiteral("Mon-Fri"));
        QCOMPARE(names.at(RepeatDates::Monday), QStringLiteral("Monday"));
        QCOMPARE(names.at(RepeatDates::Annual), QStringLiteral("Annual"));
    }

    void countBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("selectAll");
        // Anything over the limit becomes 99 and is selected as a whole, so that the next key
        // typed replaces it.
        QTest::newRow("150") << "150"
                             << "99" << true;
        QTest::newRow("100") << "100"
                             << "99" << true;
        // The limit itself is allowed: the text is neither changed nor selected.
        QTest::newRow("99") << "99"
                            << "99" << false;
        QTest::newRow("5") << "5"
                           << "5" << false;
        // Zero, letters and an empty box all turn into 1, but without the selection that the upper
        // limit brings.
        QTest::newRow("0") << "0"
                           << "1" << false;
        QTest::newRow("letter") << "a"
                                << "1" << false;
        QTest::newRow("empty") << ""
                               << "1" << false;
        // Negative numbers and fractions pass through untouched here; repeatCount turns such texts
        // into a whole number later.
        QTest::newRow("negative stays") << "-4"
                                        << "-4" << false;
        QTest::newRow("fraction stays") << "2.5"
                                        << "2.5" << false;
        QTest::newRow("minus alone") << "-"
                                     << "1" << false;
    }
    void countBox() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, selectAll);
        EventInput::CountBox box = EventInput::countBox(typed);
        QCOMPARE(box.text, shown);
        QCOMPARE(box.selectAll, selectAll);
        // The flag needs no column of its own: it must be true exactly when the shown text differs
        // from the typed one, as for 150 but not for -4.
        QCOMPARE(box.changed, shown != typed);
    }

    void repeatCountRoundsHalvesToEven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
        // give 3 for the first.
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("2.6") << "2.6" << 3;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("-2") << "-2" << -2;
        // Text that is no number counts as 0, for which repeatKinds expects no dates at all.
        QTest::newRow("text") << "x" << 0;
    }
    void repeatCountRoundsHalvesToEven() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(EventInput::repeatCount(text), count);
    }

    void validation_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        // An empty message stands for input that was accepted.
        QTest::newRow("fine") << "14:30"
                              << "Dentist"
                              << "";
        QTest::newRow("seconds") << "14:30:15"
                                 << "Dentist"
                                 << "";
        // The hint text of an untouched time box is rejected like any other text that is no time.
        QTest::newRow("placeholder") << "HH:MM"
                                     << "Dentist"
                                     << "The time is not valid";
        QTest::newRow("25 hours") << "25:00"
                                  << "Dentist"
                                  << "The time is not valid";
        QTest::newRow("empty time") << ""
                                    << "Dentist"
                                    << "The time is not valid";
        // The time with a single hour digit is fine, so the message must come from the
        // description: blanks alone count as empty.
        QTest::newRow("spaces only") << "9:05"
                                     << "   "
                                     << "The description cannot be empty";
        // With both fields wrong one message comes back, and the time is the one reported.
        QTest::newRow("both bad: time first") << "x"
                                              << ""
                                              << "The time is not valid";
    }
    void validation() {
        QFETCH(QString, time);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QCOMPARE(EventInput::message(EventInput::validate(time, description)), message);
    }

    void timeForms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("H:mm") << "9:05"
                              << "09:05";
        // Seconds are cut off, not rounded: 14:30:59 stays 14:30.
        QTest::newRow("seconds dropped") << "14:30:59"
                                         << "14:30";
        QTest::newRow("pm") << "2:30 PM"
                            << "14:30";
        // Twelve in the morning is hour 0. The row also covers the suffix in small letters and
        // without a space.
        QTest::newRow("12 am") << "12:10am"
                               << "00:10";
        // An empty result means the text is no time. Hour 13 does not go with a PM suffix,
        // although 13:00 alone would be a 24-hour time.
        QTest::newRow("13 pm is wrong") << "13:00 PM"
                                        << "";
        QTest::newRow("minute 60") << "10:60"
                                   << "";
        QTest::newRow("no colon") << "1430"
                                  << "";
    }
    void timeForms() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(EventTime::hoursAndMinutes(typed), shown);
    }
};

// A core application without a GUI is enough, since no test here creates a widget.
QTEST_GUILESS_MAIN(tst_EventRules)
#include "tst_EventRules.moc"
