#pragma once

#include <QObject>

class QAction;
class QMenu;
class QTabBar;
class QToolBar;
class frmMDI;

// The document tab bar `tabDocuments` in its bar `tbaDocuments`: pressing a tab
// activates its document, releasing the right button shows the pop-up menu
// `mnuDocTabs` (close, close all, style, hide).
class DocumentTabBar : public QObject {
    Q_OBJECT
public:
    enum class Style { Tabs, Buttons, FlatButtons };

    DocumentTabBar(frmMDI* mdi, QToolBar* bar, QTabBar* tabs);

    // The slot of the selected tab (its key without "key"), 0 when none.
    int selectedSlot() const;
    void activateSelected();
    void setStyle(Style style);
    Style style() const { return look; }
    // Hides the bar and unchecks View > "&Document tabs" in every open document.
    void hideDocTabs();

    QMenu* mnuDocTabs = nullptr;
    QAction* mnuDocProperties = nullptr;
    QAction* mnuPrintDocument = nullptr;
    QAction* mnuCloseDocument = nullptr;
    QAction* mnuCloseAllDocuments = nullptr;
    QAction* mnuStyleTabs = nullptr;
    QAction* mnuStyleButtons = nullptr;
    QAction* mnuStyleFlatButtons = nullptr;
    QAction* mnuHideDocTabs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void closeSelected();

    frmMDI* main;
    QToolBar* tabBar;
    QTabBar* tabs;
    Style look = Style::Tabs;
};
