/*
 * Creates the toolbar's actions, arranges them in the user's layout and runs their commands. The
 * actions are made once and kept by button key; setLayout() merely picks which of them are on the
 * bar and in what order, so enabled states survive a change of layout. A triggered action reaches
 * click(), which calls document commands by name on the active document and sends the others to
 * the main window or its helpers. The customize dialog writes the layout to the settings, and
 * restoreLayout() reads it back whenever the main window is activated.
 */
#include "MainToolbar.h"

#include "SearchState.h"
#include "SettingsStore.h"
#include "ToolbarIcons.h"
#include "ToolbarLayout.h"
#include "WindowCommands.h"
#include "frmCustomizeToolbar.h"
#include "frmDocPreview.h"
#include "frmFileInfo.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMetaMethod>
#include <QStatusBar>
#include <QToolBar>

#include <exception>
#include <memory>

namespace {

const QString toolbarSection = QStringLiteral("Toolbar");
const QString toolbarValue = QStringLiteral("Toolbar1");

// Procedures of the active document window, by button key.
const QHash<QString, const char*>& documentProcedures() {
    // Used twice: createActions() disables the entries that document windows do not offer, and
    // click() looks up what to call. Each key must also be the key of a button, because
    // createActions() uses the action found for it without a null test.
    static const QHash<QString, const char*> table = {
        {"Save", "SaveFile"},
        {"Print", "printText"},
        {"Cut", "EditCut"},
        {"Copy", "EditCopy"},
        {"Paste", "EditPaste"},
        {"Undo", "Undo"},
        {"Redo", "Redo"},
        {"Find", "SearchFind"},
        {"FindN", "SearchFindNext"},
        {"FindP", "SearchFindPrev"},
        {"Replace", "SearchReplace"},
    };
    return table;
}

// The document window's procedures are its public slots (or Q_INVOKABLE), found
// by name, so a command joins the toolbar as soon as the window offers it.
bool hasInvokable(const QMetaObject* meta, const char* name) {
    // Starting at methodOffset() leaves out methods inherited from base classes, so a Qt slot of
    // the same name is not taken for a command. Methods with parameters do not count, since
    // callByName() passes no arguments.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name && meta->method(i).parameterCount() == 0)
            return true;
    return false;
}

} // namespace

MainToolbar::MainToolbar(frmMDI* mdi, QToolBar* bar) : QObject(mdi), main(mdi), toolBar(bar) {
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setAccessibleName(QStringLiteral("Toolbar"));
    // The bars are shown and hidden from the View menu only.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The actions must exist before setLayout() looks them up. The default layout then stays until
    // an activation of the main window finds a different one stored.
    createActions();
    setLayout(ToolbarLayout::defaultLayout());
    main->installEventFilter(this);
}

void MainToolbar::createActions() {
    for (const ToolbarLayout::Button& info : ToolbarLayout::buttons()) {
        // Separators need no action of their own; setLayout() adds them to the bar directly.
        if (info.kind == ToolbarLayout::Kind::Separator)
            continue;
        auto* action = new QAction(ToolbarIcons::icon(info.key), info.toolTip, this);
        action->setObjectName(info.key);
        action->setToolTip(info.toolTip);
        // The lambda keeps its own copy of the key, as it runs long after the loop has ended.
        const QString key = info.key;
        connect(action, &QAction::triggered, this, [this, key] { click(key); });
        actions.insert(key, action);
    }
    selWindowList = new QMenu(main);
    selWindowList->setObjectName(QStringLiteral("SelWindowList"));
    actions.value(QStringLiteral("SelWindow"))->setMenu(selWindowList);
    // The menu is filled again each time it opens, so it follows the windows open at that moment.
    connect(selWindowList, &QMenu::aboutToShow, main, &frmMDI::FillSelWindowMenu);
    // Commands whose procedures the document windows do not offer yet stay off.
    for (auto it = documentProcedures().begin(); it != documentProcedures().end(); ++it)
        if (!documentsOffer(it.value()))
            actions.value(it.key())->setEnabled(false);
}

void MainToolbar::setLayout(const QStringList& layout) {
    current = layout;
    // Takes the actions off the bar without deleting them; this object owns them and they can be
    // added again.
    toolBar->clear();
    // An id without an action is passed over on the bar but stays in `current`, so saveLayout()
    // writes it back.
    for (const QString& id : layout) {
        if (id == ToolbarLayout::SeparatorId)
            toolBar->addSeparator();
        else if (QAction* action = actions.value(id))
            toolBar->addAction(action);
    }
}

void MainToolbar::saveLayout() {
    SettingsStore::WriteSetting(SettingsStore::AppTitle, toolbarSection, toolbarValue,
                                ToolbarLayout::encode(current));
}

void MainToolbar::restoreLayout() {
    const auto stored = ToolbarLayout::decode(
        SettingsStore::ReadSetting(SettingsStore::AppTitle, toolbarSection, toolbarValue));
    // An absent or undecodable value keeps the present layout. Comparing first avoids rebuilding
    // the bar at every activation.
    if (stored && *stored != current)
        setLayout(*stored);
    moveToTop();
}

