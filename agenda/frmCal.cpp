/*
 * Shows the events of one day and lets the user add, change and delete them. rsCal holds the
 * records of the day last loaded, shownDate names that day, and the list has one row per record in
 * the same order, so a list row also serves as a record position. A calendar or list signal leads
 * to a load or a move in rsCal, and ShowEvent() then copies the current record into the boxes.
 * Code that sets the calendar or list itself blocks their signals, or it would start another load
 * or move. Writes go through rsCal and end with a fresh load.
 */
#include "frmCal.h"

#include "Connection.h"
#include "DbError.h"
#include "EventInput.h"
#include "EventTime.h"
#include "IcsExchange.h"
#include "RecordSet.h"
#include "RepeatDates.h"
#include "TypingLimit.h"
#include "WindowPlacement.h"
#include "WindowRole.h"
#include "modAgenda.h"

#include "Clock.h"
#include "Prompt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The event columns' limits, shared with the calendar import.
using IcsExchange::DescriptionLength;
using IcsExchange::MemoLength;
// Put into the time box as real text by ClearEvent(), so validation sees it like anything typed.
const char* const TimePlaceholder = "HH:MM";
} // namespace

frmCal::frmCal(QWidget* parent)
    : QWidget(parent, Qt::Window), rsCal(std::make_unique<RecordSet>()) {
    setWindowTitle(QStringLiteral("New/Edit Calendar events"));
    WindowRole::set(this, QAccessible::Dialog);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Closing deletes the window, so it must be created with new, and a pointer to it is invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    layOut();
    connectControls();
    // Needs the finished layout, since the fixed size is taken from the size hint.
    WindowPlacement::fixAndCentre(this);

    lstRepeatDays->addItems(RepeatDates::kindNames());
    ClearEvent();
    {
        // Setting today's date must not reach calClicked(); the load follows explicitly below.
        QSignalBlocker block(Cal);
        Cal->setSelectedDate(platform::clock().now().date());
    }
    ShowDayEvents();
    lstRepeatDays->setCurrentRow(RepeatDates::OneTime);
}

// Defined where RecordSet.h is included, because unique_ptr needs the complete type to delete the
// record set.
frmCal::~frmCal() = default;

