/*
 * Runs one document window of the editor: its text box, line-number gutter, menus, undo history
 * and close dialogue. Signals from the text box arrive in the Text1_ handlers, which mark the
 * document changed, feed the history and the recovery copy, and bring menus and toolbar buttons
 * into line. Menu items call the window's own commands or go to the main window, to modFileIO for
 * files or to separate dialogs. Form_Load starts a document and Form_Unload ends it, while the
 * window itself stays for reuse; `loaded` tells the two states apart, and `viewChange` and
 * `history.TrackChanges` keep restyling and undo steps from counting as edits.
 */
#include "frmNotePad.h"

#include "DocumentRecovery.h"

#include "Clock.h"
#include "ColorSetting.h"
#include "DocumentSearch.h"
#include "EditorVersion.h"
#include "GutterPicture.h"
#include "MainToolbar.h"
#include "Prompt.h"
#include "RecentFileMenu.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "SearchState.h"
#include "SettingsStore.h"
#include "TextTools.h"
#include "WindowCommands.h"
#include "formConvertToPDF.h"
#include "frmAbout.h"
#include "frmClipViewer.h"
#include "frmCompare.h"
#include "frmCrypto.h"
#include "frmDocPreview.h"
#include "frmFileInfo.h"
#include "frmFind.h"
#include "frmMDI.h"
#include "frmMultiClip.h"
#include "frmOptions.h"
#include "frmPageSetup.h"
#include "frmSymbols.h"
#include "frmTip.h"
#include "modFileIO.h"
#include "modPrint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace {

// The text box's tag carries the change state as one of these two strings. Edits and a dropped
// file set the first; unloading sets the second.
const QString docChanged = QStringLiteral("docChanged");
const QString docUnChanged = QStringLiteral("docUnChanged");

// Makes a menu item whose object name is `name`, so it can be found by that name whatever its
// caption says. An empty shortcut is left unset; some such items still answer to keys, through
// Text1_KeyDown() for example. The action is a child of its menu and the menu belongs to the
// window, so handlers that capture the window go when it goes, even where the main window is the
// receiver.
QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = QKeySequence(), bool enabled = true) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

} // namespace

// Builds the widgets and menus only; a document begins with Form_Load(). The main window must
// already have its recovery store, recent files, toolbar and window commands, because they are
// used or connected to while this runs.
frmNotePad::frmNotePad(frmMDI* mdi) : main(mdi) {
    setObjectName(QStringLiteral("frmNotePad"));
    setWindowTitle(QStringLiteral("Untitled:"));
    setAutoFillBackground(true);
    Text1 = new RichTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Document text"));
    rtfTmp = new RichTextBox(this);
    rtfTmp->setObjectName(QStringLiteral("rtfTmp"));
    rtfTmp->hide();
    picLines = new GutterPicture(this);
    picLines->setObjectName(QStringLiteral("picLines"));
    picLines->hide();
    // Giving the window the focus puts the caret in the text.
    setFocusProxy(Text1);
    recovery = new DocumentRecovery(this);
    recovery->setStore(main->recoveryStore());
    // The menus come before the signals are connected: the text box handlers enable and disable
    // menu actions, so those pointers must be set by then.
    createMenus();
    wireTextBox();
}

frmNotePad::~frmNotePad() = default;

// ---------------------------------------------------------------- identity

void frmNotePad::setFilePath(const QString& path) {
    // The full path becomes the caption, which the save, revert and insert commands read back as
    // the document's path. The tab gets the bare file name, with the path beside it.
    setCaption(path);
    main->setDocumentTab(tabKey(), modFileIO::FileNamePart(path), path);
}

// The tab's key follows the window's slot, not its file, so it survives a rename: slot 3 gives
// "key3" whatever the caption is.
QString frmNotePad::tabKey() const {
    return QStringLiteral("key") + QString::number(slot);
}

// isHidden() tells only whether the bar itself was hidden. isVisible() would also be false while
// the main window is not on screen.
bool frmNotePad::statusBarVisible() const {
    return !main->SBarMain->isHidden();
}

// ---------------------------------------------------------------- menus

void frmNotePad::createMenus() {
    // Each step appends its menus to `menuList`, so the order of these calls is the order of that
    // list: File, Edit, Search, View, Format, Tools, Window, Help.
    createFileMenu();
    createEditMenu();
    createSearchMenu();
    createViewMenu();
    createFormatAndToolsMenus();
    createWindowMenu();
    createHelpMenu();
}

