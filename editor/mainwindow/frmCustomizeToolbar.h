#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The toolbar's customise dialog: the buttons that can be added on the left,
// the toolbar's buttons in order on the right, and Add, Remove, Move Up, Move
// Down and Reset between them. Every change is announced at once.
class frmCustomizeToolbar : public QDialog {
    Q_OBJECT
public:
    frmCustomizeToolbar(QWidget* owner, const QStringList& layout);

    QStringList layout() const { return current; }
    QListWidget* lstAvailable = nullptr;
    QListWidget* lstCurrent = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdReset_Click();

signals:
    void layoutChanged(const QStringList& layout);

private:
    void fillLists(int selectedCurrent, int selectedAvailable = 0);
    void updateButtons();
    void changed(int selectedCurrent);

    QStringList current;
};
