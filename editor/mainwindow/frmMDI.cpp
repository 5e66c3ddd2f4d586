/*
 * Builds the editor's main window and runs it from start-up to exit. The constructor makes the
 * bars, menus and MDI area; Form_Load then applies the stored settings, shows the window and opens
 * the first document; closeEvent ends the run. Document windows sit in numbered slots of `table`
 * and stay there after closing, so a window counts as open only while table.inUse holds for its
 * Tag. Activating a window brings its menus into the menu bar through onSubWindowActivated, and
 * ChildStatusChanged repairs menus and buttons once the set of open windows has changed.
 */
#include "frmMDI.h"

#include "MenuText.h"

#include "AppPaths.h"
#include "DocumentRecovery.h"
#include "DocumentTabBar.h"
#include "FindResultsList.h"
#include "MainStatusBar.h"
#include "MainToolbar.h"
#include "ProjectTree.h"
#include "Prompt.h"
#include "QuilloLogo.h"
#include "RecentFileMenu.h"
#include "RecentFiles.h"
#include "RecoveryOffer.h"
#include "RecoveryStore.h"
#include "RichTextBox.h"
#include "SearchState.h"
#include "SettingsStore.h"
#include "SideBar.h"
#include "WindowCommands.h"
#include "frmNotePad.h"
#include "frmSplash.h"
#include "frmTip.h"
#include "modFileIO.h"
#include "modPrint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <stdexcept>

namespace {

// Settings and sidebar sizes are in twips, 1440 to the inch, while Qt works in pixels: at 96 dpi
// one pixel is 15 twips.
double twipsPerPixel(const QWidget* widget) {
    return 1440.0 / widget->logicalDpiX();
}

// Keeps the order of the drop and passes over URLs that name no local file, so the result can be
// empty even when the drop held URLs.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

// The order of the steps matters: `recent` must exist before createFileMenu binds the recent file
// menu to it, and createBars must have made `sideBar` before findResultsPage is asked for.
frmMDI::frmMDI() : recovery(std::make_unique<RecoveryStore>()) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(SettingsStore::AppTitle);
    setWindowIcon(QIcon(quilloLogo(64)));
    setAcceptDrops(true);
    endProgram = [] { QCoreApplication::quit(); };
    recent = new RecentFiles(this);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setAccessibleName(QStringLiteral("Documents"));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);
    createBars();
    createFileMenu();
    // The file search's results live on the sidebar's "Find Results" page.
    lvFindResults = new FindResultsList;
    findResultsPage()->layout()->addWidget(lvFindResults);
    // The list is made after the sidebar, so the sidebar reaches it through this callback, which
    // reads lvFindResults when it is called.
    sideBar->PrepFindResults = [this] { lvFindResults->PrepFindResults(); };
    // Every normal end of the program takes this run's recovery files with it;
    // removals still queued must not be cut off by the program ending.
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { RecoveryOffer::endSession(*recovery); });
}

frmMDI::~frmMDI() {
    // The document windows go first, while everything they call still exists;
    // none is activated while its neighbours are being deleted.
    disconnect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);
    // Slots count from 1. The test is for a window, not for inUse, so closed windows still kept in
    // their slots are deleted too; deleting a frame takes the document inside it along. Left to
    // the base class, they would go after `recovery` is already destroyed.
    for (int slot = 1; slot <= table.count(); ++slot)
        if (frmNotePad* document = table.window(slot))
            delete document->frame();
    // Covers a window destroyed without aboutToQuit having been emitted, as when the event loop
    // never ran.
    RecoveryOffer::endSession(*recovery);
}

// The cast holds only as long as the registered EditorFrame is a frmMDI; a null instance stays
// null.
frmMDI* frmMDI::instance() {
    return static_cast<frmMDI*>(EditorFrame::instance());
}