// Commands on this document go to the window's own methods; those that concern all documents or
// the application, such as New, Close All, Save All and Exit, go to the main window.
void frmNotePad::createFileMenu() {
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    menuList << mnuFile;
    connect(
        addItem(mnuFile, "mnuFileNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        &QAction::triggered, main, [this] { main->NewDocument(); });
    connect(addItem(mnuFile, "mnuFileOpen", QStringLiteral("&Open..."),
                    QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [] { modFileIO::OpenFileCommand(); });
    connect(addItem(mnuFile, "mnuFileClose", QStringLiteral("&Close")), &QAction::triggered, this,
            [this] { closeDocument(); });
    connect(addItem(mnuFile, "mnuCloseAll", QStringLiteral("C&lose All")), &QAction::triggered,
            main, &frmMDI::CloseAll);
    mnuFile->addSeparator();
    connect(addItem(mnuFile, "mnuFileSave", QStringLiteral("&Save"),
                    QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &frmNotePad::SaveFile);
    connect(addItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Save &As...")), &QAction::triggered,
            this, &frmNotePad::mnuSaveAs_Click);
    connect(addItem(mnuFile, "mnuFileSaveAll", QStringLiteral("Save A&ll")), &QAction::triggered,
            main, &frmMDI::SaveAll);
    // Starts disabled, since a new document has no saved state to return to. Text1_Change() and
    // Form_Activate() enable it once a document with a file name has changes.
    mnuRevertToSaved = addItem(mnuFile, "mnuRevertToSaved", QStringLiteral("Revert To Save&d"),
                               QKeySequence(), false);
    connect(mnuRevertToSaved, &QAction::triggered, this, &frmNotePad::mnuRevertToSaved_Click);
    mnuFile->addSeparator();
    connect(addItem(mnuFile, "mnupdf", QStringLiteral("&Export to PDF")), &QAction::triggered, main,
            [this] {
                // The dialog is shown without blocking and nobody keeps its pointer; the attribute
                // makes it delete itself when closed.
                auto* converter = new formConvertToPDF(main, EditorVersion::shortText(), QString());
                converter->setAttribute(Qt::WA_DeleteOnClose);
                converter->show();
            });
    connect(addItem(mnuFile, "mnuInsertFile", QStringLiteral("&Insert File")), &QAction::triggered,
            this, [] { modFileIO::InsertFileCommand(); });
    mnuFile->addSeparator();
    // The printer check comes first and shows the message itself, so printText() runs only when a
    // printer was found.
    connect(
        addItem(mnuFile, "mnuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P)),
        &QAction::triggered, this, [this] {
            if (!modPrint::printerMissing(
                    this, QStringLiteral("No printer found! Printing not possible.")))
                printText();
        });
    connect(addItem(mnuFile, "mnuPrintPreview", QStringLiteral("Pr&int Preview")),
            &QAction::triggered, this, [this] { frmDocPreview::showFromMenu(this); });
    connect(addItem(mnuFile, "mnuPageSetup", QStringLiteral("Page &Setup")), &QAction::triggered,
            this, [this] { frmPageSetup::showModal(this); });
    mnuFile->addSeparator();
    connect(addItem(mnuFile, "mnuFileExit", QStringLiteral("E&xit"),
                    QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, main, &QWidget::close);
    // The menu hands the chosen path to the callback, which leads to recentFile_Click() of this
    // very window, so the opening rules know which document asked.
    mnuRecentFile = new RecentFileMenu(mnuFile, main->recentFiles(),
                                       [this](const QString& path) { recentFile_Click(path); });
}

void frmNotePad::createEditMenu() {
    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    menuList << mnuEdit;
    // Undo and Redo start disabled because the history is empty; UpdateEditState() and
    // Text1_SelChange() switch them afterwards.
    mnuUndo = addItem(mnuEdit, "mnuUndo", QStringLiteral("&Undo"), QKeySequence(), false);
    connect(mnuUndo, &QAction::triggered, this, &frmNotePad::Undo);
    mnuRedo = addItem(mnuEdit, "mnuRedo", QStringLiteral("&Redo"), QKeySequence(), false);
    connect(mnuRedo, &QAction::triggered, this, &frmNotePad::Redo);
    mnuEdit->addSeparator();
    mnuEditCut =
        addItem(mnuEdit, "mnuEditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuEditCut, &QAction::triggered, this, &frmNotePad::EditCut);
    mnuEditCopy = addItem(mnuEdit, "mnuEditCopy", QStringLiteral("&Copy"),
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mnuEditCopy, &QAction::triggered, this, &frmNotePad::EditCopy);
    mnuEditPaste = addItem(mnuEdit, "mnuEditPaste", QStringLiteral("&Paste"));
    connect(mnuEditPaste, &QAction::triggered, this, &frmNotePad::EditPaste);
    mnuEditDelete =
        addItem(mnuEdit, "mnuEditDelete", QStringLiteral("De&lete"), QKeySequence(Qt::Key_Delete));
    connect(mnuEditDelete, &QAction::triggered, this, &frmNotePad::mnuEditDelete_Click);
    mnuEditSelectAll = addItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("Select &All"),
                               QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(mnuEditSelectAll, &QAction::triggered, this, &frmNotePad::mnuSelectAll_Click);
    mnuEdit->addSeparator();
    QMenu* mnuInsert = mnuEdit->addMenu(QStringLiteral("&Insert"));
    mnuInsert->menuAction()->setObjectName(QStringLiteral("mnuInsert"));
    using Stamp = TextTools::Stamp;
    // Adds one date or time item. The handler takes `kind` by value, as the parameter is gone when
    // the item is chosen, and reads the clock at that moment, so the stamp shows the time of the
    // click and not of the menu's creation.
    const auto addStamp = [this, mnuInsert](const char* name, const QString& caption, Stamp kind,
                                            const QKeySequence& shortcut = QKeySequence()) {
        connect(addItem(mnuInsert, name, caption, shortcut), &QAction::triggered, this,
                [this, kind] { insertText(TextTools::stamp(kind, platform::clock().now(), {})); });
    };
    addStamp("mnuEditTime", QStringLiteral("Time/&Date"), Stamp::TimeDate, Qt::Key_F7);
    addStamp("mnuLongDate", QStringLiteral("Long Date"), Stamp::LongDate);
    addStamp("mnuShortDate", QStringLiteral("Short Date"), Stamp::ShortDate, Qt::CTRL | Qt::Key_D);
    addStamp("mnuLongTime", QStringLiteral("Long Time"), Stamp::LongTime);
    addStamp("mnuShortTime", QStringLiteral("Short Time"), Stamp::ShortTime, Qt::CTRL | Qt::Key_T);
    mnuInsert->addSeparator();
    connect(addItem(mnuInsert, "mnuPathAndFilename", QStringLiteral("&Path and Filename")),
            &QAction::triggered, this, [this] { insertText(caption()); });
    connect(addItem(mnuInsert, "mnuFilename", QStringLiteral("&Filename")), &QAction::triggered,
            this, [this] { insertText(modFileIO::FileNamePart(caption())); });
    mnuInsert->addSeparator();
    connect(addItem(mnuInsert, "mnuInsSymbol", QStringLiteral("&Symbol")), &QAction::triggered,
            main, [this] { frmSymbols::showSymbols(main); });
    mnuEdit->addSeparator();
    mnuWordWrap = addItem(mnuEdit, "mnuWordWrap", QStringLiteral("&Wordwrap"),
                          QKeySequence(Qt::CTRL | Qt::Key_W));
    mnuWordWrap->setCheckable(true);
    connect(mnuWordWrap, &QAction::triggered, this, &frmNotePad::mnuWordWrap_Click);
}

void frmNotePad::createSearchMenu() {
    QMenu* menu = new QMenu(QStringLiteral("&Search"), this);
    menuList << menu;
    connect(
        addItem(menu, "mnuSearchFind", QStringLiteral("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F)),
        &QAction::triggered, this, &frmNotePad::SearchFind);
    // F3 and Ctrl+F3 also set the direction of later searches.
    connect(
        addItem(menu, "mnuSearchFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3)),
        &QAction::triggered, this, [this] {
            // The direction must be stored before the search starts: 1 for forward here, 0 for
            // backward below. SearchFindNext() and SearchFindPrev() do not set it themselves.
            SearchState::current().FindDirection = 1;
            SearchFindNext();
        });
    connect(addItem(menu, "mnuSearchFindPrev", QStringLiteral("Find &Previous"),
                    QKeySequence(Qt::CTRL | Qt::Key_F3)),
            &QAction::triggered, this, [this] {
                SearchState::current().FindDirection = 0;
                SearchFindPrev();
            });
    connect(addItem(menu, "mnuSearchFindandMark", QStringLiteral("Find and Mark")),
            &QAction::triggered, this, &frmNotePad::SearchFindAndMark);
    connect(
        addItem(menu, "mnuReplace", QStringLiteral("&Replace"), QKeySequence(Qt::CTRL | Qt::Key_R)),
        &QAction::triggered, this, &frmNotePad::SearchReplace);
    menu->addSeparator();
    connect(addItem(menu, "mnuSearchFindFiles", QStringLiteral("Find File(s)")),
            &QAction::triggered, this, &frmNotePad::SearchFindFiles);
    connect(addItem(menu, "mnuCompareFiles", QStringLiteral("Compare Files")), &QAction::triggered,
            main, [this] { frmCompare::showCompare(main); });
}

void frmNotePad::createViewMenu() {
    QMenu* menu = new QMenu(QStringLiteral("&View"), this);
    menuList << menu;
    mnuToolbar = addItem(menu, "mnuToolbar", QStringLiteral("&Toolbar"),
                         QKeySequence(Qt::SHIFT | Qt::Key_F1));
    mnuStatusBar = addItem(menu, "mnuStatusBar", QStringLiteral("&Statusbar"),
                           QKeySequence(Qt::SHIFT | Qt::Key_F2));
    mnuLineNumbers = addItem(menu, "mnuLineNumbers", QStringLiteral("&Line Numbers"),
                             QKeySequence(Qt::SHIFT | Qt::Key_F3));
    mnuViewSidebar = addItem(menu, "mnuViewSidebar", QStringLiteral("Side&bar"),
                             QKeySequence(Qt::SHIFT | Qt::Key_F4));
    mnuViewDocTabs = addItem(menu, "mnuViewDocTabs", QStringLiteral("&Document tabs"),
                             QKeySequence(Qt::SHIFT | Qt::Key_F5));
    // All five items show a check mark for a bar or gutter. The marks are set again at each
    // activation, because another document window may have switched a bar in the meantime.
    for (QAction* item : {mnuToolbar, mnuStatusBar, mnuLineNumbers, mnuViewSidebar, mnuViewDocTabs})
        item->setCheckable(true);
    connect(mnuToolbar, &QAction::triggered, this,
            [this] { switchBar(mnuToolbar, main->tbToolBar); });
    connect(mnuStatusBar, &QAction::triggered, this,
            [this] { switchBar(mnuStatusBar, main->SBarMain); });
    connect(mnuLineNumbers, &QAction::triggered, this, &frmNotePad::mnuLineNumbers_Click);
    connect(mnuViewDocTabs, &QAction::triggered, this,
            [this] { switchBar(mnuViewDocTabs, main->tbaDocuments); });
    // The sidebar needs more than the other bars: after it is switched, StartSideBar() runs and
    // the document windows are cascaded anew.
    connect(mnuViewSidebar, &QAction::triggered, this, [this] {
        switchBar(mnuViewSidebar, main->picSideBar);
        main->StartSideBar();
        main->windowCommands->cascade();
    });
    menu->addSeparator();
    connect(addItem(menu, "mnuFileInfo", QStringLiteral("File &Info"),
                    QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, main, [this] { frmFileInfo::showFileInfo(main); });
    connect(addItem(menu, "mnuClipBoard", QStringLiteral("&ClipBoard")), &QAction::triggered, main,
            [this] { frmClipViewer::showClipViewer(main); });
    connect(addItem(menu, "mnuMultiClip", QStringLiteral("&MultiClip")), &QAction::triggered, main,
            [this] { frmMultiClip::showMultiClip(main); });
}

void frmNotePad::createFormatAndToolsMenus() {
    QMenu* format = new QMenu(QStringLiteral("For&mat"), this);
    menuList << format;
    connect(addItem(format, "mnuSortAsc", QStringLiteral("Sort &Ascending")), &QAction::triggered,
            this, [this] { sortLines(false); });
    connect(addItem(format, "mnuSortDec", QStringLiteral("Sort &Descending")), &QAction::triggered,
            this, [this] { sortLines(true); });
    format->addSeparator();
    connect(addItem(format, "mnuToUpperCase", QStringLiteral("To &Upper Case")),
            &QAction::triggered, this, [this] { changeCase(true); });
    connect(addItem(format, "mnuToLowerCase", QStringLiteral("To &Lower Case")),
            &QAction::triggered, this, [this] { changeCase(false); });

    QMenu* tools = new QMenu(QStringLiteral("&Tools"), this);
    menuList << tools;
    connect(addItem(tools, "mnuFont", QStringLiteral("&Font")), &QAction::triggered, this,
            &frmNotePad::mnuFont_Click);
    connect(addItem(tools, "mnuCrypto", QStringLiteral("&Crypto")), &QAction::triggered, main,
            [this] { frmCrypto::showCrypto(main); });
    tools->addSeparator();
    connect(addItem(tools, "mnuCustomizeToolbar", QStringLiteral("Customize &Toolbar")),
            &QAction::triggered, main->toolbar, &MainToolbar::customize);
    connect(addItem(tools, "mnuOptionsDialog", QStringLiteral("&Options")), &QAction::triggered,
            main, [this] { frmOptions::showOptions(main); });
}

void frmNotePad::createWindowMenu() {
    QMenu* menu = new QMenu(QStringLiteral("&Window"), this);
    menuList << menu;
    // The window commands are also the receiver of the connections below, and belong to the main
    // window, so every document's menu drives the same object.
    WindowCommands* windows = main->windowCommands;
    connect(addItem(menu, "mnuDuplicate", QStringLiteral("&Duplicate Window"),
                    QKeySequence(Qt::CTRL | Qt::Key_U)),
            &QAction::triggered, main, &frmMDI::dupeWindow);
    menu->addSeparator();
    connect(addItem(menu, "mnuWindowCascade", QStringLiteral("&Cascade Windows")),
            &QAction::triggered, windows, &WindowCommands::cascade);
    connect(addItem(menu, "mnuWindowTileHor", QStringLiteral("&Tile Horizontal")),
            &QAction::triggered, windows, [windows] { windows->tile(Qt::Vertical); });
    connect(addItem(menu, "mnuTileWindowsVert", QStringLiteral("Tile &Vertical")),
            &QAction::triggered, windows, [windows] { windows->tile(Qt::Horizontal); });
    mnuNextWindow = addItem(menu, "mnuNextWindow", QStringLiteral("&Next Window"));
    connect(mnuNextWindow, &QAction::triggered, main, &frmMDI::SelNextWin);
    mnuPrevWindow = addItem(menu, "mnuPrevWindow", QStringLiteral("&Previous Window"));
    connect(mnuPrevWindow, &QAction::triggered, main, &frmMDI::SelPrevWin);
    menu->addSeparator();
    connect(addItem(menu, "mnuMinimize", QStringLiteral("&Minimize All Windows")),
            &QAction::triggered, windows, &WindowCommands::minimizeAll);
    connect(addItem(menu, "mnuMaximizeWindows", QStringLiteral("M&aximize All Windows")),
            &QAction::triggered, windows, &WindowCommands::maximizeAll);
    connect(addItem(menu, "mnuRestoreWindows", QStringLiteral("&Restore All Windows")),
            &QAction::triggered, windows, &WindowCommands::restoreAll);
    connect(addItem(menu, "mnuWindowArrange", QStringLiteral("&Arrange Icons")),
            &QAction::triggered, windows, &WindowCommands::arrangeIcons);
    // Called last, when the menu's fixed items are already in place.
    windows->attachWindowList(menu);
}

void frmNotePad::createHelpMenu() {
    QMenu* menu = new QMenu(QStringLiteral("&Help"), this);
    menuList << menu;
    connect(addItem(menu, "mnuTipOfTheDay", QStringLiteral("Tip Of The &Day")), &QAction::triggered,
            main, [this] { frmTip::showFromMenu(main); });
    connect(addItem(menu, "mnuAbout", QStringLiteral("&About")), &QAction::triggered, main,
            [this] { frmAbout::showAbout(main); });
}

// The captions show keys the text box's key handler and the frame handle.
void frmNotePad::fixMenues() {
    // Qt draws the text after the tab in the shortcut column but registers no shortcut for it. The
    // keys therefore keep going to the handlers that already serve them.
    mnuEditPaste->setText(QStringLiteral("&Paste\tCtrl+V"));
    mnuUndo->setText(QStringLiteral("&Undo\tCtrl+Z"));
    mnuRedo->setText(QStringLiteral("&Redo\tCtrl+Y"));
    mnuNextWindow->setText(QStringLiteral("&Next Window\tCtrl+Tab"));
    mnuPrevWindow->setText(QStringLiteral("&Previous Window\tCtrl+Shift+Tab"));
}

// ---------------------------------------------------------------- life cycle

void frmNotePad::Form_Load() {
    // Set first, because the text box handlers and Form_Activate() do nothing while it is false.
    // The window may have held another document before, so the close answer, the history and the
    // recovery copies are all started afresh.
    loaded = true;
    closeAnswered = false;
    history.clear();
    history.TrackChanges = true;
    recovery->resumeCopies();
    Text1->setFileFormat(RichTextBox::rtfText, TextFileFormat::newDocument());
    // The tab is added under a key made from LastSlot, but later calls look it up with tabKey(),
    // which uses `slot`. Both must name the same slot when this runs.
    main->addDocumentTab(main->documents().LastSlot,
                         QStringLiteral("key") + QString::number(main->documents().LastSlot),
                         QStringLiteral("me.tag: ") + QString::number(slot));
    // The stored default applies to each newly loaded document; switching word wrap by the menu
    // later changes this window only.
    WordWrapOn =
        SettingsStore::readSwitch(QStringLiteral("Doc Defaults"), QStringLiteral("LineWrap"));
    mnuWordWrap->setChecked(WordWrapOn);
    applyRightMargin();
    fixMenues();
    mnuRevertToSaved->setEnabled(false);
}

// Brings the shared main window into line with this document: fonts, status bar, tab and check
// marks. It runs at each activation, so whatever was changed while another window was in front is
// picked up here. Before Form_Load() and after Form_Unload() there is no document to show, and it
// returns at once.
void frmNotePad::Form_Activate() {
    if (!loaded)
        return;
    SetFonts();
    layoutTextBox(); // shows the gutter by the stored switch and draws it
    if (statusBarVisible()) {
        main->UpdateFileStatus();
        main->DocumentSelChange(Text1);
    }
    // The marks are read from the widgets themselves. The one for line numbers depends on
    // layoutTextBox() above having already shown or hidden the gutter.
    mnuStatusBar->setChecked(!main->SBarMain->isHidden());
    mnuToolbar->setChecked(!main->tbToolBar->isHidden());
    mnuLineNumbers->setChecked(!picLines->isHidden());
    mnuViewSidebar->setChecked(!main->picSideBar->isHidden());
    mnuViewDocTabs->setChecked(!main->tbaDocuments->isHidden());
    main->recentFiles().RefreshRecentMenus();
    main->setDocumentTab(tabKey(), modFileIO::FileNamePart(caption()), caption());
    main->selectDocumentTab(tabKey());
    rtfTmp->setFont(Text1->Font());
    main->ChildStatusChanged();
    // Only switches the item on: an unchanged document keeps the state it had.
    if (!isUntitled() && isChanged())
        mnuRevertToSaved->setEnabled(true);
}

void frmNotePad::resizeEvent(QResizeEvent*) {
    layoutTextBox();
}

// Places the gutter and the text box in the window. The gutter's visibility is settled first
// because the text starts where the gutter ends, and the wrap margin last because it follows the
// final width of the text box.
void frmNotePad::layoutTextBox() {
    showGutterFromSettings();
    const double twipsPerPixel = 1440.0 / logicalDpiX();
    const QSize outer = subWindow ? subWindow->size() : size();
    // The limits are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the window must
    // be at least 8 pixels wide (120 > 105) and 51 high (765 > 755). Below that the text box gets
    // a fixed size, so that the subtraction cannot give it a negative width.
    if (outer.width() * twipsPerPixel > 105 && outer.height() * twipsPerPixel > 755) {
        const int gutter = picLines->isHidden() ? 0 : picLines->width();
        Text1->setGeometry(gutter + 2, 0, width() - gutter - 2, height());
        picLines->setGeometry(0, 0, picLines->width(), height());
        // Needs the height just set, since the number of rows to label depends on it.
        if (!picLines->isHidden())
            DrawLines();
    } else {
        Text1->setGeometry(0, 0, 100, 100);
    }
    applyRightMargin();
}

// The gutter follows the stored switch, with its stored colours.
void frmNotePad::showGutterFromSettings() {
    const QString colors = QStringLiteral("Colors");
    picLines->setColors(
        ColorSetting::toColor(SettingsStore::read(colors, QStringLiteral("LineNumBack"))),
        ColorSetting::toColor(SettingsStore::read(colors, QStringLiteral("LineNumText"))));
    picLines->setVisible(
        SettingsStore::readSwitch(QStringLiteral("Apperance"), QStringLiteral("ShowLineNumbers")));
}

// Computes which lines are in view from the gutter's font, the first visible line and the text's
// height, then shows their numbers and fits both widgets to the width the numbers need. A hidden
// gutter takes no part, and the text box is left where it is.
void frmNotePad::DrawLines() {
    if (picLines->isHidden())
        return;
    LineGutter::View view =
        LineGutter::layout(picLines->font(), Text1->GetFirstVisibleLine(), Text1->height());
    // The numbers start level with the top row in view, below the frame and
    // the text's margin.
    const QPoint rowStart = Text1->PosFromChar(Text1->LineIndex(view.first));
    view.top = Text1->mapTo(this, rowStart).y();
    picLines->showNumbers(view);
    // The width comes from the layout just made and can differ from the last one, so the gutter
    // and the text are both placed again with a common edge.
    picLines->setGeometry(0, 0, view.width, height());
    Text1->setGeometry(view.width, Text1->y(), width() - view.width, Text1->height());
}

// Serves the scroll, mouse and change signals, which can also arrive while no document is loaded
// or the gutter is off.
void frmNotePad::drawLinesWhenShown() {
    if (loaded && !picLines->isHidden())
        DrawLines();
}

// With word wrap on, the margin is the current width of the text box, so it has to be set again
// after each change of that width.
void frmNotePad::applyRightMargin() {
    Text1->setRightMargin(WordWrapOn ? Text1->width() : RichTextBox::NoWrapMargin);
}

// Answers whether the document may close, asking the user only when there are unsaved changes. No
// leads to true without saving; Cancel, a save dialog left without a path and a failed write all
// lead to false.
bool frmNotePad::QueryUnload() {
    if (closeAnswered || !isChanged())
        return true;
    const QString text = QStringLiteral("The text in [") + caption() +
                         QStringLiteral("] has changed.\r\nDo you want to save the changes?");
    const auto answer = platform::messageBox(main, text, platform::MsgButtons::YesNoCancel,
                                             platform::MsgIcon::Warning, main->windowTitle());
    if (answer == platform::MsgAnswer::Cancel)
        return false;
    if (answer == platform::MsgAnswer::Yes) {
        const QString path = caption().left(8) == QStringLiteral("Untitled")
                                 ? modFileIO::SaveFileDialog(QStringLiteral("untitled.txt"))
                                 : caption();
        // A save that did not happen keeps the window, so its text is not lost.
        if (path.isEmpty() || !modFileIO::WriteDocumentFile(this, path))
            return false;
    }
    // Remembers the answer, so that a second query during the same close does not ask again.
    // Text1_Change() clears it, because a later edit deserves a new question.
    closeAnswered = true;
    return true;
}

// Tells whether the document really went. close() runs closeEvent() before it returns, and a
// refusal there leaves `loaded` set, so the flag gives the outcome. A window that is already
// unloaded counts as closed.
bool frmNotePad::closeDocument() {
    if (!loaded)
        return true;
    if (subWindow)
        subWindow->close();
    else
        close();
    return !loaded;
}

void frmNotePad::closeEvent(QCloseEvent* event) {
    // With no document there is nothing to ask or to clean up; accepting here also keeps
    // Form_Unload() from running twice.
    if (!loaded) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmNotePad::Form_Unload() {
    // Cleared first, so that emptying the text box further down is not taken for an edit:
    // Text1_Change() and Text1_SelChange() return at once from here on. closeDocument() also reads
    // it as the sign that the window was unloaded.
    loaded = false;
    recovery->discard();
    emit unloaded();
    // The tab goes while the slot still belongs to this window, because its key is made from the
    // slot number.
    main->removeDocumentTab(tabKey());
    main->documents().freeSlot(slot);
    // The window stays in its slot for reuse; its text, history and typing
    // mode go now, as they would with a new window.
    history.clear();
    Text1->setText(QString());
    Text1->setTag(docUnChanged);
    picLines->removeMarkers();
    Text1->setOverwrite(false);
    // Asked after the slot was freed, so this window no longer counts. While other documents
    // remain open, their own activation refreshes the recent files.
    if (!main->documents().AnyDocumentOpen())
        main->recentFiles().RefreshRecentMenus();
    main->ChildStatusChanged();
}

// ---------------------------------------------------------------- text box events

void frmNotePad::wireTextBox() {
    connect(Text1, &RichTextBox::Change, this, &frmNotePad::Text1_Change);
    connect(Text1, &RichTextBox::SelChange, this, &frmNotePad::Text1_SelChange);
    connect(Text1, &RichTextBox::KeyDown, this, &frmNotePad::Text1_KeyDown);
    connect(Text1, &RichTextBox::MouseDown, this, &frmNotePad::Text1_MouseDown);
    connect(Text1, &RichTextBox::GotFocus, this, &frmNotePad::Text1_GotFocus);
    connect(Text1, &RichTextBox::MouseUp, this, &frmNotePad::drawLinesWhenShown);
    // The numbers follow the view also when only the scroll bar or the wheel
    // moves it.
    connect(Text1, &RichTextBox::Scroll, this, &frmNotePad::drawLinesWhenShown);
    // Only the first of several dropped files is taken, because its text replaces this document's.
    connect(Text1, &RichTextBox::OLEDragDrop, this, [this](const QStringList& files) {
        if (!files.isEmpty())
            dropFileOnText(files.first());
    });
}

// The entry point for each change of the text. Changes made while `viewChange` is set, such as a
// new font or colour, are ignored altogether. With `history.TrackChanges` off, a change still
// marks the document and reaches the recovery copy, but adds no undo step.
void frmNotePad::Text1_Change() {
    if (!loaded || viewChange)
        return;
    Text1->setTag(docChanged);
    closeAnswered = false;
    recovery->changed();
    drawLinesWhenShown();
    if (history.TrackChanges) {
        history.record(Text1->undoElement());
        UpdateEditState();
    }
    if (!isUntitled())
        mnuRevertToSaved->setEnabled(true);
}

// Enables the edit commands by what they could do now: cut, copy and delete need a selection,
// paste needs usable clipboard content, select all needs some text. The status bar and the gutter
// are updated first, because they must follow the caret even while tracking is off.
void frmNotePad::Text1_SelChange() {
    if (!loaded)
        return;
    if (statusBarVisible())
        main->DocumentSelChange(Text1);
    drawLinesWhenShown();
    if (!history.TrackChanges)
        return;
    const bool selected = Text1->SelLength() > 0;
    const bool canPaste = Text1->CanPaste();
    mnuEditCut->setEnabled(selected);
    mnuEditCopy->setEnabled(selected);
    mnuEditDelete->setEnabled(selected);
    mnuEditPaste->setEnabled(canPaste);
    mnuEditSelectAll->setEnabled(Text1->TextLen() > 0);
    // Undo and Redo follow the document's own history: the control's own undo is
    // never used, so its answers would disable items that work.
    mnuUndo->setEnabled(history.canUndo());
    mnuRedo->setEnabled(history.canRedo());
    main->setEditButtons(selected, selected, canPaste, history.canUndo(), history.canRedo());
}

// Runs the editor's command for a key and marks the key as used. The modifiers must match exactly:
// Ctrl+Z undoes, but Ctrl+Shift+Z is not equal to the Ctrl mask and returns untouched.
void frmNotePad::Text1_KeyDown(int& keyCode, int shift) {
    // The text widget would handle the clipboard and selection keys itself,
    // before the menu shortcuts: the editor's own commands run instead, so a
    // keyboard copy reaches the multi-clipboard like a menu copy.
    if (shift == 0 && keyCode == Qt::Key_Delete)
        mnuEditDelete_Click();
    else if (shift == RichTextBox::vbShiftMask && keyCode == Qt::Key_Delete)
        EditCut();
    else if (shift == RichTextBox::vbCtrlMask && keyCode == Qt::Key_Insert)
        EditCopy();
    else if (shift != RichTextBox::vbCtrlMask)
        return;
    else if (keyCode == Qt::Key_Z)
        Undo();
    else if (keyCode == Qt::Key_Y)
        Redo();
    else if (keyCode == Qt::Key_V)
        EditPaste();
    else if (keyCode == Qt::Key_C)
        EditCopy();
    else if (keyCode == Qt::Key_X)
        EditCut();
    else if (keyCode == Qt::Key_A)
        mnuSelectAll_Click();
    else
        return;
    // The key code is passed by reference; zero takes the key away from the text box, which would
    // otherwise act on it a second time. The early returns above leave it as it was.
    keyCode = 0;
}

// A right click opens the Edit menu as the context menu. The point is relative to the text box,
// while popup() expects screen coordinates.
void frmNotePad::Text1_MouseDown(int button, int, QPoint point) {
    if (button == RichTextBox::vbRightButton)
        mnuEdit->popup(Text1->mapToGlobal(point));
}

void frmNotePad::Text1_GotFocus() {
    if (loaded && statusBarVisible())
        main->UpdateFileStatus();
}

// Sets the undo items here as well as through Text1_SelChange(), because that method leaves before
// reaching them while tracking is off. The toolbar buttons below are set for the same reason; with
// tracking on they simply get the same values twice.
void frmNotePad::UpdateEditState() {
    mnuUndo->setEnabled(history.canUndo());
    mnuRedo->setEnabled(history.canRedo());
    Text1_SelChange();
    const bool selected = Text1->SelLength() > 0;
    main->setEditButtons(selected, selected, Text1->CanPaste(), mnuUndo->isEnabled(),
                         mnuRedo->isEnabled());
}

// ---------------------------------------------------------------- commands

void frmNotePad::Undo() {
    // The steps come from the document's own history and not from the text box's undo.
    history.Undo(*Text1);
    afterHistoryStep();
}

void frmNotePad::Redo() {
    history.Redo(*Text1);
    afterHistoryStep();
}

// Brings menus and buttons up to date after an undo or redo without the
// update itself being recorded as an edit.
void frmNotePad::afterHistoryStep() {
    history.TrackChanges = false;
    UpdateEditState();
    history.TrackChanges = true;
    // The command may have come from a menu or a button; the focus goes back so that typing can
    // continue.
    Text1->setFocus();
}

// Applies the stored colours and font to the text, and the background to the window around it.
// Runs at each activation, so changed options reach a document when it next comes to the front.
void frmNotePad::SetFonts() {
    // Restyling is not an edit: it records at most the document's first state.
    viewChange = true;
    const QColor back = ColorSetting::toColor(
        SettingsStore::read(QStringLiteral("Colors"), QStringLiteral("TextBack")), Qt::white);
    Text1->setBackColor(back);
    const QColor textColor = ColorSetting::toColor(
        SettingsStore::read(QStringLiteral("Colors"), QStringLiteral("TextColor")), Qt::black);
    Text1->setForeColor(textColor); // of rich text the file gave no colour
    Text1->setSelColor(textColor);
    const QString section = QStringLiteral("Doc Defaults");
    QFont font(SettingsStore::read(section, QStringLiteral("FontName")));
    font.setBold(SettingsStore::readSwitch(section, QStringLiteral("FontBold")));
    font.setItalic(SettingsStore::readSwitch(section, QStringLiteral("FontItalic")));
    const double size = SettingsStore::read(section, QStringLiteral("FontSize")).toDouble();
    // A missing or unreadable size converts to 0, which would be no valid font size; 0 and
    // negative values become 8 points.
    font.setPointSizeF(size > 0 ? size : 8);
    setDocumentFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, back);
    setPalette(colours);
    viewChange = false;
    // Right after a load the undo stack is empty, so the text as it stands becomes the first
    // entry, the state that undo can lead back to. Later activations find the stack filled and add
    // nothing.
    if (history.TrackChanges && history.UndoStack.isEmpty()) {
        history.record(Text1->undoElement());
        UpdateEditState();
    }
}

void frmNotePad::EditCut() {
    Text1->Cut();
}

// The multi-clipboard is told after the copy, when the clipboard already holds the new text. Cut
// and paste do not call it.
void frmNotePad::EditCopy() {
    Text1->Copy();
    frmMultiClip::collect(main);
}

void frmNotePad::EditPaste() {
    Text1->Paste();
}

void frmNotePad::SearchFind() {
    frmFind::SearchFind(main);
}

// Without a search text there is nothing to repeat, so the command turns into Find. Otherwise the
// search goes on in the active document.
void frmNotePad::SearchFindNext() {
    if (SearchState::current().FindText.isEmpty())
        SearchFind();
    else
        FindInActiveDocument();
}

// Does the same as SearchFindNext(): the direction is kept in SearchState, where the menu handler
// stores it before calling.
void frmNotePad::SearchFindPrev() {
    SearchFindNext();
}

void frmNotePad::SearchReplace() {
    frmFind::SearchReplace(main);
}

void frmNotePad::SearchFindAndMark() {
    frmFind::SearchFindAndMark(main);
}

void frmNotePad::SearchFindFiles() {
    frmFind::SearchFindFiles(main);
}

// The start is set first, since the length is counted from it.
void frmNotePad::mnuSelectAll_Click() {
    Text1->setSelStart(0);
    Text1->setSelLength(Text1->TextLen());
}

void frmNotePad::mnuEditDelete_Click() {
    // Acts on the text box when it has the focus; other controls have no text.
    QWidget* focused = QApplication::focusWidget();
    // The Delete shortcut can fire while another control has the focus; without this check it
    // would remove text the user is not working in. No focused widget at all still counts as the
    // text box.
    if (focused && focused != Text1 && !Text1->isAncestorOf(focused))
        return;
    const int start = Text1->SelStart();
    // With the caret at the end there is no character after it; reading one from the snapshot
    // would go past its last index.
    if (start >= Text1->TextLen())
        return;
    if (Text1->SelLength() == 0) {
        // Without a selection the character after the caret goes. A line break is the pair \r\n
        // and must go whole: in "a\r\nb" with the caret at 1, the character is \r, two are
        // selected and "ab" remains. At 0 only the "a" goes.
        const bool lineBreak = Text1->snapshot().at(start) == QLatin1Char('\r');
        Text1->setSelLength(lineBreak ? 2 : 1);
    }
    Text1->setSelText(QString());
}

void frmNotePad::printText() {
    modPrint::printText(this);
}

void frmNotePad::SaveFile() {
    // An untitled document has no path yet and asks for one; an empty answer means nothing is
    // written. Otherwise the caption is the path to write to.
    const QString path = isUntitled() ? modFileIO::SaveFileDialog(QString()) : caption();
    if (!path.isEmpty())
        modFileIO::WriteDocumentFile(this, path);
    mnuRevertToSaved->setEnabled(false);
}

// Asks for a path in any case, proposing the present one for a document that has a file.
void frmNotePad::mnuSaveAs_Click() {
    const QString path = caption().left(8) == QStringLiteral("Untitled")
                             ? modFileIO::SaveFileDialog(QStringLiteral("Untitled.txt"))
                             : modFileIO::SaveFileDialog(caption());
    // The path enters the recent files only after the write succeeded, so a cancelled or failed
    // save leaves no entry.
    if (!path.isEmpty() && modFileIO::WriteDocumentFile(this, path))
        main->recentFiles().AddRecentFile(path);
}

void frmNotePad::mnuRevertToSaved_Click() {
    const QString text = QStringLiteral("The text in [") + caption() +
                         QStringLiteral("] has changed.\r\nDo you want to reload file and loose "
                                        "changes?");
    const auto answer = platform::messageBox(main, text, platform::MsgButtons::YesNo,
                                             platform::MsgIcon::Warning, main->windowTitle());
    if (answer == platform::MsgAnswer::Yes) {
        QString error;
        // The file is checked and loaded only after the user agreed, and the recovery copy is
        // dropped only after the load succeeded: a file that cannot be read leaves the copy in
        // place.
        if (modFileIO::isReadableFile(caption()) &&
            Text1->LoadFile(caption(), RichTextBox::rtfRTF, &error)) {
            // Comes after the load, because a change signal raised by it would have enabled the
            // item again.
            mnuRevertToSaved->setEnabled(false);
            recovery->discard();
        } else
            platform::messageBox(main, QStringLiteral("Can't open file: ") + caption(),
                                 platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                                 main->windowTitle());
    }
    Text1->setFocus();
}

// `WordWrapOn` decides and the check mark follows it. The stored default is not written, so the
// next document loaded starts with the old setting.
void frmNotePad::mnuWordWrap_Click() {
    WordWrapOn = !WordWrapOn;
    mnuWordWrap->setChecked(WordWrapOn);
    applyRightMargin();
}

// The switch has to be stored before the layout runs, because layoutTextBox() shows or hides the
// gutter by the stored value and not by the check mark. Other document windows pick it up at their
// next layout.
void frmNotePad::mnuLineNumbers_Click() {
    const bool show = picLines->isHidden();
    mnuLineNumbers->setChecked(show);
    SettingsStore::write(QStringLiteral("Apperance"), QStringLiteral("ShowLineNumbers"),
                         show ? QStringLiteral("True") : QStringLiteral("False"));
    layoutTextBox();
}

// Sorts the whole document through a scratch file in the temporary folder, whose path is given to
// TextTools. A failure is reported with the reason it returned.
void frmNotePad::sortLines(bool descending) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the sort occupies this thread.
    QApplication::processEvents();
    const QString scratch = modFileIO::TempFolder() + QStringLiteral("/temp.txt");
    QString error;
    const bool sorted = TextTools::sortDocument(*Text1, scratch, descending, &error);
    // Qt stacks override cursors, so each one set needs one restored. It happens before the
    // message box, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!sorted)
        platform::messageBox(main, QStringLiteral("Can't sort the lines: ") + error,
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             SettingsStore::AppTitle);
}

// The clipboard keeps the text as it was selected; each character keeps its
// own format. Without a selection nothing changes, the clipboard included.
void frmNotePad::changeCase(bool upper) {
    if (Text1->SelLength() == 0)
        return;
    // Must come before the conversion, which replaces the selected text.
    QApplication::clipboard()->setText(Text1->SelText());
    const QLocale locale;
    // The text keeps its length: only a whole-text step can undo it.
    editAsOneStep([&] {
        Text1->ConvertSelection(
            [&](const QString& run) { return TextTools::changeCase(run, upper, locale); });
    });
}

void frmNotePad::insertText(const QString& text) {
    // Replaces the selection if there is one.
    Text1->setSelText(text);
}

// Lets the user choose a font, applies it to this document and stores it as the default. A
// cancelled dialog changes nothing.
void frmNotePad::mnuFont_Click() {
    // Static, so shared by all document windows. It starts with the font of the window that first
    // used the command; afterwards the dialog opens with the last font chosen in any window, even
    // if this document shows another.
    static QFont lastChosen = Text1->Font();
    QFont font = lastChosen;
    if (!platform::prompt().chooseFont(main, QString(), font))
        return;
    lastChosen = font;
    setDocumentFont(font);
    // SetFonts() reads these values at each activation, so a font that was only applied and not
    // stored would be lost the next time the window came to the front.
    const QString section = QStringLiteral("Doc Defaults");
    if (!font.family().isEmpty())
        SettingsStore::write(section, QStringLiteral("FontName"), font.family());
    // Qt gives -1 for a font whose size was set in pixels; SetFonts() reads such a value back as 8
    // points.
    SettingsStore::write(section, QStringLiteral("FontSize"), QString::number(font.pointSizeF()));
    SettingsStore::write(section, QStringLiteral("FontBold"),
                         font.bold() ? QStringLiteral("1") : QStringLiteral("0"));
    SettingsStore::write(section, QStringLiteral("FontItalic"),
                         font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The font is a view setting, not an edit: the change tag, the undo history,
// Revert and the recovery file stay as they are. The gutter takes the font
// too, so that its numbers stay level with the lines.
void frmNotePad::setDocumentFont(const QFont& font) {
    // The former value is put back rather than false, because SetFonts() calls this with the flag
    // already set and must find it still set afterwards.
    const bool outer = viewChange;
    viewChange = true;
    Text1->setFont(font);
    viewChange = outer;
    picLines->setFont(font);
    drawLinesWhenShown();
}

// Shows a hidden bar and hides a shown one. Qt has already flipped the check mark when the item is
// triggered, so it is set again from the bar's real state: a hidden bar gives a checked item, and
// the bar then follows the item. The main window is laid out anew for the changed space.
void frmNotePad::switchBar(QAction* item, QWidget* bar) {
    item->setChecked(bar->isHidden());
    bar->setVisible(item->isChecked());
    main->resizeME();
}

void frmNotePad::recentFile_Click(const QString& path) {
    // Passing the caller and this window lets modFileIO apply the rules for a file opened from a
    // document's recent list.
    modFileIO::openWithRules(path, modFileIO::OpenCaller::DocumentRecent, this);
}

// Loads a dropped file into this window in place of its text and takes over its path. Folders are
// ignored without a message. The caption, tag and recent files are touched only after the load
// succeeded, so a file that cannot be read leaves the name as it was.
void frmNotePad::dropFileOnText(const QString& path) {
    if (QFileInfo(path).isDir())
        return;
    QString error;
    if (!modFileIO::isReadableFile(path) || !Text1->LoadFile(path, RichTextBox::rtfRTF, &error)) {
        platform::messageBox(main, QStringLiteral("Can't open file: ") + path,
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             SettingsStore::AppTitle);
        return;
    }
    // The caption keeps the dropped path as it is: on this file system letter
    // case tells files apart.
    setFilePath(path);
    // Set by hand after the load, so the document counts as changed from the start whatever the
    // load did to the tag.
    Text1->setTag(docChanged);
    main->recentFiles().AddRecentFile(path);
    if (statusBarVisible())
        main->UpdateFileStatus();
}
