/*
 * Carries out the window commands on the documents of the main window. The arranging commands
 * collect the documents, ask TileLayout for their rectangles and apply these in the same order.
 * loadedWindows brings loadOrder, the list behind the Select Window drop-down, up to date each
 * time it is called; entry 0 is the main window, which the menu and selectWindow skip. Next,
 * previous and the menu entries for documents end in activate, which ignores a null document or
 * one without a frame.
 */
#include "WindowCommands.h"

#include "MenuText.h"

#include "DocumentTable.h"
#include "MainToolbar.h"
#include "RichTextBox.h"
#include "TileLayout.h"
#include "WindowSlots.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

namespace {

// Dynamic property that marks the entries fillWindowList added, so that the next opening can find
// and delete them.
const char* windowListEntry = "windowListEntry";

bool isLoadedDialog(const QWidget* widget, const QWidget* main) {
    if (widget == main || !widget->isVisible() || widget->inherits("QMenu"))
        return false;
    // Popups, tooltips and tool windows are top-level too but have other window types, so they
    // drop out here.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

WindowCommands::WindowCommands(frmMDI* mdi) : QObject(mdi), main(mdi) {
    main->installEventFilter(this);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main && event->type() == QEvent::Resize)
        main->resizeME();
    // The base returns false, so the resize still reaches the main window's own handler.
    return QObject::eventFilter(watched, event);
}

void WindowCommands::activate(frmNotePad* document) {
    if (!document || !document->frame())
        return;
    main->mdiArea->setActiveSubWindow(document->frame());
    document->Text1->setFocus();
}

// ---------------------------------------------------------------- next and previous

void WindowCommands::SelNextWin() {
    frmNotePad* active = main->activeDocument();
    if (!active)
        return;
    // With a single document the search wraps round to its own slot, so it is activated again.
    activate(main->documents().window(WindowSlots::next(main->documents(), active->Tag())));
}

void WindowCommands::SelPrevWin() {
    frmNotePad* active = main->activeDocument();
    if (!active)
        return;
    activate(main->documents().window(WindowSlots::previous(main->documents(), active->Tag())));
}

// ---------------------------------------------------------------- arranging

QList<frmNotePad*> WindowCommands::arrangeable() const {
    QList<frmNotePad*> documents;
    // Minimised windows are left out, since showNormal in cascade and tile would open them again.
    for (frmNotePad* document : main->openDocuments())
        if (document->frame() && !document->frame()->isMinimized())
            documents << document;
    return documents;
}

// Qt's own cascade gives each window its size hint, a bare title bar here.
// The frame's layout is brought up to date first: the sidebar may just have
// been shown, hidden, narrowed or widened.
void WindowCommands::cascade() {
    main->layout()->activate();
    const QList<frmNotePad*> documents = arrangeable();
    if (documents.isEmpty())
        return;
    const int step = main->mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QList<QRect> places =
        TileLayout::cascade(int(documents.size()), main->mdiArea->viewport()->rect(), step);
    for (int i = 0; i < documents.size(); ++i) {
        QMdiSubWindow* frame = documents.at(i)->frame();
        // Restored before it is placed, because showNormal on a maximised window brings back its
        // old geometry and would undo the new one.
        frame->showNormal();
        frame->setGeometry(places.at(i));
        frame->raise();
    }
    // The loop leaves the last document on top, so the active one is raised again after it.
    if (frmNotePad* active = main->activeDocument())
        active->frame()->raise();
}

void WindowCommands::tile(Qt::Orientation stacking) {
    const QList<frmNotePad*> documents = arrangeable();
    const QList<QRect> places =
        TileLayout::tiles(int(documents.size()), main->mdiArea->viewport()->rect(), stacking);
    for (int i = 0; i < documents.size(); ++i) {
        QMdiSubWindow* frame = documents.at(i)->frame();
        frame->showNormal();
        frame->setGeometry(places.at(i));
    }
}

void WindowCommands::setStateOfAll(Qt::WindowState state) {
    // Slots count from 1 and may be free in between. Unlike arrangeable, this takes in minimised
    // windows, which restoreAll needs.
    for (int slot = 1; slot <= main->documents().count(); ++slot) {
        if (!main->documents().inUse(slot))
            continue;
        frmNotePad* document = main->documents().window(slot);
        if (!document || !document->frame())
            continue;
        QMdiSubWindow* frame = document->frame();
        if (state == Qt::WindowMinimized)
            frame->showMinimized();
        else if (state == Qt::WindowMaximized)
            frame->showMaximized();
        else
            frame->showNormal();
    }
}

void WindowCommands::minimizeAll() {
    setStateOfAll(Qt::WindowMinimized);
}

void WindowCommands::maximizeAll() {
    setStateOfAll(Qt::WindowMaximized);
}

void WindowCommands::restoreAll() {
    setStateOfAll(Qt::WindowNoState);
}

void WindowCommands::arrangeIcons() {
    QList<QMdiSubWindow*> icons;
    for (frmNotePad* document : main->openDocuments())
        if (document->frame() && document->frame()->isMinimized())
            icons << document->frame();
    if (icons.isEmpty())
        return;
    // The first icon's size stands for all of them; the loop below changes positions and leaves
    // sizes alone.
    const QList<QRect> places = TileLayout::icons(
        int(icons.size()), main->mdiArea->viewport()->rect(), icons.first()->size());
    for (int i = 0; i < icons.size(); ++i)
        icons.at(i)->move(places.at(i).topLeft());
}

// ---------------------------------------------------------------- loaded windows

QList<QWidget*> WindowCommands::loadedWindows() {
    const QList<frmNotePad*> documents = main->openDocuments();
    QList<QWidget*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isLoadedDialog(widget, main))
            dialogs << widget;
    // Windows that went away leave the order; new ones join at its end.
    loadOrder.removeIf([&](const QPointer<QWidget>& window) {
        // A destroyed widget has left a null QPointer and goes; a document stays while it is open,
        // a dialog while it is shown. A dialog hidden at one call and shown at a later one
        // therefore rejoins at the end.
        auto* document = qobject_cast<frmNotePad*>(window.data());
        return !window || (document ? !documents.contains(document)
                                    : window != main && !dialogs.contains(window.data()));
    });
    if (loadOrder.isEmpty() || loadOrder.first() != main)
        loadOrder.prepend(main);
    // With main, A, B in the order, closing A and opening C while a dialog D is shown gives main,
    // B, C, D; the entries kept do not change their order.
    for (QWidget* window : QList<QWidget*>(documents.begin(), documents.end()) + dialogs)
        if (!loadOrder.contains(window))
            loadOrder.append(window);
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : loadOrder)
        windows << window.data();
    return windows;
}