// Makes the plain Qt widgets first and then the helper objects that drive them, since each helper
// takes its finished widgets in its constructor.
void frmMDI::createBars() {
    tbToolBar = addToolBar(QStringLiteral("Toolbar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    // Puts the document tabs on a row of their own below the toolbar.
    addToolBarBreak();
    tbaDocuments = addToolBar(QStringLiteral("Document tabs"));
    tbaDocuments->setObjectName(QStringLiteral("tbaDocuments"));
    tbaDocuments->setMovable(false);
    tabDocuments = new QTabBar;
    tabDocuments->setObjectName(QStringLiteral("tabDocuments"));
    tabDocuments->setAccessibleName(QStringLiteral("Open documents"));
    tabDocuments->setDocumentMode(true);
    tabDocuments->setExpanding(false);
    tbaDocuments->addWidget(tabDocuments);
    auto* sideDock = new QDockWidget(QStringLiteral("Sidebar"), this);
    sideDock->setObjectName(QStringLiteral("picSideBar"));
    // Without features the dock cannot be closed, moved or floated by the user, so its visibility
    // changes only through picSideBar.
    sideDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::LeftDockWidgetArea, sideDock);
    picSideBar = sideDock;
    sideBar = new SideBar(this, sideDock);
    SBarMain = new QStatusBar;
    SBarMain->setObjectName(QStringLiteral("SBarMain"));
    setStatusBar(SBarMain);
    // An explicit hide outlasts show() on the main window, so the bars stay hidden until
    // showBarsFromSettings turns them on. It also makes isHidden() tell the chosen state even
    // while the main window itself is not visible.
    for (QWidget* bar : {static_cast<QWidget*>(tbToolBar), static_cast<QWidget*>(tbaDocuments),
                         picSideBar, static_cast<QWidget*>(SBarMain)})
        bar->hide();
    toolbar = new MainToolbar(this, tbToolBar);
    documentTabs = new DocumentTabBar(this, tbaDocuments, tabDocuments);
    // The status bar asks for the text box each time it needs one, so it follows the active
    // document and must accept null when none is open.
    statusPanels = new MainStatusBar(SBarMain, [this]() -> RichTextBox* {
        frmNotePad* document = activeDocument();
        return document ? document->Text1 : nullptr;
    });
    windowCommands = new WindowCommands(this);
    // Fills the panels as soon as the status bar appears, because callers such as mnuFileNew_Click
    // skip the update while it is hidden.
    connect(statusPanels, &MainStatusBar::shown, this, [this] {
        if (frmNotePad* document = activeDocument()) {
            UpdateFileStatus();
            DocumentSelChange(document->Text1);
        }
    });
}

// The menu belongs to the frame and not to the menu bar, so showMenusOf can take it out and put it
// back as documents open and close.
void frmMDI::createFileMenu() {
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFileNew = mnuFile->addAction(QStringLiteral("&New"));
    mnuFileNew->setObjectName(QStringLiteral("mnuFileNew"));
    connect(mnuFileNew, &QAction::triggered, this, &frmMDI::mnuFileNew_Click);
    mnuFileOpen = mnuFile->addAction(QStringLiteral("&Open"));
    mnuFileOpen->setObjectName(QStringLiteral("mnuFileOpen"));
    connect(mnuFileOpen, &QAction::triggered, this, [] { modFileIO::OpenFileCommand(); });
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    // Exit goes to exitAtOnce, which passes by the close questions that closing the window asks.
    connect(mnuFileExit, &QAction::triggered, this, &frmMDI::exitAtOnce);
    mnuRecentFile = new RecentFileMenu(mnuFile, *recent,
                                       [this](const QString& path) { mnuRecentFile_Click(path); });
    menuBar()->addMenu(mnuFile);
}

// ---------------------------------------------------------------- start-up

void frmMDI::Form_Load(frmSplash* splash, const QString& commandLine) {
    try {
        // Signals are blocked so that clearing the strip does not report a change of current tab
        // for each tab removed.
        tabDocuments->blockSignals(true);
        while (tabDocuments->count() > 0)
            tabDocuments->removeTab(0);
        tabDocuments->blockSignals(false);
        table.LastSlot = 1;
        placeFromSettings();
        showBarsFromSettings();
        printSettings.load();
        // Must follow load(), since it adjusts the margins just read to the current printer.
        modPrint::fitMargins(printSettings, modPrint::Printer());
        // A failure here throws to the handler below, so no document window is loaded and the
        // window is not shown by this method.
        if (!QDir::setCurrent(platform::AppPaths::programFolder()))
            throw std::runtime_error("The program's folder cannot be made the current folder.");
        table = DocumentTable();
        show();
        recovery->start();
        // Scratch files of a run that crashed may hold plain text of documents.
        platform::AppPaths::removeOrphanTempFolders();
        frmNotePad* first = loadDocumentWindow(1);
        first->setCaption(QStringLiteral("Untitled: 1"));
        showDocument(first);
        recent->RefreshRecentMenus();
        SearchState::current().FindDirection = 1;
        // Text that is no number converts to 0, so the tip appears only for a stored value equal
        // to 1.
        if (SettingsStore::read(QStringLiteral("StartUp"), QStringLiteral("ShowTip")).toDouble() ==
            1) {
            if (splash)
                splash->trUnloadSplash->start();
            frmTip::showAtStartUp(this);
        }
        if (!picSideBar->isHidden())
            StartSideBar();
        if (!SBarMain->isHidden())
            UpdateFileStatus();
        if (splash)
            splash->trUnloadSplash->start();
        // Runs after "Untitled: 1" is in place and the bars are set up, so the opened file meets a
        // complete window; recovery is offered last, on top of it.
        openCommandLine(commandLine);
        RecoveryOffer::offer(*this, *recovery);
    } catch (const std::exception& error) {
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()), QStringLiteral("frmMDI.Form_Load"));
        // The splash must not stay on top of a window that is in use.
        if (splash)
            splash->trUnloadSplash->start();
    }
}

