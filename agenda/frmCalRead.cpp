/*
 * Lists the loaded day's events with the memo of the selected one, and raises their alerts from a
 * timer. LoadTodayEvents fills the shared TodayEvents and FillDayList copies it into the list, in
 * that order at start-up and at each tick, so a list row is also an index into TodayEvents. Both
 * the memo display and the alerts rely on that match. What a tick returns goes to the label of
 * missed events, to the selection and to the sound player, while the window itself is hidden
 * rather than closed.
 */
#include "frmCalRead.h"

#include "ExchangeCommands.h"
#include "WindowPlacement.h"
#include "WindowRole.h"
#include "modAgenda.h"

#include "Clock.h"
#include "Shell.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// In milliseconds. At 30 seconds about two ticks fall within one minute, so the same minute can
// reach alerts.tick twice.
constexpr int TickMs = 30000;
} // namespace

frmCalRead::frmCalRead(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Calendar events"));
    WindowRole::set(this, QAccessible::Window);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Label1[0] = new QLabel(QStringLiteral("Calendar &Events"), this);
    lstcal = new QListWidget(this);
    lstcal->setToolTip(QStringLiteral("The events of the selected day"));
    lstcal->setAccessibleName(QStringLiteral("Calendar Events"));
    Label1[0]->setBuddy(lstcal);
    lblMissed = new QLabel(this);
    // Event text is the user's own; plain text keeps a description or memo that looks like markup
    // from being rendered as such.
    lblMissed->setTextFormat(Qt::PlainText);
    lblMissed->setWordWrap(true);
    lblMissed->setAccessibleDescription(QStringLiteral("Missed events"));
    lblMissed->hide();
    Label1[1] = new QLabel(QStringLiteral("&Memo"), this);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setReadOnly(true);
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setToolTip(QStringLiteral("Memo for the event"));
    txtMemo->setFixedHeight(90);
    Label1[1]->setBuddy(txtMemo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1[0]);
    layout->addWidget(lstcal, 1);
    layout->addWidget(lblMissed);
    layout->addWidget(Label1[1]);
    layout->addWidget(txtMemo);
    lstcal->setMinimumSize(260, 200);

    // Connected before the first FillDayList, whose selection of row 0 is what fills the memo.
    connect(lstcal, &QListWidget::currentRowChanged, this, &frmCalRead::showSelectedMemo);
    addExchangeMenu();

    Timer1 = new QTimer(this);
    Timer1->setInterval(TickMs);
    connect(Timer1, &QTimer::timeout, this, &frmCalRead::Timer1_Timer);

    WindowPlacement::fixAndCentre(this);
    // Not guarded as in Timer1_Timer: an exception from this first load leaves the constructor and
    // reaches the code creating the window.
    LoadTodayEvents();
    FillDayList();
    Timer1->start();
}

// The list's context menu: the shown day's events out, a calendar file in.
void frmCalRead::addExchangeMenu() {
    lstcal->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* exportDay = new QAction(QStringLiteral("&Export Events..."), lstcal);
    exportDay->setObjectName(QStringLiteral("mnuExportEvents"));
    // The date is read when the entry is chosen, so a window left open past midnight exports the
    // new day.
    connect(exportDay, &QAction::triggered, this,
            [this] { ExchangeCommands::exportEvents(this, platform::clock().now().date()); });
    auto* importFile = new QAction(QStringLiteral("&Import Events..."), lstcal);
    importFile->setObjectName(QStringLiteral("mnuImportEvents"));
    connect(importFile, &QAction::triggered, this,
            [this] { ExchangeCommands::importEvents(this); });
    lstcal->addActions({exportDay, importFile});
}

void frmCalRead::FillDayList() {
    lstcal->clear();
    txtMemo->clear();
    if (TodayEvents.isEmpty())
        return;
    for (const TodayEvent& event : TodayEvents)
        lstcal->addItem(event.time + QLatin1Char(' ') + event.description);
    // Selecting the row fires currentRowChanged, and showSelectedMemo then fills the memo. Each
    // refill, also one from a tick, returns the selection to the first event.
    lstcal->setCurrentRow(0);
}

void frmCalRead::showSelectedMemo() {
    int row = lstcal->currentRow();
    // The row is -1 when nothing is selected, as while the list is being emptied. With three
    // events, rows 0 to 2 give a memo and anything else clears the box.
    txtMemo->setPlainText(row >= 0 && row < TodayEvents.size() ? TodayEvents.at(row).memo
                                                               : QString());
}

void frmCalRead::Timer1_Timer() {
    try {
        LoadTodayEvents();
        FillDayList();
        // The day is reloaded first, so a new day's first minutes alert too.
        AlertRules::Tick tick = alerts.tick(TodayEvents, platform::clock().now(), DayEvents);
        // A tick without alerts leaves the label alone, so a notice of missed events stays
        // readable until the next alert.
        if (!tick.alerts.isEmpty())
            showMissed(tick);
        for (const AlertRules::Alert& alert : tick.alerts) {
            ShowAgendaWindow(this);
            // A negative listindex marks an event that has no row in today's list; showMissed has
            // described it in the label. With several alerts the last one that has a row stays
            // selected.
            if (alert.listindex >= 0)
                lstcal->setCurrentRow(alert.listindex);
            if (!alert.sound.isEmpty())
                platform::shell().open(alert.sound, platform::Shell::WindowMode::Minimized);
        }
    } catch (const std::exception&) {
        // A file that went away between ticks: keep the list as it is and try
        // again at the next tick rather than stop the alerts.
    }
}

void frmCalRead::showMissed(const AlertRules::Tick& tick) {
    QStringList lines;
    // The count appears from two up. If madeUp is 3 and one of those alerts has no row, the label
    // gets two lines: the count and that event.
    if (tick.madeUp > 1)
        lines << QStringLiteral("%1 missed events were made up.").arg(tick.madeUp);
    for (const AlertRules::Alert& alert : tick.alerts) {
        if (alert.listindex >= 0)
            continue;
        QString line = QStringLiteral("Missed on %1 at %2: %3")
                           .arg(QLocale().toString(alert.date, QLocale::ShortFormat), alert.time,
                                alert.description);
        if (!alert.memo.isEmpty())
            line += QStringLiteral(" (") + alert.memo + QLatin1Char(')');
        lines << line;
    }
    lblMissed->setText(lines.join(QLatin1Char('\n')));
    // When the alerts have rows and madeUp is at most 1 there are no lines, and the label gives
    // its space back to the list.
    lblMissed->setVisible(!lines.isEmpty());
}

void frmCalRead::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        WindowPlacement::hideInsteadOfMinimise(this);
}

void frmCalRead::closeEvent(QCloseEvent* event) {
    // The alerts live as long as the agenda is open: closing only hides.
    event->ignore();
    // An ignored close leaves the window on screen, so it has to be hidden here; Timer1 keeps
    // running.
    hide();
}