void frmCal::buildControls() {
    auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    auto lineEdit = [this](const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setToolTip(hint);
        return box;
    };
    // Label and box numbers do not match: lblcal[0] belongs to txtCal[1] and lblcal[1] to
    // txtCal[2]. txtCal[0] and txtCal[3] are not created here, so do not loop over the array.
    lblcal[0] = label(QStringLiteral("&Time"));
    txtCal[1] = lineEdit(QStringLiteral("The Time the event is or is to be fired"));
    lblcal[1] = label(QStringLiteral("&Description"));
    txtCal[2] = lineEdit(QStringLiteral("Short description of the event"));
    TypingLimit::apply(txtCal[2], DescriptionLength);
    lblcal[2] = label(QStringLiteral("&Memo"));
    txtCalMemo = new QPlainTextEdit(this);
    txtCalMemo->setToolTip(QStringLiteral("Memo for the event"));
    txtCalMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab into the memo.
    txtCalMemo->setTabChangesFocus(true);

    Frame1 = new QGroupBox(QStringLiteral("Alert"), this);
    Frame1->setToolTip(QStringLiteral("Tells if to use sound alert or not"));
    optAlert[0] = new QRadioButton(QStringLiteral("Yes"), Frame1);
    optAlert[1] = new QRadioButton(QStringLiteral("No"), Frame1);
    optAlert[1]->setChecked(true);

    lblcal[4] = label(QStringLiteral("&Path to alert sound"));
    // The path box takes any length: a chosen file's path must not be cut short.
    txtCal[4] = lineEdit(QString());
    cmdEdit[Get] = new QPushButton(QStringLiteral("Get"), this);
    cmdEdit[Get]->setToolTip(QStringLiteral("Browse for the soundfile"));
    // Disabled by hand to match the "No" chosen above: alertChosen() is not connected yet and only
    // runs on a change.
    cmdEdit[Get]->setEnabled(false);

    lbRepeatdays = label(QStringLiteral("&Repeat"));
    lstRepeatDays = new QListWidget(this);
    lstRepeatDays->setToolTip(QStringLiteral("Mark the interval you want to repeat the event"));
    lstRepeatDays->setAccessibleName(QStringLiteral("Repeat"));
    lblRepeatTimes = label(QStringLiteral("No of t&imes"));
    txtRepeatTimes = lineEdit(QStringLiteral("How many times to repeat the event"));
    txtRepeatTimes->setText(QStringLiteral("1"));

    const QString captions[] = {QStringLiteral("Add new"), QStringLiteral("Update"),
                                QStringLiteral("Delete"), QStringLiteral("Clear")};
    const QString hints[] = {
        QStringLiteral("Add new event"), QStringLiteral("Update current event"),
        QStringLiteral("Delete Current event"), QStringLiteral("Clears everything")};
    // The button number also picks the caption and hint, so the enum must count AddNew, Update,
    // Delete, Clear from 0 without gaps. Get is created separately above.
    for (int i = AddNew; i <= Clear; ++i) {
        cmdEdit[i] = new QPushButton(captions[i], this);
        cmdEdit[i]->setToolTip(hints[i]);
    }

    lblcal[3] = label(QStringLiteral("Calendar &events"));
    lstcal = new QListWidget(this);
    lstcal->setToolTip(QStringLiteral("The events of the selected day"));
    lstcal->setAccessibleName(QStringLiteral("Calendar events"));
    chkEditmode = new QCheckBox(QStringLiteral("Edit"), this);
    chkEditmode->setToolTip(QStringLiteral("Unheck me if you want to browse through already set "
                                           "events"));
    // The window opens in edit mode, in which choosing another date does not load that day.
    chkEditmode->setChecked(true);
    Cal = new QCalendarWidget(this);
    Cal->setAccessibleName(QStringLiteral("Date of the events"));
    Cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    nameCalendarParts();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // The panels' texts are what screen readers read; what they are goes into the description.
    statusPanel = new QLabel(QStringLiteral("Edit mode"), StatusBar1);
    statusPanel->setAccessibleDescription(QStringLiteral("Status"));
    clockPanel = new QLabel(StatusBar1);
    clockPanel->setAccessibleDescription(QStringLiteral("Clock"));
    StatusBar1->addWidget(statusPanel, 1);
    StatusBar1->addPermanentWidget(clockPanel);
    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    // Fills the panel at once; the timer would leave it empty for the first second.
    showClock();
    clockTimer->start();

    // The buddies make the "&" letters of the labels move the focus to the right control.
    lblcal[0]->setBuddy(txtCal[1]);
    lblcal[1]->setBuddy(txtCal[2]);
    lblcal[2]->setBuddy(txtCalMemo);
    lblcal[3]->setBuddy(lstcal);
    lblcal[4]->setBuddy(txtCal[4]);
    lbRepeatdays->setBuddy(lstRepeatDays);
    lblRepeatTimes->setBuddy(txtRepeatTimes);
}

// The calendar's own navigation controls carry no text a screen reader can say.
void frmCal::nameCalendarParts() {
    const struct {
        const char* object;
        const char* name;
    } parts[] = {{"qt_calendar_prevmonth", "Previous month"},
                 {"qt_calendar_nextmonth", "Next month"},
                 {"qt_calendar_yearedit", "Year"}};
    // These are the object names QCalendarWidget gives its inner controls. One that is not found
    // is skipped and just keeps its default name.
    for (const auto& part : parts)
        if (auto* widget = Cal->findChild<QWidget*>(QLatin1String(part.object)))
            widget->setAccessibleName(QString::fromLatin1(part.name));
}