// Turns stored twips into pixels; the fallbacks are twips as well. At 96 dpi the default width
// 8500 gives 8500 / 15 = 566.67, rounded to 567 pixels, and the default left edge 1000 gives 67.
// Widths under 200 and heights under 150 pixels are raised to those limits, so a damaged setting
// cannot leave a window too small to use.
void frmMDI::placeFromSettings() {
    const QString section = QStringLiteral("Settings");
    const double tpp = twipsPerPixel(this);
    auto pixels = [&](const char* key, int fallback) {
        return qRound(SettingsStore::readInt(section, QString::fromLatin1(key), fallback) / tpp);
    };
    move(pixels("MainLeft", 1000), pixels("MainTop", 1000));
    resize(qMax(200, pixels("MainWidth", 8500)), qMax(150, pixels("MainHeight", 6500)));
}

void frmMDI::showBarsFromSettings() {
    const QString section = QStringLiteral("Apperance");
    tbToolBar->setVisible(SettingsStore::readSwitch(section, QStringLiteral("ShowToolBar")));
    SBarMain->setVisible(SettingsStore::readSwitch(section, QStringLiteral("ShowStatusBar")));
    tbaDocuments->setVisible(
        SettingsStore::readSwitch(section, QStringLiteral("ShowDocumentTabs")));
    picSideBar->setVisible(SettingsStore::readSwitch(section, QStringLiteral("ShowSideBar")));
}

// An empty or blank path is no error, just a start without a file. The path joins the recent files
// only when the document really opened.
void frmMDI::openCommandLine(const QString& path) {
    if (path.trimmed().isEmpty())
        return;
    if (modFileIO::OpenDocumentFile(path))
        recent->AddRecentFile(path);
}

// ---------------------------------------------------------------- documents

namespace {

// The frame's system menu claims the close keys of the desktop, Ctrl+W among
// them, which the document menu gives to Wordwrap: a key with two owners does
// nothing. The document menu keeps its keys; the frame keeps the rest.
void keepMenuShortcuts(QMdiSubWindow* frame) {
    const QKeySequence wordwrap(Qt::CTRL | Qt::Key_W);
    for (QAction* action : frame->systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        // Only the one key goes: an action with Ctrl+F4 and Ctrl+W keeps Ctrl+F4. Actions without
        // Ctrl+W are left untouched.
        if (keys.removeAll(wordwrap) > 0)
            action->setShortcuts(keys);
    }
}

} // namespace

