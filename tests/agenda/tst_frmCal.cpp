// The event editor driven through its controls on a real agenda file.

#include "AgendaTestSupport.h"
#include "Connection.h"
#include "RecordSet.h"
#include "RepeatDates.h"
#include "frmCal.h"
#include "modAgenda.h"

#include "Clock.h"
#include "ScriptedPrompt.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

using Dates = QStringList;

// Drives the event editor through its own widgets and then checks two things: what the window
// shows and what a separate connection reads back from tblCal. Qt Test runs init and cleanup
// around every test function and every data row, so each case starts with a fresh agenda, a clock
// fixed on the same Thursday and a new form. Most tests fill the boxes with enterEvent, press a
// button with click and compare storedDates or storedCount with the expected rows. Message boxes
// and file dialogs go to the scripted prompt, whose records show whether the form asked or
// reported something outside its status panel.
class tst_frmCal : public QObject {
    Q_OBJECT

    std::unique_ptr<AgendaFixture> agenda;
    // Fixed at 10:00 on the Thursday below, so the dates written out in the tests hold on whatever
    // day they run.
    std::unique_ptr<platform::FixedClock> clock;
    std::unique_ptr<platform::ScriptedPrompt> prompt;
    // A QPointer turns null when the form is destroyed, so cleanup can delete through it even if
    // init never got as far as creating the form.
    QPointer<frmCal> form;

    // 2026-12-17 is a Thursday.
    const QDate thursday = QDate(2026, 12, 17);

    // Reads over its own connection rather than the form's, so it sees what was really written to
    // the file. Each row gives one entry, so three events on one day give the same date three
    // times; the comparisons rely on that and on the ascending order.
    QStringList storedDates() {
        QStringList dates;
        Connection cn(agenda->path);
        RecordSet rs;
        rs.open(cn, QStringLiteral("SELECT datum FROM tblCal ORDER BY datum, id"));
        for (int i = 0; i < rs.recordCount(); ++i, rs.moveNext())
            dates << rs.text(0);
        return dates;
    }

    // Counts the events of all days, unlike lstcal, which holds just the day being shown.
    int storedCount() {
        Connection cn(agenda->path);
        return cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal")).toInt();
    }

    // Fills the boxes but saves nothing; a click on AddNew or Update has to follow. The kind is a
    // row of lstRepeatDays, where 0 is One Time and 1 is Everyday. Date, memo and alert are left
    // as they were, so a test that needs them sets them itself.
    void enterEvent(const QString& time, const QString& description, int kind = 0,
                    const QString& count = QStringLiteral("1")) {
        form->txtCal[1]->setText(time);
        form->txtCal[2]->setText(description);
        form->lstRepeatDays->setCurrentRow(kind);
        form->txtRepeatTimes->setText(count);
    }

    // A mouse click on the day's cell of the calendar's month table.
    void clickDate(const QDate& date) {
        // The month table is an internal child of QCalendarWidget, reached by the object name Qt
        // gives it. Clicking it goes through the same signals as a user's click, which
        // setSelectedDate does not.
        auto* table = form->Cal->findChild<QTableView*>("qt_calendar_calendarview");
        QVERIFY(table);
        QAbstractItemModel* model = table->model();
        // Row 0 of the table holds the weekday names, so the search for a day number starts at row
        // 1.
        for (int row = 1; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // Row 1 can begin with the end of the previous month. For December 2026, which
                // starts on a Tuesday, a 30 found there is 30 November, so day numbers above 7 are
                // skipped in that row.
                const QModelIndex cell = model->index(row, column);
                // The first cell of that day number is in the shown month (the
                // previous month's days come before the 1st only).
                if (model->data(cell).toInt() != date.day() || (row == 1 && date.day() > 7))
                    continue;
                // Item views receive their mouse events on the viewport, and visualRect gives
                // coordinates relative to it.
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(cell).center());
                // Stopping at the first match matters, because the last rows repeat low day
                // numbers for the following month.
                return;
            }
        }
        // QFAIL returns from this helper alone: the test is marked as failed, but the calling
        // function carries on with its next line.
        QFAIL("no cell for the date");
    }

    // Sends a real mouse click instead of calling the slot, so a disabled button does nothing
    // here, just as for a user.
    void click(int command) { QTest::mouseClick(form->cmdEdit[command], Qt::LeftButton); }