void MainToolbar::moveToTop() {
    if (main->toolBarArea(toolBar) == Qt::TopToolBarArea)
        return;
    // Back on its own line above the document tabs.
    main->insertToolBar(main->tbaDocuments, toolBar);
    // Both calls insert in front of the document tabs, giving toolbar, break, tabs. In the
    // opposite order the toolbar would land behind the break, on the same line as the tabs.
    main->insertToolBarBreak(main->tbaDocuments);
}

void MainToolbar::customize() {
    // The dialog belongs to the caller of createCustomizeDialog(); here it is deleted once it
    // closes.
    std::unique_ptr<frmCustomizeToolbar> dialog(createCustomizeDialog());
    dialog->exec();
}

frmCustomizeToolbar* MainToolbar::createCustomizeDialog() {
    auto* dialog = new frmCustomizeToolbar(main, current);
    // Each change is applied and stored at once. setLayout() comes first because saveLayout()
    // writes `current`. Without the save, the next activation of the main window would bring the
    // old layout back.
    connect(dialog, &frmCustomizeToolbar::layoutChanged, this, [this](const QStringList& layout) {
        setLayout(layout);
        saveLayout();
    });
    return dialog;
}

bool MainToolbar::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and still reaches the window.
    if (watched == main && event->type() == QEvent::WindowActivate)
        restoreLayout();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- clicks

bool MainToolbar::documentsOffer(const char* name) {
    // Asks the class rather than an object, so the answer is available before a document is open.
    return hasInvokable(&frmNotePad::staticMetaObject, name);
}

// Calls a parameterless method of `target` by name. The result is false when there is no target or
// it lacks the method, and true even when the method throws.
bool MainToolbar::callByName(QObject* target, const char* name) {
    if (!target)
        return false;
    try {
        // A direct connection runs the method inside this call, so its exceptions arrive at the
        // handler below; a queued one would run later, outside it.
        return hasInvokable(target->metaObject(), name) &&
               QMetaObject::invokeMethod(target, name, Qt::DirectConnection);
    } catch (const std::exception&) {
        return true; // the toolbar passes over failures
    }
}

void MainToolbar::click(const QString& key) {
    try {
        const auto procedure = documentProcedures().constFind(key);
        // The search direction is set before the call, because the procedure itself is called
        // without arguments: 1 for "FindN", 0 for "FindP". With no active document, callByName()
        // does nothing, but the direction remains set. A key that matches no branch is ignored.
        if (procedure != documentProcedures().constEnd()) {
            if (key == QLatin1String("FindN"))
                SearchState::current().FindDirection = 1;
            else if (key == QLatin1String("FindP"))
                SearchState::current().FindDirection = 0;
            callByName(main->activeDocument(), procedure.value());
        } else if (key == QLatin1String("New")) {
            main->mnuFileNew_Click();
        } else if (key == QLatin1String("Open")) {
            modFileIO::OpenFileCommand();
        } else if (key == QLatin1String("saveAll")) {
            main->SaveAll();
        } else if (key == QLatin1String("NextWindow")) {
            main->SelNextWin();
        } else if (key == QLatin1String("PrevWindow")) {
            main->SelPrevWin();
        } else if (key == QLatin1String("Cascade")) {
            main->windowCommands->cascade();
        } else if (key == QLatin1String("TileH")) {
            main->windowCommands->tile(Qt::Vertical);
        } else if (key == QLatin1String("TileV")) {
            main->windowCommands->tile(Qt::Horizontal);
        } else if (key == QLatin1String("SelWindow")) {
            main->FillSelWindowMenu();
        } else if (key == QLatin1String("Properties")) {
            frmFileInfo::showFileInfo(main);
        } else if (key == QLatin1String("PrintPreview")) {
            frmDocPreview::showModal(main->activeDocument());
        }
    } catch (const std::exception&) {
        // Every toolbar command passes over its failures.
    }
}

// ---------------------------------------------------------------- states

void MainToolbar::setEditButtons(bool cut, bool copy, bool paste, bool undo, bool redo) {
    // The actions exist even when the layout leaves their buttons out, so the states can be set
    // regardless of what is on the bar.
    actions.value(QStringLiteral("Cut"))->setEnabled(cut);
    actions.value(QStringLiteral("Copy"))->setEnabled(copy);
    actions.value(QStringLiteral("Paste"))->setEnabled(paste);
    actions.value(QStringLiteral("Undo"))->setEnabled(undo);
    actions.value(QStringLiteral("Redo"))->setEnabled(redo);
}

void MainToolbar::setWindowButtons(bool enabled) {
    // These keys must match button keys exactly, including case, as the action found is used
    // without a null test.
    for (const char* key : {"NextWindow", "PrevWindow", "TileH", "TileV", "Cascade", "SelWindow"})
        actions.value(QString::fromLatin1(key))->setEnabled(enabled);
}
