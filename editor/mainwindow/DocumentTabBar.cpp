/*
 * Turns mouse presses and menu choices on the document tabs into actions on the open documents. A
 * press selects a tab and activates its document; releasing the right button then opens the pop-up
 * menu, whose Close works on the tab that is current at that moment. What links a tab to its
 * document is the key in the tab's data: selectedSlot turns it into a slot number, which is
 * checked against the document table before a window is fetched.
 */
#include "DocumentTabBar.h"

#include "DocumentTable.h"
#include "WindowCommands.h"
#include "frmFileInfo.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolBar>

namespace {

// Colours are given as palette roles, so both looks follow the colour scheme of the application.
const char* buttonsLook = "QTabBar::tab { border: 1px solid palette(mid); border-radius: 3px;"
                          " padding: 3px 10px; margin: 2px 1px; background: palette(button); }"
                          "QTabBar::tab:selected { background: palette(midlight);"
                          " border-color: palette(dark); }";
const char* flatLook = "QTabBar::tab { border: 1px solid transparent; border-radius: 3px;"
                       " padding: 3px 10px; margin: 2px 1px; background: transparent; }"
                       "QTabBar::tab:hover { border-color: palette(mid); }"
                       "QTabBar::tab:selected { background: palette(midlight);"
                       " border-color: palette(mid); }";

} // namespace

DocumentTabBar::DocumentTabBar(frmMDI* mdi, QToolBar* bar, QTabBar* tabBarWidget)
    : QObject(mdi), main(mdi), tabBar(bar), tabs(tabBarWidget) {
    createMenu();
    // The strip takes the width of the frame (resizeME sets its limit).
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The tab bar's own menu shows on the right button, not the frame's.
    tabs->setContextMenuPolicy(Qt::PreventContextMenu);
    tabBar->setContextMenuPolicy(Qt::PreventContextMenu);
    tabs->installEventFilter(this);
    // Pressing any button on a tab selects it and activates its document.
    connect(tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // The index is -1 when the press lands on the strip beside the tabs.
        if (index < 0)
            return;
        // QTabBar emits this signal before it changes the tab, and by itself it selects with the
        // left button alone. Without this step activateSelected would read the previously selected
        // tab.
        tabs->setCurrentIndex(index);
        activateSelected();
    });
}

void DocumentTabBar::createMenu() {
    mnuDocTabs = new QMenu(main);
    mnuDocTabs->setObjectName(QStringLiteral("mnuDocTabs"));
    // File information comes with its own window; printing a document from the
    // tab does nothing.
    mnuDocProperties = mnuDocTabs->addAction(QStringLiteral("Doc Properties"));
    connect(mnuDocProperties, &QAction::triggered, main,
            [this] { frmFileInfo::showFileInfo(main); });
    mnuPrintDocument = mnuDocTabs->addAction(QStringLiteral("Print Document"));
    mnuPrintDocument->setEnabled(false);
    mnuDocTabs->addSeparator();
    mnuCloseDocument = mnuDocTabs->addAction(QStringLiteral("Close"));
    connect(mnuCloseDocument, &QAction::triggered, this, &DocumentTabBar::closeSelected);
    mnuCloseAllDocuments = mnuDocTabs->addAction(QStringLiteral("Close All"));
    connect(mnuCloseAllDocuments, &QAction::triggered, main, &frmMDI::CloseAll);
    mnuDocTabs->addSeparator();
    QMenu* styleMenu = mnuDocTabs->addMenu(QStringLiteral("Style"));
    auto* group = new QActionGroup(this);
    auto addStyle = [&](const QString& caption, Style style) {
        QAction* item = styleMenu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(style == look);
        group->addAction(item);
        // A user's choice emits triggered but setChecked does not, so the setChecked calls in
        // setStyle do not lead back here.
        connect(item, &QAction::triggered, this, [this, style] { setStyle(style); });
        return item;
    };
    mnuStyleTabs = addStyle(QStringLiteral("Tabs"), Style::Tabs);
    mnuStyleButtons = addStyle(QStringLiteral("Buttons"), Style::Buttons);
    mnuStyleFlatButtons = addStyle(QStringLiteral("Flat Buttons"), Style::FlatButtons);
    mnuDocTabs->addSeparator();
    mnuHideDocTabs = mnuDocTabs->addAction(QStringLiteral("Hide DocTabs"));
    connect(mnuHideDocTabs, &QAction::triggered, this, &DocumentTabBar::hideDocTabs);
}

bool DocumentTabBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Activation comes before the pop-up, so the menu opens over the document it will act on.
        // The position is not tested: a right click beside the tabs opens the menu for the current
        // tab.
        activateSelected();
        if (mouse->button() == Qt::RightButton)
            mnuDocTabs->popup(mouse->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

int DocumentTabBar::selectedSlot() const {
    const int index = tabs->currentIndex();
    if (index < 0)
        return 0;
    // Drops the three letters of "key": "key12" gives 12. Data without a number after them gives
    // 0, which callers treat as no slot.
    return tabs->tabData(index).toString().mid(3).toInt();
}

void DocumentTabBar::activateSelected() {
    const int slot = selectedSlot();
    if (slot > 0 && main->documents().inUse(slot))
        main->windowCommands->activate(main->documents().window(slot));
}

void DocumentTabBar::closeSelected() {
    const int slot = selectedSlot();
    if (slot > 0 && main->documents().inUse(slot))
        main->documents().window(slot)->closeDocument();
}

// An empty style sheet brings back the native look, which Tabs combines with document mode and the
// base line. The check marks are set here as well, so they stay right when the style is set from
// code and not from the menu.
void DocumentTabBar::setStyle(Style style) {
    look = style;
    tabs->setDocumentMode(style == Style::Tabs);
    tabs->setDrawBase(style == Style::Tabs);
    tabs->setStyleSheet(style == Style::Tabs      ? QString()
                        : style == Style::Buttons ? QString::fromLatin1(buttonsLook)
                                                  : QString::fromLatin1(flatLook));
    mnuStyleTabs->setChecked(style == Style::Tabs);
    mnuStyleButtons->setChecked(style == Style::Buttons);
    mnuStyleFlatButtons->setChecked(style == Style::FlatButtons);
}

void DocumentTabBar::hideDocTabs() {
    tabBar->hide();
    // Each document has a View menu of its own, so the check mark must be cleared in all of them.
    for (frmNotePad* document : main->openDocuments())
        document->mnuViewDocTabs->setChecked(false);
    main->resizeME();
}