// The block for a new window runs once per slot; setTag and Form_Load run on each use, so whatever
// must be fresh for a reopened slot belongs in Form_Load. The window is not shown here:
// showDocument does that once the caption is set.
frmNotePad* frmMDI::loadDocumentWindow(int n) {
    frmNotePad* document = table.window(n);
    if (!document) {
        document = new frmNotePad(this);
        QMdiSubWindow* frame = mdiArea->addSubWindow(document);
        frame->setWindowIcon(QIcon(quilloLogo(16)));
        // The window stays in its slot after it closes, to be loaded again.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        keepMenuShortcuts(frame);
        document->setFrame(frame);
        table.setWindow(n, document);
    }
    document->setTag(n);
    document->Form_Load();
    return document;
}

void frmMDI::showDocument(DocumentWindow* window) {
    auto* document = static_cast<frmNotePad*>(window);
    // The mark on the frame makes sizing and placing happen only at the first showing; a reused
    // slot's window comes back where the user left it.
    if (!document->frame()->property("placed").toBool()) {
        document->frame()->setProperty("placed", true);
        // Four fifths of the visible area, but at least 320 by 200: an area of 1000 by 600 gives a
        // window of 800 by 480.
        const QSize area = mdiArea->viewport()->size();
        document->frame()->resize(qMax(320, area.width() * 4 / 5),
                                  qMax(200, area.height() * 4 / 5));
        // New windows cascade from the top left corner.
        const int step = 24 * ((document->Tag() - 1) % 6);
        // Slot 1 lands at 0, slot 3 at 48 and slot 6 at 120 pixels; slot 7 starts again at 0, so
        // high slots do not drift out of view.
        document->frame()->move(step, step);
    }
    document->show();
    // A slot's window keeps the state it closed in: a minimised one comes back
    // at its normal size, not as an icon the typing would go into unseen.
    if (document->frame()->isMinimized())
        document->frame()->showNormal();
    else
        document->frame()->show();
    // If another window was active, this leads to onSubWindowActivated and so to this document's
    // menus. The focus is set afterwards, so that activation cannot move it away from the text
    // again.
    mdiArea->setActiveSubWindow(document->frame());
    document->Text1->setFocus();
}

// Gives nullptr when no window is active and also when the MDI area still names a window whose
// slot is no longer in use.
frmNotePad* frmMDI::activeDocument() const {
    QMdiSubWindow* frame = mdiArea->activeSubWindow();
    auto* document = frame ? qobject_cast<frmNotePad*>(frame->widget()) : nullptr;
    return document && table.inUse(document->Tag()) ? document : nullptr;
}

// Returns a separate list, so CloseAll and askEveryDocument can close documents while they walk
// it.
QList<frmNotePad*> frmMDI::openDocuments() const {
    QList<frmNotePad*> documents;
    for (int slot = 1; slot <= table.count(); ++slot)
        if (table.inUse(slot) && table.window(slot))
            documents << table.window(slot);
    return documents;
}

// Lists of different pointer types do not convert into each other, so the elements are converted
// one by one through the iterators.
QList<DocumentWindow*> frmMDI::documentWindows() const {
    const QList<frmNotePad*> open = openDocuments();
    return QList<DocumentWindow*>(open.cbegin(), open.cend());
}

// Compares captions exactly, upper and lower case included: two spellings of one path count as
// different documents. Untitled documents can be found by their caption too.
frmNotePad* frmMDI::findOpenDocument(const QString& path) const {
    for (frmNotePad* document : openDocuments())
        if (document->caption() == path)
            return document;
    return nullptr;
}

// The slot number becomes the Tag and the caption, so slot 3 opens as "Untitled: 3". Errors are
// not caught here but passed to the caller, as mnuFileNew_Click expects.
void frmMDI::NewDocument() {
    const qint16 n = table.TakeSlot();
    table.LastSlot = n;
    frmNotePad* document = loadDocumentWindow(n);
    document->setCaption(QStringLiteral("Untitled: ") + QString::number(document->Tag()));
    showDocument(document);
}

void frmMDI::mnuFileNew_Click() {
    try {
        NewDocument();
        if (!SBarMain->isHidden())
            UpdateFileStatus();
    } catch (const std::exception& error) {
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()), QStringLiteral("frmMDI.mnuFileNew"));
    }
}

