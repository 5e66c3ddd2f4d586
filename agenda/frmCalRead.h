#pragma once

#include "AlertRules.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTimer;

// "Calendar events": today's events with the memo of the chosen one. Its timer
// rebuilds the list every 30 seconds and alerts the events of the current
// minute, playing their sound. Minimising or closing it hides it; it keeps
// alerting until the agenda is closed (the window is deleted).
class frmCalRead : public QWidget {
    Q_OBJECT

public:
    explicit frmCalRead(QWidget* parent = nullptr);

    // Empties the list and the memo, then lists TodayEvents and selects the first.
    void FillDayList();

    QLabel* Label1[2] = {};
    // What the last alerting tick made up: how many missed events, and those
    // of another day, which the list of today cannot show. Hidden when empty.
    QLabel* lblMissed = nullptr;
    QListWidget* lstcal = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    // One tick of Timer1 (public so the alerts can be driven by a set clock).
    void Timer1_Timer();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showSelectedMemo();
    void showMissed(const AlertRules::Tick& tick);
    void addExchangeMenu();

    AlertRules alerts;
};