void frmCal::layOut() {
    auto* left = new QVBoxLayout;
    left->addWidget(Cal);
    left->addWidget(lblcal[3]);
    left->addWidget(lstcal, 1);

    auto* alertRow = new QHBoxLayout(Frame1);
    alertRow->addWidget(optAlert[0]);
    alertRow->addWidget(optAlert[1]);
    alertRow->addStretch(1);

    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(txtCal[4], 1);
    soundRow->addWidget(cmdEdit[Get]);

    auto* countRow = new QHBoxLayout;
    txtRepeatTimes->setFixedWidth(48);
    countRow->addWidget(txtRepeatTimes);
    countRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    for (int i = AddNew; i <= Clear; ++i)
        buttons->addWidget(cmdEdit[i]);

    auto* right = new QGridLayout;
    // The last item of each grid row advances the counter, so a new row can be put in without
    // renumbering the others.
    int row = 0;
    txtCal[1]->setFixedWidth(80);
    right->addWidget(lblcal[0], row, 0);
    right->addWidget(txtCal[1], row++, 1, Qt::AlignLeft);
    right->addWidget(lblcal[1], row, 0);
    right->addWidget(txtCal[2], row++, 1);
    right->addWidget(lblcal[2], row, 0, Qt::AlignTop);
    txtCalMemo->setFixedHeight(70);
    right->addWidget(txtCalMemo, row++, 1);
    right->addWidget(Frame1, row++, 0, 1, 2);
    right->addWidget(lblcal[4], row, 0);
    right->addLayout(soundRow, row++, 1);
    right->addWidget(lbRepeatdays, row, 0, Qt::AlignTop);
    lstRepeatDays->setFixedHeight(110);
    right->addWidget(lstRepeatDays, row++, 1);
    right->addWidget(lblRepeatTimes, row, 0);
    right->addLayout(countRow, row++, 1);
    // An empty row takes the spare height and keeps the buttons and the check box at the bottom.
    right->setRowStretch(row++, 1);
    right->addLayout(buttons, row++, 0, 1, 2);
    right->addWidget(chkEditmode, row++, 0, 1, 2);
    right->setColumnMinimumWidth(1, 260);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(8);
    columns->addLayout(right, 1);

    auto* outer = new QVBoxLayout(this);
    // No outer margin, so the status bar reaches the window's edges; the body layout brings the
    // margin back for the rest.
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 0);
    body->addLayout(columns);
    outer->addLayout(body, 1);
    outer->addWidget(StatusBar1);
}

void frmCal::connectControls() {
    connect(cmdEdit[AddNew], &QPushButton::clicked, this, &frmCal::AddEvents);
    connect(cmdEdit[Update], &QPushButton::clicked, this, &frmCal::UpdateEvent);
    connect(cmdEdit[Delete], &QPushButton::clicked, this, &frmCal::DeleteEvent);
    connect(cmdEdit[Clear], &QPushButton::clicked, this, &frmCal::ClearEvent);
    connect(cmdEdit[Get], &QPushButton::clicked, this, &frmCal::GetSound);
    // One button is enough: the two exclude each other, so "Yes" toggles whichever of them is
    // clicked.
    connect(optAlert[0], &QRadioButton::toggled, this, &frmCal::alertChosen);
    connect(txtRepeatTimes, &QLineEdit::textChanged, this, &frmCal::repeatTimesChanged);
    TypingLimit::apply(txtCalMemo, MemoLength);
    connect(Cal, &QCalendarWidget::selectionChanged, this,
            [this] { calClicked(Cal->selectedDate()); });
    // A click on the date already selected changes no selection, yet counts.
    connect(Cal, &QCalendarWidget::clicked, this, &frmCal::calClicked);
    // The second connection catches a click on the row that is already current, for instance to
    // bring the stored values back after typing. A click on another row runs listClicked() twice,
    // which only shows the same event again.
    connect(lstcal, &QListWidget::currentRowChanged, this, &frmCal::listClicked);
    connect(lstcal, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { listClicked(lstcal->row(item)); });
    connect(clockTimer, &QTimer::timeout, this, &frmCal::showClock);
}

QString frmCal::statusText() const {
    return statusPanel->text();
}