void frmMDI::SaveAll() {
    for (frmNotePad* document : openDocuments())
        document->SaveFile();
}

// Closes as it goes: a document kept open by its own question does not bring back those closed
// before it. askEveryDocument is the variant that asks everyone first.
void frmMDI::CloseAll() {
    for (frmNotePad* document : openDocuments())
        document->closeDocument();
}

// The menus are refreshed whether or not the file could be opened.
void frmMDI::mnuRecentFile_Click(const QString& path) {
    modFileIO::OpenDocumentFile(path);
    recent->RefreshRecentMenus();
}

// Carries the text over as plain text through a scratch file, so formatting does not reach the
// copy. The source is fetched before NewDocument, because the new window becomes the active
// document.
void frmMDI::dupeWindow() {
    frmNotePad* source = activeDocument();
    if (!source)
        return;
    const QString scratch = modFileIO::TempFolder() + QStringLiteral("/zedwork.tmp");
    QString error;
    if (!source->Text1->SaveFile(scratch, RichTextBox::rtfText, &error)) {
        platform::messageBox(this, error, platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             windowTitle());
        return;
    }
    NewDocument();
    frmNotePad* copy = activeDocument();
    // A copy of decrypted text keeps no recovery file either.
    if (copy && !source->recovery->keepsCopies())
        copy->recovery->stopCopies();
    if (copy && copy->Text1->LoadFile(scratch, RichTextBox::rtfText, &error)) {
        // The copy saves like its source: same encoding and line ends.
        const bool plain = source->Text1->fileType() == RichTextBox::rtfText;
        // A source that is not plain text has no text format to hand on, so its copy gets the one
        // of a new document.
        copy->Text1->setFileFormat(RichTextBox::rtfText, plain ? source->Text1->fileFormat()
                                                               : TextFileFormat::newDocument());
    }
    QFile::remove(scratch);
}

// Callers in this class pass -1 as the number, since a C++ exception carries only its text.
void frmMDI::ShowErrorBox(long number, const QString& description, const QString& source) {
    const QString text = QStringLiteral("Error # <") + QString::number(number) +
                         QStringLiteral("> \rError Description: ") + description +
                         QStringLiteral("\rError Source:[") + source + QStringLiteral("]");
    platform::messageBox(this, text, platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                         SettingsStore::AppTitle);
}

// ---------------------------------------------------------------- menus and activation

void frmMDI::onSubWindowActivated(QMdiSubWindow* window) {
    auto* document = window ? qobject_cast<frmNotePad*>(window->widget()) : nullptr;
    // Qt also reports null, when no window is active any more. The menus then stay as they are;
    // ChildStatusChanged brings back the frame's own once the last document has closed.
    if (!document || !table.inUse(document->Tag()))
        return;
    showMenusOf(document);
    document->Form_Activate();
}

void frmMDI::showMenusOf(frmNotePad* document) {
    // clear() only takes the menus out of the bar and deletes none of them, so they can be added
    // again later.
    menuBar()->clear();
    if (!document) {
        menuBar()->addMenu(mnuFile);
        return;
    }
    for (QMenu* menu : document->menus())
        menuBar()->addMenu(menu);
}

// Refreshes what depends on the set of open windows: the Select Window list and
// the window buttons; with no document left, the frame's own menu and no edit
// buttons.
void frmMDI::ChildStatusChanged() {
    if (!table.AnyDocumentOpen()) {
        showMenusOf(nullptr);
        toolbar->setEditButtons(false, false, false, false, false);
    } else if (frmNotePad* active = activeDocument() ? activeDocument() : activateNextDocument()) {
        // After a close the menus, their keys and the toolbar belong to the
        // document that is left, never to the closed window.
        showMenusOf(active);
        active->UpdateEditState(); // the edit buttons follow the active document
    }
    windowCommands->ChildStatusChanged();
}