QString WindowCommands::captionOf(QWidget* window) {
    if (auto* document = qobject_cast<frmNotePad*>(window))
        return document->caption();
    return window->windowTitle();
}

void WindowCommands::FillSelWindowMenu(QMenu* menu) {
    menu->clear();
    const QList<QWidget*> windows = loadedWindows();
    for (int i = 1; i < windows.size(); ++i) {
        const QString caption = captionOf(windows.at(i));
        QAction* entry = menu->addAction(literalMenuText(caption));
        // Captures the caption rather than the window, so an entry looks its window up afresh and
        // does nothing if none has that caption any more.
        connect(entry, &QAction::triggered, this, [this, caption] { selectWindow(caption); });
    }
}

void WindowCommands::selectWindow(const QString& caption) {
    const QList<QWidget*> windows = loadedWindows();
    for (int i = 1; i < windows.size(); ++i) {
        QWidget* window = windows.at(i);
        if (captionOf(window) != caption)
            continue;
        // There is no early exit after a match: of two windows with one caption, both are
        // activated in turn, the later in load order last.
        if (auto* document = qobject_cast<frmNotePad*>(window)) {
            activate(document);
        } else {
            window->raise();
            window->activateWindow();
            window->setFocus();
        }
    }
}

void WindowCommands::ChildStatusChanged() {
    main->FillSelWindowMenu();
    // The main window is counted, so more than 2 means at least two others: one document gives 2
    // and false, a document and a shown dialog give 3 and true.
    main->toolbar->setWindowButtons(loadedWindows().size() > 2);
}

// ---------------------------------------------------------------- Window menu list

void WindowCommands::attachWindowList(QMenu* windowMenu) {
    connect(windowMenu, &QMenu::aboutToShow, this,
            [this, windowMenu] { fillWindowList(windowMenu); });
}

void WindowCommands::fillWindowList(QMenu* windowMenu) {
    // actions() returns a copy of the list, so deleting an action, which also takes it out of the
    // menu, does not upset the loop. An action without the property reads as false and stays.
    for (QAction* action : windowMenu->actions())
        if (action->property(windowListEntry).toBool())
            delete action;
    const QList<frmNotePad*> documents = main->openDocuments();
    if (documents.isEmpty())
        return;
    windowMenu->addSeparator()->setProperty(windowListEntry, true);
    frmNotePad* active = main->activeDocument();
    int number = 0;
    for (frmNotePad* document : documents) {
        // Numbers 1 to 9 get a mnemonic, as in "&3 "; from 10 on the number is plain, since an &
        // would mark just its first digit, which an earlier entry already uses.
        ++number;
        const QString caption = document->caption();
        QAction* entry = windowMenu->addAction(
            (number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number)) +
            literalMenuText(caption));
        entry->setProperty(windowListEntry, true);
        entry->setCheckable(true);
        entry->setChecked(document == active);
        connect(entry, &QAction::triggered, this, [this, document] { activate(document); });
    }
}