private slots:
    // The order counts: the form opens on the clock's date and on the agenda at AgendaPath, so
    // clock, prompt and path must be in place before it is created.
    void init() {
        agenda = std::make_unique<AgendaFixture>();
        clock = std::make_unique<platform::FixedClock>(QDateTime(thursday, QTime(10, 0)));
        prompt = std::make_unique<platform::ScriptedPrompt>();
        AgendaPath = agenda->path;
        form = new frmCal;
        form->show();
    }

    // Takes things down in the reverse order of use: the form first, then the shared connection,
    // and the agenda last, because both of the others work on its file.
    void cleanup() {
        delete form.data();
        ReleaseConnection();
        prompt.reset();
        clock.reset();
        agenda.reset();
    }

    // Pins the state a new form has before anything is typed; later tests lean on it, for example
    // on Edit being ticked and on One Time with a count of 1.
    void startsOnAnEmptyToday() {
        QCOMPARE(form->windowTitle(), QStringLiteral("New/Edit Calendar events"));
        QCOMPARE(form->Cal->selectedDate(), thursday);
        QCOMPARE(form->statusText(), QStringLiteral("No records !"));
        QCOMPARE(form->txtCal[1]->text(), QStringLiteral("HH:MM"));
        QVERIFY(form->optAlert[1]->isChecked());
        // The second alert option is the one without a sound, so the button that picks a sound
        // file stays disabled until the first option is chosen.
        QVERIFY(!form->cmdEdit[frmCal::Get]->isEnabled());
        QCOMPARE(form->lstRepeatDays->count(), 12);
        QCOMPARE(form->lstRepeatDays->currentItem()->text(), QStringLiteral("One Time"));
        QCOMPARE(form->txtRepeatTimes->text(), QStringLiteral("1"));
        QVERIFY(form->chkEditmode->isChecked());
    }

    // Each row gives a repeat kind, a count as typed, and the dates that must be stored when
    // starting from Thursday 17 December.
    void addsRepeatedRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("count");
        QTest::addColumn<Dates>("dates");
        QTest::newRow("One Time x3") << 0 << "3" << Dates{"2026-12-17", "2026-12-17", "2026-12-17"};
        // Thursday and Friday are used, the weekend of the 19th and 20th is skipped, and the
        // remaining four rows run from Monday to Thursday.
        QTest::newRow("Mon-Fri x6") << 2 << "6" << Dates{"2026-12-17", "2026-12-18", "2026-12-21",
                                                         "2026-12-22", "2026-12-23", "2026-12-24"};
        // The start day is not a Wednesday, so the first row moves forward to the 23rd; nothing is
        // stored for the 17th itself.
        QTest::newRow("Wednesday x2") << 6 << "2" << Dates{"2026-12-23", "2026-12-30"};
        // A half goes to the even neighbour, so 2.5 gives two rows. Rounding halves upwards would
        // store a third on the 19th.
        QTest::newRow("2.5 rounds to 2") << 1 << "2.5" << Dates{"2026-12-17", "2026-12-18"};
        QTest::newRow("negative adds none") << 1 << "-2" << Dates{};
    }
    void addsRepeatedRows() {
        QFETCH(int, kind);
        QFETCH(QString, count);
        QFETCH(Dates, dates);
        // The time lacks its leading zero and the description has spaces around it, so the stored
        // values below show both being normalised: 9:15 becomes 09:15:00 and the text is trimmed.
        enterEvent(QStringLiteral("9:15"), QStringLiteral("  Dentist  "), kind, count);
        click(frmCal::AddNew);
        QCOMPARE(storedDates(), dates);
        // With no rows stored there is no description or time to read back, as in the negative
        // case.
        if (!dates.isEmpty()) {
            Connection cn(agenda->path);
            QCOMPARE(cn.scalar(QStringLiteral("SELECT description FROM tblCal")).toString(),
                     QStringLiteral("Dentist"));
            QCOMPARE(cn.scalar(QStringLiteral("SELECT tid FROM tblCal")).toString(),
                     QStringLiteral("09:15:00"));
        }
        // The list shows the selected day alone, so its length is the number of rows on the 17th
        // and not the number added. Mon-Fri x6 stores six rows but lists one; Wednesday x2 stores
        // two and still reports no records.
        int today = dates.count(QStringLiteral("2026-12-17"));
        QCOMPARE(form->lstcal->count(), today);
        QCOMPARE(form->statusText(), today ? QString::number(today) + QStringLiteral(" Records !")
                                           : QStringLiteral("No records !"));
    }

    // Too large a number becomes 99, while zero or a letter becomes 1. A negative number is left
    // alone, which is why addsRepeatedRows can enter -2.
    void countBoxKeepsItsRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("150") << "150"
                             << "99";
        QTest::newRow("0") << "0"
                           << "1";
        QTest::newRow("letter") << "k"
                                << "1";
        QTest::newRow("-3") << "-3"
                            << "-3";
    }
    void countBoxKeepsItsRules() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit* box = form->txtRepeatTimes;
        box->setFocus();
        box->selectAll();
        // Puts the whole text in with one change, so the box has to judge 150 at once;
        // countBoxWhileTyping covers the same number key by key.
        box->insert(typed); // typed over the selection, or pasted
        QCOMPARE(box->text(), shown);
        // After a cut to 99 the text is selected, so the next key replaces it. After a reset to 1
        // the cursor stands behind the digit. Text that was accepted unchanged needs neither
        // check.
        if (shown == QLatin1String("99"))
            QCOMPARE(box->selectedText(), QStringLiteral("99"));
        else if (shown != typed)
            QCOMPARE(box->cursorPosition(), 1);
    }

    void countBoxWhileTyping() {
        QLineEdit* box = form->txtRepeatTimes;
        box->setFocus();
        box->selectAll();
        // The first two keys give 1 and 15, which are allowed; the third makes 150 and triggers
        // the change to 99.
        QTest::keyClicks(box, QStringLiteral("150"));
        QCOMPARE(box->text(), QStringLiteral("99"));
        QCOMPARE(box->selectedText(), QStringLiteral("99"));
        // The 99 is still selected, so one Backspace empties the box instead of leaving a single
        // 9.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("1")); // emptied: back to 1
    }

    void refusesBadInput_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("status");
        // The placeholder is ordinary text in the box, so leaving it untouched has to be refused
        // like any other unreadable time.
        QTest::newRow("placeholder time") << "HH:MM"
                                          << "Lunch"
                                          << "The time is not valid";
        // Spaces alone count as empty because the description is trimmed.
        QTest::newRow("blank description") << "12:00"
                                           << "    "
                                           << "The description cannot be empty";
    }
    void refusesBadInput() {
        QFETCH(QString, time);
        QFETCH(QString, description);
        QFETCH(QString, status);
        enterEvent(time, description);
        click(frmCal::AddNew);
        QCOMPARE(form->statusText(), status);
        QCOMPARE(storedCount(), 0);
        QVERIFY(prompt->records.isEmpty()); // the status panel, never a message box
    }

    // The later event is added first, so the list order can come from the times alone and not from
    // the order of entry.
    void listsTheDayInTimeOrderAndShowsTheChosenEvent() {
        enterEvent(QStringLiteral("16:45"), QStringLiteral("Train"));
        form->optAlert[0]->setChecked(true);
        form->txtCal[4]->setText(QStringLiteral("/sounds/train.wav"));
        click(frmCal::AddNew);
        // The seconds are accepted on entry but left out in the list, which shows 08:05.
        enterEvent(QStringLiteral("08:05:30"), QStringLiteral("Coffee"));
        form->txtCalMemo->setPlainText(QStringLiteral("Beans"));
        click(frmCal::AddNew);
        QCOMPARE(form->statusText(), QStringLiteral("2 Records !"));
        QCOMPARE(form->lstcal->item(0)->text(), QStringLiteral("08:05 Coffee"));
        QCOMPARE(form->lstcal->item(1)->text(), QStringLiteral("16:45 Train"));
        // Coffee is both the newest event and the first of the day, and its values are the ones
        // left in the boxes after the add.
        QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Coffee"));
        QCOMPARE(form->txtCalMemo->toPlainText(), QStringLiteral("Beans"));

        // Choosing the other row must load every field of that event, including its alert choice
        // and sound path, and enable Get again to match the alert.
        form->lstcal->setCurrentRow(1);
        QCOMPARE(form->txtCal[1]->text(), QStringLiteral("16:45"));
        QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Train"));
        QVERIFY(form->optAlert[0]->isChecked());
        QVERIFY(form->cmdEdit[frmCal::Get]->isEnabled());
        QCOMPARE(form->txtCal[4]->text(), QStringLiteral("/sounds/train.wav"));
    }

    void updateChangesTheCurrentEventAndCanMoveIt() {
        enterEvent(QStringLiteral("10:00"), QStringLiteral("A"));
        click(frmCal::AddNew);
        enterEvent(QStringLiteral("11:00"), QStringLiteral("B"));
        click(frmCal::AddNew);
        // The chosen row decides which event Update writes to. The unchanged count below shows
        // that it alters that event and does not add another.
        form->lstcal->setCurrentRow(1);
        form->txtCal[2]->setText(QStringLiteral("B changed"));
        click(frmCal::Update);
        QCOMPARE(form->lstcal->item(1)->text(), QStringLiteral("11:00 B changed"));
        QCOMPARE(storedCount(), 2);

        // In edit mode a date clicked in the calendar goes with the next Update.
        form->lstcal->setCurrentRow(0);
        // Edit is ticked, so selecting the 18th does not reload the list: it still has both events
        // of the 17th, and A stays the current one. Update then stores A under the 18th while B
        // remains on the 17th.
        form->Cal->setSelectedDate(thursday.addDays(1));
        QCOMPARE(form->lstcal->count(), 2);
        click(frmCal::Update);
        QCOMPARE(storedDates(), (QStringList{"2026-12-17", "2026-12-18"}));
    }

    void deleteRemovesOnlyTheCurrentEvent() {
        // Two rows with the same day, time and text differ only in their id, so a delete that
        // matched on contents would remove both at once.
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Same"), 0, QStringLiteral("2"));
        click(frmCal::AddNew);
        click(frmCal::Delete);
        QCOMPARE(storedCount(), 1);
        QCOMPARE(form->statusText(), QStringLiteral("1 Records !"));
        click(frmCal::Delete);
        QCOMPARE(storedCount(), 0);
        QCOMPARE(form->statusText(), QStringLiteral("No records !"));
        click(frmCal::Delete); // nothing to delete: nothing happens
        click(frmCal::Update);
        QVERIFY(prompt->records.isEmpty());
    }

    void clearEmptiesTheFields() {
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Something"));
        form->txtCalMemo->setPlainText(QStringLiteral("memo"));
        // The sound alert is switched on first, so the last check proves that Clear moves the
        // choice back to the second option.
        form->optAlert[0]->setChecked(true);
        form->txtCal[4]->setText(QStringLiteral("/a.wav"));
        click(frmCal::Clear);
        QCOMPARE(form->txtCal[1]->text(), QStringLiteral("HH:MM"));
        QVERIFY(form->txtCal[2]->text().isEmpty());
        QVERIFY(form->txtCalMemo->toPlainText().isEmpty());
        QVERIFY(form->txtCal[4]->text().isEmpty());
        QVERIFY(form->optAlert[1]->isChecked());
    }

    // Limits hold for typing and pasting and keep whole characters; what is
    // stored longer is shown and written back whole.
    void limitsKeepWholeCharacters_data() {
        // Uses a description limit of 30 and a memo limit of 255, both counted in characters as a
        // reader sees them and not in QChar units.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // This emoji takes two QChar units (a surrogate pair), so a limit that counted units could
        // cut it in half and store a broken character.
        const QString smile = QString::fromUtf8("\U0001F600");
        const QString letters29(29, QLatin1Char('d'));
        // This is 30 characters but 31 units, and it must be kept whole. In the next two rows the
        // emoji that would be character 31 is dropped entirely.
        QTest::newRow("29 letters and an emoji") << letters29 + smile << letters29 + smile;
        QTest::newRow("30 letters and an emoji") << letters29 + "d" + smile << letters29 + "d";
        QTest::newRow("two emoji at the end") << letters29 + smile + smile << letters29 + smile;
    }
    void limitsKeepWholeCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // AddNew refuses the placeholder, so a valid time is needed for the description to reach
        // the table.
        form->txtCal[1]->setText(QStringLiteral("9:00"));
        form->txtCal[2]->clear();
        form->txtCal[2]->insert(typed); // as a paste
        QCOMPARE(form->txtCal[2]->text(), kept);
        // Each typed text starts with a d, which becomes character 255 of the memo; everything
        // after it is cut.
        form->txtCalMemo->insertPlainText(QString(254, QLatin1Char('m')) + typed);
        QCOMPARE(form->txtCalMemo->toPlainText(),
                 QString(254, QLatin1Char('m')) + QLatin1Char('d'));
        click(frmCal::AddNew);
        Connection cn(agenda->path);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT description FROM tblCal")).toString(), kept);
    }

    // Ctrl+V in the box a click focused holds the same limits as typing, in
    // whole characters (a letter with its combining accent is one).
    void pasteKeepsTheLimits_data() {
        // The first character of two strings also steers the test: a pasted text beginning with *
        // replaces the whole content, and a start of # takes the accessibility route instead of
        // the keyboard.
        QTest::addColumn<int>("box"); // 2 description, 3 memo
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString accent = QString(QChar(0x0301));
        const QString d29(29, QLatin1Char('d')), d45(45, QLatin1Char('d'));
        QTest::newRow("description: 45 letters") << 2 << "" << d45 << d45.left(30);
        // One place is left after 29 letters, so x goes in and the rest of the paste is dropped.
        QTest::newRow("description: onto 29") << 2 << d29 << "xyz" << d29 + "x";
        // The selected text makes room before the limit is applied, so the star and 29 letters
        // fit, 30 in all.
        QTest::newRow("description: over a selection") << 2 << "Dentist"
                                                       << "*" + d45 << "*" + d45.left(29);
        // Thirty accented letters fill 60 units but count as 30, so they all stay and just the
        // final z is cut.
        QTest::newRow("description: accented letters count once")
            << 2 << "" << QString(30, 'e').replace("e", "e" + accent) + "z"
            << QString(30, 'e').replace("e", "e" + accent);
        QTest::newRow("memo: 300 letters") << 3 << "" << QString(300, 'm') << QString(255, 'm');
        // A screen reader's Paste inserts the clipboard through the accessibility interface.
        QTest::newRow("description: a screen reader's paste") << 2 << "#" << d45 << d45.left(30);
    }

    void pasteKeepsTheLimits() {
        QFETCH(int, box);
        QFETCH(QString, start);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QWidget* target = box == 2 ? static_cast<QWidget*>(form->txtCal[2]) : form->txtCalMemo;
        // A QPlainTextEdit takes clicks on its viewport while the edit itself gets the focus, so
        // the widget to click and the widget to check differ for the memo.
        QWidget* clicked = box == 2 ? target : form->txtCalMemo->viewport();
        if (box == 2)
            form->txtCal[2]->setText(start);
        form->activateWindow();
        // Focus and the paste shortcut depend on the window being active, which the window system
        // may grant with a delay.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(clicked->width() - 4, 8));
        QCOMPARE(QApplication::focusWidget(), target);
        QApplication::clipboard()->setText(pasted);
        // A screen reader's insertion involves no key press, so this case compares the result and
        // leaves before the Ctrl+V steps.
        if (start == "#") {
            QAccessible::queryAccessibleInterface(target)->editableTextInterface()->insertText(
                0, pasted);
            QCOMPARE(form->txtCal[2]->text(), kept);
            return;
        }
        // Either everything is selected, so that the paste replaces it, or the caret is sent to
        // the end, so that the paste is added to the starting text.
        if (pasted.startsWith('*'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        const QString text = box == 2 ? form->txtCal[2]->text() : form->txtCalMemo->toPlainText();
        QCOMPARE(text, kept);
    }

    void longStoredEventIsKeptWhole() {
        const QString description(40, QLatin1Char('d'));
        const QString memo(300, QLatin1Char('m'));
        {
            // Writing the row directly gets round the limits of the boxes, giving a 40-letter
            // description and a 300-letter memo that could not be typed.
            Connection cn(agenda->path);
            insertCalEvent(cn, thursday, QStringLiteral("10:00:00"), description, memo, 0, {});
        }
        // The form was opened before this row existed, so it has to read the day again to show it.
        form->ShowDayEvents();
        QCOMPARE(form->txtCal[2]->text(), description);
        QCOMPARE(form->txtCalMemo->toPlainText(), memo);
        // Just the time changes, yet Update must write the long texts back uncut; a limit applied
        // on loading or saving would lose 10 and 45 letters.
        form->txtCal[1]->setText(QStringLiteral("11:00"));
        click(frmCal::Update);
        Connection cn(agenda->path);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT description FROM tblCal")).toString(),
                 description);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT memo FROM tblCal")).toString(), memo);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT tid FROM tblCal")).toString(),
                 QStringLiteral("11:00:00"));
    }

    // No row may fall after the last day a calendar can show.
    void repeatsStopAtTheYear9999_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("written");
        // Twenty days from 20 December would run into January of the year 10000. The whole request
        // is refused, so not even the 12 days that fit are stored.
        QTest::newRow("Everyday x20") << QDate(9999, 12, 20) << 1 << "20" << 0;
        // The 20th to the 31st is exactly 12 days, so the last row falls on the final allowed
        // date.
        QTest::newRow("Everyday x12 ends on the last day")
            << QDate(9999, 12, 20) << 1 << "12" << 12;
        // The first date would be valid, but the second lies in the year 10000, so neither is
        // written.
        QTest::newRow("Annual x2") << QDate(9999, 6, 1) << 11 << "2" << 0;
        QTest::newRow("next Monday is past") << QDate(9999, 12, 31) << 4 << "1" << 0;
    }
    void repeatsStopAtTheYear9999() {
        QFETCH(QDate, from);
        QFETCH(int, kind);
        QFETCH(QString, count);
        QFETCH(int, written);
        form->Cal->setSelectedDate(from);
        // QCalendarWidget keeps a selected date within its range, so this confirms that the
        // starting date was really accepted.
        QCOMPARE(form->Cal->selectedDate(), from);
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Far away"), kind, count);
        click(frmCal::AddNew);
        QCOMPARE(storedCount(), written);
        QVERIFY(prompt->records.isEmpty());
        if (written == 0)
            QCOMPARE(form->statusText(),
                     QStringLiteral("The repeats cannot go past 31 December 9999"));
        // Looks for a five-digit year in the stored text, in case a row got past the limit despite
        // the right count.
        QVERIFY(storedDates().filter(QStringLiteral("10000")).isEmpty());
    }

    // Another program changed or deleted the event since it was shown: nothing is
    // written and the window shows what is stored.
    void changedElsewhereIsNotOverwritten_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("otherDeletes");
        QTest::newRow("update after a change") << int(frmCal::Update) << false;
        QTest::newRow("delete after a change") << int(frmCal::Delete) << false;
        QTest::newRow("update after a delete") << int(frmCal::Update) << true;
    }
    void changedElsewhereIsNotOverwritten() {
        QFETCH(int, command);
        QFETCH(bool, otherDeletes);
        enterEvent(QStringLiteral("09:00"), QStringLiteral("Early"));
        click(frmCal::AddNew);
        enterEvent(QStringLiteral("12:00"), QStringLiteral("Lunch"));
        click(frmCal::AddNew);
        // Makes Lunch the current event, so the form holds its old contents when the other
        // connection changes the row.
        form->lstcal->setCurrentRow(1);
        {
            // The block closes this connection before the button is pressed, so the form meets a
            // changed row and not a locked file.
            Connection other(agenda->path);
            other.execute(otherDeletes
                              ? QStringLiteral("DELETE FROM tblCal WHERE description = 'Lunch'")
                              : QStringLiteral("UPDATE tblCal SET description = 'Lunch at one' "
                                               "WHERE description = 'Lunch'"));
        }
        // An unsaved memo marks the form's own edit; if it turned up in the table, the refused
        // command would have written something.
        form->txtCalMemo->setPlainText(QStringLiteral("bring cake"));
        click(command);
        QCOMPARE(prompt->records.size(), 1);
        QVERIFY2(prompt->last().text.startsWith(QStringLiteral("3197 ")),
                 qPrintable(prompt->last().text));
        Connection cn(agenda->path);
        // Neither event was saved with a memo, so any text found here could only come from the
        // refused write.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal WHERE memo <> ''")).toInt(),
                 0);
        // A refused delete also leaves both rows; just the case where the other connection removed
        // Lunch ends with one.
        QCOMPARE(storedCount(), otherDeletes ? 1 : 2);
        QCOMPARE(form->lstcal->count(), otherDeletes ? 1 : 2);
        // The form reloads after the refusal: the other connection's text appears and the memo
        // typed here is gone.
        if (!otherDeletes) {
            QCOMPARE(form->lstcal->item(1)->text(), QStringLiteral("12:00 Lunch at one"));
            QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Lunch at one"));
            QVERIFY(form->txtCalMemo->toPlainText().isEmpty());
        }
    }

    // Screen readers read the status messages and the lists' names, and choices
    // made without a mouse take effect.
    void statusAndListsSpeak() {
        // Asks through Qt's accessibility interface, the same route a screen reader takes, so it
        // checks the spoken name and not merely the widget's text.
        auto name = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        };
        QLabel* panel = form->StatusBar1->findChildren<QLabel*>().first();
        QCOMPARE(name(panel), QStringLiteral("No records !"));
        // The placeholder time forces a refusal, which changes the message; the panel's accessible
        // name has to change with it.
        enterEvent(QStringLiteral("HH:MM"), QStringLiteral("x"));
        click(frmCal::AddNew);
        QCOMPARE(name(panel), QStringLiteral("The time is not valid"));
        QVERIFY(!QAccessible::queryAccessibleInterface(panel)
                     ->text(QAccessible::Description)
                     .isEmpty());
        QCOMPARE(name(form->lstcal), QStringLiteral("Calendar events"));
        QCOMPARE(name(form->lstRepeatDays), QStringLiteral("Repeat"));
    }

    // A screen reader finds a dialog and can say what the calendar's arrows
    // and year box are for.
    void windowAndCalendarPartsAreNamed() {
        QCOMPARE(QAccessible::queryAccessibleInterface(form)->role(), QAccessible::Dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(form)->text(QAccessible::Name),
                 QStringLiteral("New/Edit Calendar events"));
        // These are the object names QCalendarWidget gives its own inner widgets. The two lists
        // run in parallel, so an entry added to one needs its partner in the other.
        const QStringList parts{"qt_calendar_prevmonth", "qt_calendar_nextmonth",
                                "qt_calendar_yearedit"};
        const QStringList names{"Previous month", "Next month", "Year"};
        for (int i = 0; i < parts.size(); ++i) {
            auto* part = form->Cal->findChild<QWidget*>(parts[i]);
            // Reports the name that was not found, which tells a renamed inner widget apart from a
            // wrong label.
            QVERIFY2(part, qPrintable(parts[i]));
            QCOMPARE(QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name),
                     names[i]);
        }
    }

    void repeatKindChosenBySelection() {
        enterEvent(QStringLiteral("9:15"), QStringLiteral("Daily"), 0, QStringLiteral("2"));
        // A screen reader selects the line; the current line does not move.
        QAccessible::queryAccessibleInterface(form->lstRepeatDays)
            ->tableInterface()
            ->selectRow(RepeatDates::Everyday);
        // The selection is on Everyday while the current row is still One Time. Reading the
        // current row would store the 17th twice; the expected 17th and 18th show that AddNew goes
        // by the selection.
        QCOMPARE(form->lstRepeatDays->currentRow(), 0);
        click(frmCal::AddNew);
        QCOMPARE(storedDates(), (Dates{"2026-12-17", "2026-12-18"}));
    }

    void browsingFollowsTheCalendar() {
        // Everyday with a count of 2 stores the 17th and the 18th, and the list shows the first of
        // them.
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Tomorrow's"), 1, QStringLiteral("2"));
        click(frmCal::AddNew);
        QCOMPARE(form->lstcal->count(), 1);
        // With Edit off, selecting a date loads that day: the 22nd is empty, and the 18th holds
        // the second row.
        form->chkEditmode->setChecked(false);
        form->Cal->setSelectedDate(thursday.addDays(5));
        QCOMPARE(form->statusText(), QStringLiteral("No records !"));
        form->Cal->setSelectedDate(thursday.addDays(1));
        QCOMPARE(form->lstcal->count(), 1);
        QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Tomorrow's"));
    }

    // Clicks as the user makes them: with Edit ticked the list stays on its
    // day; unticked, a click on the date already selected loads that date.
    void clickOnTheSelectedDateLoadsItWhenBrowsing() {
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Thursday's"));
        click(frmCal::AddNew);
        const QDate saturday = thursday.addDays(2);
        // Edit is still ticked, so the list does not follow to Saturday, but AddNew takes its date
        // from the calendar and stores the new event there.
        form->Cal->setSelectedDate(saturday);
        enterEvent(QStringLiteral("11:00"), QStringLiteral("Saturday's"));
        click(frmCal::AddNew);
        form->chkEditmode->setChecked(false);
        // Loading Thursday with Edit off and then ticking it again sets up the case: Thursday's
        // event is shown and the calendar is free to move without it.
        form->Cal->setSelectedDate(thursday);
        form->chkEditmode->setChecked(true);
        QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Thursday's"));

        clickDate(saturday); // editing: the list stays on Thursday
        QCOMPARE(form->Cal->selectedDate(), saturday);
        QCOMPARE(form->lstcal->item(0)->text(), QStringLiteral("10:00 Thursday's"));
        // On the box itself: the check box spans the whole row.
        QTest::mouseClick(form->chkEditmode, Qt::LeftButton, {},
                          QPoint(8, form->chkEditmode->height() / 2));
        // Makes sure the click hit the box; otherwise the next step would run in edit mode and
        // fail for another reason.
        QVERIFY(!form->chkEditmode->isChecked());
        // Saturday is already selected, so the calendar's selection does not change and no
        // selectionChanged signal is sent. The form has to act on the click itself to load the
        // day.
        clickDate(saturday);
        QCOMPARE(form->lstcal->count(), 1);
        QCOMPARE(form->lstcal->item(0)->text(), QStringLiteral("11:00 Saturday's"));
        QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Saturday's"));
    }

    void getChoosesASoundFile() {
        form->optAlert[0]->setChecked(true);
        QString longPath = QStringLiteral("/home/someone/Music/alerts/a rather long name.wav");
        // The answer is queued before the click, because the form asks for the file while the
        // click is being handled.
        prompt->queue(longPath);
        click(frmCal::Get);
        QCOMPARE(prompt->last().kind, platform::ScriptedPrompt::Kind::OpenFile);
        QCOMPARE(prompt->last().title, QStringLiteral("Choose Soundfile for the alert"));
        QCOMPARE(prompt->last().text,
                 QStringLiteral("Sound (*.mp3;*.wav;*.mid)|*.mp3;*.wav;*.mid"));
        QCOMPARE(form->txtCal[4]->text(), longPath); // not cut to the box's 30 characters
        // Switching the sound off disables the button but keeps the chosen path, so switching it
        // back on does not lose it.
        form->optAlert[1]->setChecked(true);
        QVERIFY(!form->cmdEdit[frmCal::Get]->isEnabled());
        QCOMPARE(form->txtCal[4]->text(), longPath);
    }

    void addNewWritesAllRowsOrNone() {
        {
            Connection cn(agenda->path);
            // The trigger lets the rows for the 17th and 18th in and fails on the 19th. In SQLite,
            // ABORT undoes the failing statement but not earlier ones of the same transaction, so
            // finding no rows at all shows that the form rolls the whole series back.
            cn.execute(QStringLiteral(
                "CREATE TRIGGER stopThird BEFORE INSERT ON tblCal WHEN NEW.datum = '2026-12-19' "
                "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        }
        enterEvent(QStringLiteral("10:00"), QStringLiteral("Daily"), 1, QStringLiteral("5"));
        click(frmCal::AddNew);
        QCOMPARE(storedCount(), 0);
        QCOMPARE(prompt->records.size(), 1);
        QVERIFY(prompt->last().text.contains(QStringLiteral("disk is full")));
        QCOMPARE(form->statusText(), QStringLiteral("No records !"));
    }

    // Another program holds the agenda locked: one message, nothing written,
    // everything typed kept, and the same button works once the lock is gone.
    void lockedAgendaKeepsTheTypedEvent_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("add new") << int(frmCal::AddNew);
        QTest::newRow("update") << int(frmCal::Update);
        QTest::newRow("delete") << int(frmCal::Delete);
    }

    void lockedAgendaKeepsTheTypedEvent() {
        QFETCH(int, command);
        // Stores one event first, so that Update and Delete have a current event to work on.
        enterEvent("08:00", "First");
        click(frmCal::AddNew);
        QCOMPARE(storedCount(), 1);
        // Typed over the event being shown and not yet saved; this is the text that must survive
        // the failed command.
        enterEvent("10:15", "Dentist");
        form->txtCalMemo->setPlainText("bring the card");
        {
            // The lock lasts until the end of this block, so everything checked inside is the
            // form's state while the file is still held.
            AgendaLock lock(agenda->path);
            click(command);
            QCOMPARE(prompt->messages().size(), 1);
            QVERIFY2(prompt->messages().first().startsWith("5 "),
                     qPrintable(prompt->messages().first()));
            QCOMPARE(form->txtCal[1]->text(), QStringLiteral("10:15"));
            QCOMPARE(form->txtCal[2]->text(), QStringLiteral("Dentist"));
            QCOMPARE(form->txtCalMemo->toPlainText(), QStringLiteral("bring the card"));
            QCOMPARE(form->lstcal->count(), 1);
            QCOMPARE(form->statusText(), QStringLiteral("1 Records !"));
            // Walks the command values from AddNew to Clear, which have to stay consecutive for
            // the loop to reach each button between them.
            for (int i = frmCal::AddNew; i <= frmCal::Clear; ++i)
                QVERIFY(form->cmdEdit[i]->isEnabled());
        }
        // Counted once the lock is gone, this shows that the failed command left nothing behind to
        // be written later.
        QCOMPARE(storedCount(), 1);
        // Pressed again without retyping. Adding gives two rows, updating keeps one and deleting
        // leaves none, and the message count stays at one because the second attempt succeeds.
        click(command);
        QCOMPARE(prompt->messages().size(), 1);
        QCOMPARE(storedCount(), command == frmCal::AddNew ? 2 : command == frmCal::Update ? 1 : 0);
        if (command == frmCal::Update)
            QCOMPARE(form->lstcal->item(0)->text(), QStringLiteral("10:15 Dentist"));
    }
};

// Supplies a main function with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_frmCal)
#include "tst_frmCal.moc"