frmNotePad* frmMDI::activateNextDocument() {
    // The history lists the window activated last at the end, so it is reversed to try the most
    // recent one first.
    const QList<QMdiSubWindow*> recentFirst = [this] {
        QList<QMdiSubWindow*> list = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        std::reverse(list.begin(), list.end());
        return list;
    }();
    for (QMdiSubWindow* frame : recentFirst) {
        auto* document = qobject_cast<frmNotePad*>(frame->widget());
        // Closed windows remain in the MDI area and so in its history; without the slot test one
        // of them could be activated again.
        if (document && table.inUse(document->Tag())) {
            mdiArea->setActiveSubWindow(frame);
            return document;
        }
    }
    return nullptr;
}

void frmMDI::DocumentSelChange(RichTextBox* box) {
    statusPanels->DocumentSelChange(box);
}

// Brings the results page to the front; a hidden sidebar is shown first, so
// that a search never ends out of sight.
void frmMDI::showFindResults() {
    if (picSideBar->isHidden()) {
        picSideBar->show();
        StartSideBar();
    }
    // 3 is the index of the results page among the sidebar's tabs and must change with their
    // order.
    showSideBarTab(3);
    lvFindResults->PrepFindResults();
}

void frmMDI::UpdateFileStatus() {
    frmNotePad* document = activeDocument();
    statusPanels->UpdateFileStatus(document ? document->caption() : QString());
}

void frmMDI::showStatusText(int panel, const QString& text) {
    statusPanels->showText(panel, text);
}

// Lays out the bars around the documents; Qt's main window places the bars it
// holds, the sidebar's pages follow the frame's height, the tab strip takes the
// frame's width.
void frmMDI::resizeME() {
    toolbar->moveToTop();
    const double tpp = twipsPerPixel(this);
    if (!picSideBar->isHidden()) {
        // Hidden bars take no room and count as 0. Frame height and bar height go to the sidebar
        // in twips: at 96 dpi, a frame of 600 pixels with 60 pixels of bars is passed as 9000 and
        // 900.
        int bars = 0;
        for (QWidget* bar : {static_cast<QWidget*>(tbToolBar), static_cast<QWidget*>(SBarMain),
                             static_cast<QWidget*>(tbaDocuments)})
            bars += bar->isHidden() ? 0 : bar->height();
        sideBar->resizeTo(qRound(frameGeometry().height() * tpp), qRound(bars * tpp));
    }
    // Leaves 100 twips free beside the tabs: 800 pixels at 96 dpi are 12000 twips, less 100 is
    // 11900, which gives 793 pixels. A very narrow window gives 0, not a negative width.
    tabDocuments->setMaximumWidth(qMax(0, qRound((width() * tpp - 100) / tpp)));
}

void frmMDI::SelNextWin() {
    windowCommands->SelNextWin();
}

void frmMDI::SelPrevWin() {
    windowCommands->SelPrevWin();
}

void frmMDI::FillSelWindowMenu() {
    windowCommands->FillSelWindowMenu(toolbar->selWindowMenu());
}

void frmMDI::StartSideBar() {
    sideBar->StartSideBar();
}

QWidget* frmMDI::findResultsPage() const {
    return sideBar->findResultsPage();
}

void frmMDI::showSideBarTab(int index) {
    sideBar->showTab(index);
}

void frmMDI::setEditButtons(bool cut, bool copy, bool paste, bool undo, bool redo) {
    toolbar->setEditButtons(cut, copy, paste, undo, redo);
}

// ---------------------------------------------------------------- tabs

int frmMDI::tabIndex(const QString& key) const {
    // Tabs are found by the key in their data, because an index shifts whenever an earlier tab is
    // added or removed. The methods below take -1 as nothing to do.
    for (int i = 0; i < tabDocuments->count(); ++i)
        if (tabDocuments->tabData(i).toString() == key)
            return i;
    return -1;
}

void frmMDI::addDocumentTab(int position, const QString& key, const QString& caption) {
    // `position` counts from 1 and is held within the strip: 1 gives index 0, 0 gives 0 as well,
    // and 9 with three tabs appends at index 3.
    const int index = tabDocuments->insertTab(qBound(0, position - 1, tabDocuments->count()),
                                              literalMenuText(caption));
    // The data can be set only once the tab exists. A first tab becomes current during insertTab,
    // so a listener to currentChanged finds no key on it yet.
    tabDocuments->setTabData(index, key);
}