void frmCal::setStatus(const QString& text) {
    statusPanel->setText(text);
}

void frmCal::showClock() {
    clockPanel->setText(platform::clock().now().toString(QStringLiteral("HH:mm")));
}

void frmCal::reportError(const DbError& error) {
    platform::messageBox(this, error.text(), platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

// Empties the boxes only. The current record of rsCal stays current, so Update and Delete still
// act on it, and the repeat choice and count are kept.
void frmCal::ClearEvent() {
    txtCal[1]->clear();
    txtCal[2]->clear();
    txtCalMemo->clear();
    txtCal[4]->clear();
    txtCal[1]->setText(QString::fromLatin1(TimePlaceholder));
    optAlert[1]->setChecked(true);
}

void frmCal::ShowDayEvents() {
    // The day is read aside first: an agenda locked by another program leaves
    // the window as it is.
    auto day = std::make_unique<RecordSet>();
    try {
        OpenDayQuery(*day, Cal->selectedDate(), LockType::Optimistic);
    } catch (const DbError& error) {
        reportError(error);
        return;
    }
    // From here on the new day counts. shownDate changes together with rsCal, so after a failed
    // load it still names the day on screen.
    rsCal = std::move(day);
    shownDate = Cal->selectedDate();
    ClearEvent();
    // Clearing and filling the list would otherwise call listClicked(), which moves rsCal in the
    // middle of the loop.
    QSignalBlocker block(lstcal);
    lstcal->clear();
    try {
        // With no records the boxes stay cleared and rsCal stays open: AddEvents() can use it,
        // while Update and Delete return at once.
        int records = rsCal->recordCount();
        if (records == 0) {
            QApplication::beep();
            setStatus(QStringLiteral("No records !"));
            return;
        }
        for (int row = 0; row < records; ++row, rsCal->moveNext())
            lstcal->addItem(EventTime::hoursAndMinutes(rsCal->text(CalColumn::Tid)) +
                            QLatin1Char(' ') + rsCal->text(CalColumn::Description));
        // The loop has run past the last record, so go back before ShowEvent() reads the current
        // one. It is called directly because the list's signals are blocked.
        rsCal->moveFirst();
        lstcal->setCurrentRow(0);
        ShowEvent();
        setStatus(QString::number(records) + QStringLiteral(" Records !"));
    } catch (const DbError& error) {
        reportError(error);
    }
}

void frmCal::ShowEvent() {
    {
        // Unblocked, the date change would call calClicked() and could load the day again while
        // its event is being shown.
        QSignalBlocker block(Cal);
        Cal->setSelectedDate(QDate::fromString(rsCal->text(CalColumn::Datum), Qt::ISODate));
    }
    txtCal[1]->setText(EventTime::hoursAndMinutes(rsCal->text(CalColumn::Tid)));
    // A stored description longer than the limit must appear whole and not be trimmed as if typed.
    TypingLimit::setText(txtCal[2], rsCal->text(CalColumn::Description));
    txtCalMemo->setPlainText(rsCal->text(CalColumn::Memo));
    txtCal[4]->setText(rsCal->text(CalColumn::Sound));
    // Index 0 is "Yes" and index 1 is "No": any value other than 0 in the column selects "Yes".
    optAlert[rsCal->value(CalColumn::Alert).toInt() != 0 ? 0 : 1]->setChecked(true);
}

void frmCal::listClicked(int row) {
    // The list reports row -1 when no row is current.
    if (row < 0 || !rsCal->isOpen() || rsCal->recordCount() == 0)
        return;
    try {
        // Starting from the first record makes the list row the distance to move: row 2 ends on
        // the third record.
        rsCal->moveFirst();
        rsCal->move(row);
        ShowEvent();
    } catch (const DbError& error) {
        reportError(error);
    }
}

// Clicking a new date sends both selectionChanged and clicked. Once the first has loaded the day,
// shownDate equals the date and the second does nothing.
void frmCal::calClicked(const QDate& date) {
    // Editing keeps the event on screen: the new date goes with "Add new" or "Update".
    if (!chkEditmode->isChecked() && date != shownDate)
        ShowDayEvents();
}

void frmCal::alertChosen() {
    cmdEdit[Get]->setEnabled(optAlert[0]->isChecked());
}

void frmCal::repeatTimesChanged() {
    // The setText() below raises textChanged again; the flag ends that inner call at once.
    if (adjustingCount)
        return;
    EventInput::CountBox box = EventInput::countBox(txtRepeatTimes->text());
    if (!box.changed)
        return;
    adjustingCount = true;
    txtRepeatTimes->setText(box.text);
    // A selected text is replaced by the next key typed.
    if (box.selectAll)
        txtRepeatTimes->selectAll();
    else
        txtRepeatTimes->setCursorPosition(int(box.text.size()));
    adjustingCount = false;
}

void frmCal::refuse(const QString& text, QWidget* focus) {
    QApplication::beep();
    setStatus(text);
    focus->setFocus();
}

bool frmCal::ValidateEvent() {
    // Only a time problem sends the focus to the time box; any other goes to the description.
    EventInput::Problem problem = EventInput::validate(txtCal[1]->text(), txtCal[2]->text());
    if (problem == EventInput::Problem::None)
        return true;
    refuse(EventInput::message(problem),
           problem == EventInput::Problem::Time ? txtCal[1] : txtCal[2]);
    return false;
}

void frmCal::AddEvents() {
    if (!ValidateEvent())
        return;
    QVector<QDate> dates = RepeatDates::dates(Cal->selectedDate(), repeatKind(),
                                              EventInput::repeatCount(txtRepeatTimes->text()));
    // Checked before the database is touched, so a series that runs too far writes nothing.
    if (!RepeatDates::withinCalendar(dates)) {
        refuse(EventInput::message(EventInput::Problem::PastLastDay), txtRepeatTimes);
        return;
    }
    QString time = EventTime::stored(EventTime::parse(txtCal[1]->text()));
    int added = 0;
    try {
        // rsCal is closed when the first load failed or after dropUnwrittenRows() could not read
        // the day again. Opening it inside the try lets a failure be reported like the others.
        if (!rsCal->isOpen())
            OpenDayQuery(*rsCal, Cal->selectedDate(), LockType::Optimistic);
        // All the rows of one "Add new" are written, or none.
        Connection::Transaction transaction(OpenConnection());
        for (const QDate& date : dates) {
            // Each date gets a row of its own; the rows differ only in Datum and are not linked to
            // each other here.
            rsCal->addNew();
            rsCal->setValue(CalColumn::Datum, date);
            rsCal->setValue(CalColumn::Tid, time);
            rsCal->setValue(CalColumn::Description, txtCal[2]->text().trimmed());
            rsCal->setValue(CalColumn::Memo, txtCalMemo->toPlainText().trimmed());
            rsCal->setValue(CalColumn::Sound, txtCal[4]->text().trimmed());
            rsCal->setValue(CalColumn::Alert, optAlert[0]->isChecked());
            rsCal->update();
            // Counts finished rows only: a failure in the third row leaves 2, one in the first
            // leaves 0.
            ++added;
        }
        // An exception before this line destroys the transaction before the catch block runs, so
        // the rows are already undone when dropUnwrittenRows() reads the day again.
        transaction.commit();
    } catch (const DbError& error) {
        // Nothing was written: what the user typed stays for another try.
        dropUnwrittenRows(added);
        reportError(error);
        return;
    }
    // Loads the selected day, so repeats on other dates appear once their day is shown.
    ShowDayEvents();
}

// The rows an "Add new" that failed put into rsCal went with its transaction:
// the set reads the day again, or, when it cannot, is closed so that Update
// and Delete cannot act on rows that are not stored.
void frmCal::dropUnwrittenRows(int added) {
    // The half-filled row is given up first. If no row was finished before it, the set still
    // matches what is stored and need not be read again.
    if (rsCal->isOpen() && rsCal->isEditing())
        rsCal->cancelUpdate();
    if (added == 0)
        return;
    try {
        rsCal->requery();
    } catch (const DbError&) {
        rsCal->close();
    }
}

int frmCal::repeatKind() const {
    // The selection, not the current line: a screen reader selects without moving it.
    const QList<QListWidgetItem*> chosen = lstRepeatDays->selectedItems();
    // The row number is the repeat kind, because the constructor fills the list from kindNames().
    // With nothing selected the event is added once.
    return chosen.isEmpty() ? RepeatDates::OneTime : lstRepeatDays->row(chosen.first());
}

// Loads the selected day and goes back to the event marked before the failed write, so the user
// sees its stored state in place of the typed one.
void frmCal::showDayEventsAt(qint64 mark) {
    ShowDayEvents();
    try {
        rsCal->setBookmark(mark);
    } catch (const DbError&) {
        return; // the event is gone: the day shows from its first event
    }
    QSignalBlocker block(lstcal);
    // With signals blocked, the list row is set from the record position and ShowEvent() is called
    // by hand.
    lstcal->setCurrentRow(rsCal->position());
    ShowEvent();
}

void frmCal::UpdateEvent() {
    // The record to change is the one current in rsCal; ValidateEvent() comes last so that a day
    // without events gives no complaint about the input.
    if (!rsCal->isOpen() || rsCal->recordCount() == 0 || !ValidateEvent())
        return;
    RecordSet::Bookmark mark = -1;
    try {
        // Taken before any value is set, so that the event can be found again after a failure.
        mark = rsCal->bookmark();
        rsCal->setValue(CalColumn::Tid, EventTime::stored(EventTime::parse(txtCal[1]->text())));
        rsCal->setValue(CalColumn::Description, txtCal[2]->text().trimmed());
        rsCal->setValue(CalColumn::Memo, txtCalMemo->toPlainText().trimmed());
        rsCal->setValue(CalColumn::Sound, txtCal[4]->text().trimmed());
        // The date comes from the calendar, so Update can move the event to another day. The
        // repeat kind and count are not used here.
        rsCal->setValue(CalColumn::Datum, Cal->selectedDate());
        rsCal->setValue(CalColumn::Alert, optAlert[0]->isChecked());
        rsCal->update();
    } catch (const DbError& error) {
        // Drops the values already set, so the record is no longer being edited when the day is
        // loaded or the user tries again.
        rsCal->cancelUpdate();
        reportError(error);
        // Locked by another program: the typed event stays for another try.
        // Changed elsewhere since it was shown: show what is stored now.
        if (!error.isBusy())
            showDayEventsAt(mark);
        return;
    }
    // The selected date is now the event's date, so this shows the day it was moved to.
    ShowDayEvents();
}

void frmCal::DeleteEvent() {
    if (!rsCal->isOpen() || rsCal->recordCount() == 0)
        return;
    RecordSet::Bookmark mark = -1;
    try {
        mark = rsCal->bookmark();
        // Deletes without asking. The record is the one last shown from the list, even if the
        // boxes have been changed since.
        rsCal->deleteCurrent();
    } catch (const DbError& error) {
        reportError(error);
        if (!error.isBusy())
            showDayEventsAt(mark);
        return;
    }
    ShowDayEvents();
}

void frmCal::GetSound() {
    platform::FileRequest request;
    request.title = QStringLiteral("Choose Soundfile for the alert");
    request.filter = QStringLiteral("Sound (*.mp3;*.wav;*.mid)|*.mp3;*.wav;*.mid");
    // An empty path means that nothing was chosen; the box then keeps its text.
    QString path = platform::prompt().openFile(this, request);
    if (!path.isEmpty())
        txtCal[4]->setText(path);
}

void frmCal::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restoring the window raises the same event, hence the test for the minimised state.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        WindowPlacement::hideInsteadOfMinimise(this);
}

void frmCal::closeEvent(QCloseEvent* event) {
    // Closed right away, because WA_DeleteOnClose destroys the window only later, from the event
    // loop.
    rsCal->close();
    event->accept();
}
