/*
 * Lets the user edit a toolbar layout and tells listeners of each change as it happens. The member
 * `current` holds the layout; fillLists rebuilds both lists from it, and their order is not read
 * back. An editing button runs a step of ToolbarLayout on `current` and passes the row to select
 * to changed, which redraws, selects that row and emits layoutChanged. Since changes go out at
 * once, closing has nothing left to apply.
 */
#include "frmCustomizeToolbar.h"

#include "ToolbarIcons.h"
#include "ToolbarLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void addItem(QListWidget* list, const QString& id) {
    auto* item = new QListWidgetItem(list);
    // The id travels with the item, since the text shown is a tooltip and cmdAdd_Click needs the
    // key.
    item->setData(Qt::UserRole, id);
    if (id == ToolbarLayout::SeparatorId) {
        item->setText(QStringLiteral("Separator"));
        item->setIcon(ToolbarIcons::icon(id));
        return;
    }
    // An id other than the separator must be a key in the table, as the entry found is read
    // directly; decode lets no other through.
    const ToolbarLayout::Button* button = ToolbarLayout::find(id);
    item->setText(button->toolTip);
    item->setIcon(ToolbarIcons::icon(id));
}

QListWidget* newList(const char* name, const QString& accessibleName) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    list->setIconSize(QSize(20, 20));
    list->setMinimumSize(220, 300);
    return list;
}

} // namespace

frmCustomizeToolbar::frmCustomizeToolbar(QWidget* owner, const QStringList& layout)
    : QDialog(owner), current(layout) {
    setObjectName(QStringLiteral("frmCustomizeToolbar"));
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    lstAvailable = newList("lstAvailable", QStringLiteral("Available toolbar buttons"));
    lstCurrent = newList("lstCurrent", QStringLiteral("Current toolbar buttons"));
    auto* lblAvailable = new QLabel(QStringLiteral("A&vailable toolbar buttons:"));
    lblAvailable->setBuddy(lstAvailable);
    auto* lblCurrent = new QLabel(QStringLiteral("C&urrent toolbar buttons:"));
    lblCurrent->setBuddy(lstCurrent);
    cmdAdd = new QPushButton(QStringLiteral("&Add ->"));
    cmdRemove = new QPushButton(QStringLiteral("<- &Remove"));
    cmdMoveUp = new QPushButton(QStringLiteral("Move &Up"));
    cmdMoveDown = new QPushButton(QStringLiteral("Move &Down"));
    cmdReset = new QPushButton(QStringLiteral("R&eset"));
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    cmdClose->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {cmdAdd, cmdRemove})
        middle->addWidget(button);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    for (QPushButton* button : {cmdClose, cmdReset})
        right->addWidget(button);
    right->addSpacing(24);
    for (QPushButton* button : {cmdMoveUp, cmdMoveDown})
        right->addWidget(button);
    right->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblAvailable, 0, 0);
    grid->addWidget(lblCurrent, 0, 2);
    grid->addWidget(lstAvailable, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lstCurrent, 1, 2);
    grid->addLayout(right, 1, 3);

    connect(cmdAdd, &QPushButton::clicked, this, &frmCustomizeToolbar::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmCustomizeToolbar::cmdRemove_Click);
    connect(cmdMoveUp, &QPushButton::clicked, this, &frmCustomizeToolbar::cmdMoveUp_Click);
    connect(cmdMoveDown, &QPushButton::clicked, this, &frmCustomizeToolbar::cmdMoveDown_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmCustomizeToolbar::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The double click has already made its item the current one, which is what the two slots work
    // on.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this,
            &frmCustomizeToolbar::cmdAdd_Click);
    connect(lstCurrent, &QListWidget::itemDoubleClicked, this,
            &frmCustomizeToolbar::cmdRemove_Click);
    connect(lstAvailable, &QListWidget::currentRowChanged, this,
            &frmCustomizeToolbar::updateButtons);
    connect(lstCurrent, &QListWidget::currentRowChanged, this, &frmCustomizeToolbar::updateButtons);
    // Goes through fillLists and not changed, so building the dialog announces nothing.
    fillLists(0);
}

void frmCustomizeToolbar::fillLists(int selectedCurrent, int selectedAvailable) {
    lstAvailable->clear();
    lstCurrent->clear();
    for (const QString& id : ToolbarLayout::available(current))
        addItem(lstAvailable, id);
    for (const QString& id : current)
        addItem(lstCurrent, id);
    // The left list holds at least the separator, so a row exists; the right one may be empty, and
    // then qMin gives -1, no selection.
    lstAvailable->setCurrentRow(qBound(0, selectedAvailable, lstAvailable->count() - 1));
    lstCurrent->setCurrentRow(qMin(selectedCurrent, lstCurrent->count() - 1));
    updateButtons();
}

void frmCustomizeToolbar::updateButtons() {
    const int row = lstCurrent->currentRow();
    cmdAdd->setEnabled(lstAvailable->currentRow() >= 0);
    cmdRemove->setEnabled(row >= 0);
    // Row 0 cannot go up and the last row cannot go down; with nothing selected, row is -1 and
    // both are off, as is Remove.
    cmdMoveUp->setEnabled(row > 0);
    cmdMoveDown->setEnabled(row >= 0 && row < lstCurrent->count() - 1);
}

void frmCustomizeToolbar::changed(int selectedCurrent) {
    // A negative row means the editing step refused and `current` is as it was.
    if (selectedCurrent < 0)
        return;
    // The left row is read before the lists are cleared. After a button is added, the same row
    // holds the one that followed it, or the last one left, so several can be added in a run.
    fillLists(selectedCurrent, lstAvailable->currentRow());
    emit layoutChanged(current);
}

void frmCustomizeToolbar::cmdAdd_Click() {
    QListWidgetItem* item = lstAvailable->currentItem();
    if (!item)
        return;
    // The new button goes in front of the selected one, or at the end.
    const int row = lstCurrent->currentRow();
    // With New, Open and row 1 selected, adding Cut gives New, Cut, Open with Cut selected.
    changed(ToolbarLayout::add(current, item->data(Qt::UserRole).toString(),
                               row < 0 ? int(current.size()) : row));
}

void frmCustomizeToolbar::cmdRemove_Click() {
    const int row = lstCurrent->currentRow();
    // remove also gives -1 when it empties the list, so the row from before decides whether
    // something changed, and qMax turns the -1 into 0.
    const int next = ToolbarLayout::remove(current, row);
    if (row >= 0 && row <= current.size())
        changed(qMax(next, 0));
}

void frmCustomizeToolbar::cmdMoveUp_Click() {
    changed(ToolbarLayout::moveUp(current, lstCurrent->currentRow()));
}

void frmCustomizeToolbar::cmdMoveDown_Click() {
    changed(ToolbarLayout::moveDown(current, lstCurrent->currentRow()));
}

void frmCustomizeToolbar::cmdReset_Click() {
    // layoutChanged goes out even if the toolbar had the default layout already.
    current = ToolbarLayout::defaultLayout();
    changed(0);
}