void frmMDI::removeDocumentTab(const QString& key) {
    const int index = tabIndex(key);
    if (index >= 0)
        tabDocuments->removeTab(index);
}

void frmMDI::setDocumentTab(const QString& key, const QString& caption, const QString& toolTip) {
    const int index = tabIndex(key);
    if (index < 0)
        return;
    tabDocuments->setTabText(index, literalMenuText(caption));
    tabDocuments->setTabToolTip(index, toolTip);
}

void frmMDI::selectDocumentTab(const QString& key) {
    const int index = tabIndex(key);
    if (index >= 0)
        tabDocuments->setCurrentIndex(index);
}

// ---------------------------------------------------------------- closing

void frmMDI::exitAtOnce() {
    // The flag must be set before close(), which delivers closeEvent before it returns.
    endingAtOnce = true;
    close();
}

// Every document answers its close question first; one Cancel keeps them all.
bool frmMDI::askEveryDocument() {
    for (frmNotePad* document : openDocuments()) {
        if (!document->QueryUnload()) {
            // Clears the answers of all open documents, also those given before the Cancel, so the
            // next attempt to close asks again.
            for (frmNotePad* asked : openDocuments())
                asked->forgetCloseAnswer();
            return false;
        }
    }
    // Reached only when no document refused. Should one still be open afterwards, the false result
    // makes closeEvent keep the window.
    for (frmNotePad* document : openDocuments())
        document->closeDocument();
    return !table.AnyDocumentOpen();
}

void frmMDI::storePlacement() {
    // A minimised window has no useful geometry, so the placement stored earlier stays in force.
    if (isMinimized())
        return;
    const double tpp = twipsPerPixel(this);
    const QString section = QStringLiteral("Settings");
    // move() places the outer frame while resize() sets the inner size, so the position comes from
    // frameGeometry() and the size from width() and height(). Taking both from one rectangle would
    // let the window creep or grow with each run.
    const QRect frame = frameGeometry();
    SettingsStore::write(section, QStringLiteral("MainLeft"),
                         QString::number(float(frame.x() * tpp)));
    SettingsStore::write(section, QStringLiteral("MainTop"),
                         QString::number(float(frame.y() * tpp)));
    SettingsStore::write(section, QStringLiteral("MainWidth"),
                         QString::number(float(width() * tpp)));
    SettingsStore::write(section, QStringLiteral("MainHeight"),
                         QString::number(float(height() * tpp)));
}

// There are two ways out: after exitAtOnce the program ends with no question asked and nothing
// stored; otherwise a single refusal cancels the close before any setting is written.
void frmMDI::closeEvent(QCloseEvent* event) {
    if (endingAtOnce) {
        event->accept();
        endProgram();
        return;
    }
    if (!askEveryDocument()) {
        event->ignore();
        return;
    }
    // Comes after the documents have closed and before the event is accepted, so a cancelled close
    // leaves the stored placement, print settings and projects as they were.
    storePlacement();
    printSettings.store();
    sideBar->projects->saveAtExit();
    event->accept();
    if (!table.AnyDocumentOpen())
        endProgram();
}

// ---------------------------------------------------------------- drops

void frmMDI::dragEnterEvent(QDragEnterEvent* event) {
    // Looks only for URLs of some kind; droppedPaths sorts out the local files at the drop, so
    // dropping a web link is accepted but opens nothing.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent* event) {
    openDroppedFiles(droppedPaths(event->mimeData()));
    event->acceptProposedAction();
}

void frmMDI::openDroppedFiles(const QStringList& paths) {
    try {
        for (const QString& path : paths) {
            if (QFileInfo(path).isDir())
                continue;
            // A false result ends the loop, and an exception does too, so later paths stay
            // unopened while documents opened before remain.
            if (!modFileIO::openWithRules(path, modFileIO::OpenCaller::MainDrop))
                break;
        }
    } catch (const std::exception& error) {
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()),
                     QStringLiteral("frmMDI.OLEDragDrop"));
    }
}
