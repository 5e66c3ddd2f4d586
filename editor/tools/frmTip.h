#pragma once

#include "TipList.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "Tip of the Day": one random line of TIPOFDAY.TXT beside the program.
class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* owner);

    // The load steps; false when "ShowTip" is 0 and the window closed itself.
    bool Form_Load();
    // Help > Tip Of The Day: stores "1" under "ShowTip" and shows the window modal.
    static void showFromMenu(QWidget* owner);
    // Start-up: shows the window modeless, owned by `owner`, unless switched off.
    static frmTip* showAtStartUp(QWidget* owner);

    QLabel* lblTipText = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOK = nullptr;
    TipList& tipList() { return list; }

    static QString tipsPath();

private:
    void DisplayCurrentTip();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void chkLoadTipsAtStartup_Click();

    TipList list;
};
