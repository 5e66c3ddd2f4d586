#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class QCalendarWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class DbError;
class RecordSet;

// "New/Edit Calendar events": adds, changes, deletes and browses the events of
// the open agenda. A new event can be repeated by one of twelve repeat kinds.
// Closing it deletes it; minimising hides it.
class frmCal : public QWidget {
    Q_OBJECT

public:
    explicit frmCal(QWidget* parent = nullptr);
    ~frmCal() override;

    // The command buttons of cmdEdit.
    enum Command { AddNew = 0, Update, Delete, Clear, Get };

    void ShowDayEvents();
    void ShowEvent();
    void ClearEvent();
    bool ValidateEvent();
    void AddEvents();
    void UpdateEvent();
    void DeleteEvent();
    void GetSound();

    // The message in the first status panel.
    QString statusText() const;

    QLabel* lblcal[5] = {};
    // txtCal(1) time, (2) description, (4) sound path; (3) is the memo box below.
    QLineEdit* txtCal[5] = {};
    QPlainTextEdit* txtCalMemo = nullptr; // txtCal(3)
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optAlert[2] = {}; // "Yes", "No"
    QLabel* lbRepeatdays = nullptr;
    QListWidget* lstRepeatDays = nullptr;
    QLabel* lblRepeatTimes = nullptr;
    QLineEdit* txtRepeatTimes = nullptr;
    QPushButton* cmdEdit[5] = {};
    QListWidget* lstcal = nullptr;
    QCheckBox* chkEditmode = nullptr;
    QCalendarWidget* Cal = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void nameCalendarParts();
    void layOut();
    void connectControls();
    void setStatus(const QString& text);
    void refuse(const QString& text, QWidget* focus);
    void reportError(const DbError& error);
    void calClicked(const QDate& date);
    void listClicked(int row);
    void alertChosen();
    void repeatTimesChanged();
    void showClock();
    int repeatKind() const;
    // ShowDayEvents, then the event of bookmark `mark` again when it is still there.
    void showDayEventsAt(qint64 mark);
    void dropUnwrittenRows(int added);

    std::unique_ptr<RecordSet> rsCal;
    QLabel* statusPanel = nullptr;
    QLabel* clockPanel = nullptr;
    QTimer* clockTimer = nullptr;
    bool adjustingCount = false;
    QDate shownDate; // the day rsCal and the list hold
};
