#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QToolBar;
class frmCustomizeToolbar;
class frmMDI;

// The main window's toolbar `tbToolBar`: one action per button of
// ToolbarLayout's table, placed in the user's order, and the click table that
// sends each button to the main window or, by procedure name, to the active
// document window. The layout is saved whenever the customise dialog changes it
// and read again every time the main window is activated.
class MainToolbar : public QObject {
    Q_OBJECT
public:
    MainToolbar(frmMDI* mdi, QToolBar* bar);

    QToolBar* bar() const { return toolBar; }
    // The action of a button key (nullptr for unknown keys).
    QAction* button(const QString& key) const { return actions.value(key); }
    // The drop-down list of the "SelWindow" button.
    QMenu* selWindowMenu() const { return selWindowList; }

    QStringList layout() const { return current; }
    // Places the buttons in this order (does not save).
    void setLayout(const QStringList& layout);
    // Stores the layout at the program title, "Toolbar", "Toolbar1".
    void saveLayout();
    // Reads the stored layout and places it; a layout that cannot be read is
    // passed over. Then moves the toolbar to the top edge.
    void restoreLayout();
    // The customise dialog, modal; every change is placed and saved at once.
    void customize();
    // The dialog customize() shows, owned by the caller.
    frmCustomizeToolbar* createCustomizeDialog();
    // Puts the toolbar back at the top edge of the frame.
    void moveToTop();

    // The click table: what the button with this key does.
    void click(const QString& key);
    // Calls the public procedure `name` of `target`; false when it has none.
    // Failures inside the procedure are passed over.
    static bool callByName(QObject* target, const char* name);
    // True when the document windows offer the procedure `name`.
    static bool documentsOffer(const char* name);

    void setEditButtons(bool cut, bool copy, bool paste, bool undo, bool redo);
    void setWindowButtons(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();

    frmMDI* main;
    QToolBar* toolBar;
    QMenu* selWindowList = nullptr;
    QHash<QString, QAction*> actions;
    QStringList current;
};
