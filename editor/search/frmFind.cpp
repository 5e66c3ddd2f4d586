/*
 * Runs the editor's modeless find dialog, whose four tabs share one set of controls that layoutFor
 * shows or hides. The static Search functions load the single dialog on demand, fill it and pick a
 * tab. Choices are written to SearchState as they are made, and the command handlers pass the box
 * texts on to DocumentSearch, FindInActiveDocument or a local FileSearch. A file search handles
 * window events while it runs, so the searching and unloadAfterSearch flags guard against a second
 * start and hold back deletion until it ends.
 */
#include "frmFind.h"

#include "BannerPicture.h"
#include "BoxNames.h"
#include "DocumentSearch.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "EnterKey.h"
#include "FileSearch.h"
#include "FindResultsList.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SearchState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

// The dialog that load hands out. It is a QPointer, so it becomes null by itself when the dialog
// is destroyed, for instance along with its parent window.
QPointer<frmFind> theDialog;

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the boxes: no button takes it as the default.
    b->setAutoDefault(false);
    return b;
}

QComboBox* comboBox(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Enter must not add entries by itself; enterInCombo decides what joins the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(220);
    return box;
}

// A caption tied to its box; the box (and an editable box's line edit) is
// named by the caption, so a screen reader says what the box is for rather
// than what it holds.
QLabel* label(const char* name, const QString& caption, QComboBox* buddy = nullptr) {
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy) {
        // Drops the mnemonic mark and the final colon, so "Fi&nd What:" is spoken as "Find What".
        QString spoken = caption;
        spoken.remove(QLatin1Char('&'));
        if (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        platform::nameEditableBox(buddy, spoken, l);
    }
    return l;
}

QCheckBox* checkBox(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmFind::frmFind(EditorFrame* mdi) : QDialog(mdi), main(mdi) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    // The order matters: createLayout places the controls made here, and wireEvents connects them.
    // Texts set during creation therefore trigger no handler.
    createControls();
    createLayout();
    wireEvents();
}

// ---------------------------------------------------------------- building

void frmFind::createControls() {
    // The controls are made without a parent; they get one when createLayout puts them into
    // layouts that belong to the dialog or the group box.
    tbsFind = new QTabBar;
    tbsFind->setObjectName(QStringLiteral("tbsFind"));
    tbsFind->setAccessibleName(QStringLiteral("Search kind"));
    // The captions must stay in the order of the Tab constants, because layoutFor compares the tab
    // bar's index with them. The keys below follow the same order.
    for (const char* caption : {"Find", "Replace", "Find and Mark", "Find Files"})
        tbsFind->addTab(QString::fromLatin1(caption));
    const char* keys[] = {"Find", "Replace", "Mark", "FindFiles"};
    for (int i = 0; i < 4; ++i)
        tbsFind->setTabData(i, QString::fromLatin1(keys[i]));
    cboFind = comboBox("cboFind");
    lblFind = label("lblFind", QStringLiteral("Fi&nd What:"), cboFind);
    cboReplace = comboBox("cboReplace");
    lblReplace = label("lblReplace", QStringLiteral("Replace &With:"), cboReplace);
    chkCase = checkBox("chkCase", QStringLiteral("Match &Case"));
    chkCase->setToolTip(QStringLiteral("Case Sensitivity"));
    chkWholeWord = checkBox("chkWholeWord", QStringLiteral("Whole &Word"));
    fraDirections = new QGroupBox(QStringLiteral("Direction"));
    fraDirections->setObjectName(QStringLiteral("fraDirections"));
    // The index is the value stored in SearchState::FindDirection: 0 for up, 1 for down.
    optDirection[0] = new QRadioButton(QStringLiteral("&Up"));
    optDirection[0]->setToolTip(QStringLiteral("Search to Beginning of Document"));
    optDirection[1] = new QRadioButton(QStringLiteral("&Down"));
    optDirection[1]->setToolTip(QStringLiteral("Search to End of Document"));
    for (int i = 0; i < 2; ++i)
        optDirection[i]->setObjectName(QStringLiteral("optDirection%1").arg(i));
    cmdFind = button("cmdFind", QStringLiteral("&Find"));
    cmdFind->setToolTip(QStringLiteral("Start Search"));
    cmdReplace = button("cmdReplace", QStringLiteral("&Replace"));
    cmdReplaceAll = button("cmdReplaceAll", QStringLiteral("Replace &All"));
    cmdMark = button("cmdMark", QStringLiteral("&Mark"));
    cmdUnMark = button("cmdUnMark", QStringLiteral("&Unmark All"));
    // Enabled by the first Mark in an open document and left enabled from then on.
    cmdUnMark->setEnabled(false);
    lblFoundNumber = label("lblFoundNumber", QString());
    lblFoundNumber->setAccessibleDescription(QStringLiteral("Number of marked occurrences"));
    cmdcancel = button("cmdcancel", QStringLiteral("Cancel"));
    cboInFolder = comboBox("cboInFolder");
    cboInFolder->setEditText(QDir::homePath());
    lblInFolder = label("lblInFolder", QStringLiteral("In Folder:"), cboInFolder);
    cmdBrowse = button("cmdBrowse", QStringLiteral("&Browse"));
    cboFindInFiles = comboBox("cboFindInFiles");
    // This starting text is not blank, so findFilesAllowed accepts it as a pattern until the user
    // changes it.
    cboFindInFiles->setEditText(QStringLiteral("Find what"));
    lblFileTypes = label("lblFileTypes", QStringLiteral("File Types:"), cboFindInFiles);
    chkListDirs = checkBox("chkListDirs", QStringLiteral("List &Dirs"));
    chkSearchInSubDirs = checkBox("chkSearchInSubDirs", QStringLiteral("Search Sub Directories"));
    cmdFindFiles = button("cmdFindFiles", QStringLiteral("Find Files"));
    cmdFindFiles->setToolTip(QStringLiteral("Start Search"));
    lblProgress = label("lblProgress", QStringLiteral("Found: Nothing"));
    lblProgress->setAccessibleDescription(QStringLiteral("File search progress"));
}

void frmFind::createLayout() {
    // Both buttons become children of the group box, and sharing a parent is what makes radio
    // buttons exclude each other.
    auto* directions = new QVBoxLayout(fraDirections);
    directions->addWidget(optDirection[0]);
    directions->addWidget(optDirection[1]);
    auto* options = new QVBoxLayout;
    options->addWidget(chkCase);
    options->addWidget(chkWholeWord);
    options->addStretch();

    // One grid holds the fields of all tabs. Rows whose widgets are hidden shrink away, so the
    // visible ones move together.
    auto* fields = new QGridLayout;
    fields->addWidget(lblFind, 0, 0);
    fields->addWidget(cboFind, 0, 1, 1, 2);
    fields->addWidget(lblReplace, 1, 0);
    fields->addWidget(cboReplace, 1, 1, 1, 2);
    fields->addWidget(lblInFolder, 2, 0);
    fields->addWidget(cboInFolder, 2, 1);
    fields->addWidget(cmdBrowse, 2, 2);
    fields->addWidget(lblFileTypes, 3, 0);
    fields->addWidget(cboFindInFiles, 3, 1, 1, 2);
    fields->addLayout(options, 4, 0, 1, 2);
    fields->addWidget(fraDirections, 4, 2);
    fields->addWidget(chkListDirs, 5, 0, 1, 3);
    fields->addWidget(chkSearchInSubDirs, 6, 0, 1, 3);
    fields->addWidget(lblFoundNumber, 7, 0, 1, 3);
    fields->addWidget(lblProgress, 8, 0, 1, 3);
    // The empty last row takes the spare height, which keeps the fields at the top on tabs that
    // show few of them.
    fields->setRowStretch(9, 1);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdFind, cmdReplace, cmdReplaceAll, cmdMark, cmdUnMark, cmdFindFiles})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdcancel);

    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 6, 0, 0);
    column->addWidget(tbsFind);
    column->addLayout(body, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 8, 8);
    outer->addWidget(new BannerPicture(QStringLiteral("Quillo Find")));
    outer->addLayout(column, 1);
}

void frmFind::wireEvents() {
    connect(tbsFind, &QTabBar::currentChanged, this, &frmFind::layoutFor);
    // textEdited fires for typing only, not for setEditText, so setFindBoxText has to call
    // cboFind_Change itself.
    connect(cboFind->lineEdit(), &QLineEdit::textEdited, this, &frmFind::cboFind_Change);
    for (QComboBox* box : {cboFind, cboReplace, cboInFolder})
        platform::onEnter(box, [this, box] { return enterInCombo(box); });
    connect(cboFindInFiles->lineEdit(), &QLineEdit::textChanged, this, &frmFind::updateFindButtons);
    // Ticking a box updates the shared state at once, so a search started outside the dialog sees
    // it without waiting for Cancel.
    connect(chkCase, &QCheckBox::toggled, this,
            [](bool ticked) { SearchState::current().MatchCase = ticked ? 1 : 0; });
    connect(chkWholeWord, &QCheckBox::toggled, this,
            [](bool ticked) { SearchState::current().WholeWord = ticked ? 1 : 0; });
    for (int i = 0; i < 2; ++i)
        connect(optDirection[i], &QRadioButton::toggled, this, [i](bool on) {
            // A change of direction toggles both buttons; only the one switched on may write its
            // index.
            if (on)
                SearchState::current().FindDirection = i;
        });
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFind::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFind::cmdReplaceAll_Click);
    connect(cmdMark, &QPushButton::clicked, this, &frmFind::cmdMark_Click);
    connect(cmdUnMark, &QPushButton::clicked, this, &frmFind::cmdUnMark_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmFind::cmdcancel_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFind::cmdBrowse_Click);
    connect(cmdFindFiles, &QPushButton::clicked, this, &frmFind::cmdFindFiles_Click);
}

// Every tab gets the same window size, so switching tabs does not resize it.
void frmFind::fixSizeForAllTabs() {
    QSize size;
    // Runs down to TabFind so that the dialog is left in that tab's layout.
    for (int tab = TabFindFiles; tab >= TabFind; --tab) {
        layoutFor(tab);
        // Visibility has just changed, so the layout is recalculated before its size hint is read.
        layout()->activate();
        // Width and height grow separately: hints of 400 x 300 and 350 x 380 give 400 x 380.
        size = size.expandedTo(layout()->sizeHint());
    }
    setFixedSize(size);
}

void frmFind::layoutFor(int tab) {
    // The Replace tab is the Find tab plus the replace controls, so it counts as find here too.
    const bool find = tab == TabFind || tab == TabReplace;
    const bool replace = tab == TabReplace;
    const bool mark = tab == TabMark;
    const bool files = tab == TabFindFiles;
    for (QWidget* w : {static_cast<QWidget*>(lblFind), static_cast<QWidget*>(cboFind),
                       static_cast<QWidget*>(chkCase)})
        w->setVisible(find || mark);
    for (QWidget* w : {static_cast<QWidget*>(chkWholeWord), static_cast<QWidget*>(fraDirections),
                       static_cast<QWidget*>(cmdFind)})
        w->setVisible(find);
    for (QWidget* w : {static_cast<QWidget*>(lblReplace), static_cast<QWidget*>(cboReplace),
                       static_cast<QWidget*>(cmdReplace), static_cast<QWidget*>(cmdReplaceAll)})
        w->setVisible(replace);
    cmdMark->setVisible(mark);
    cmdUnMark->setVisible(mark);
    lblFoundNumber->setVisible(mark);
    for (QWidget* w : {static_cast<QWidget*>(lblInFolder), static_cast<QWidget*>(cboInFolder),
                       static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(lblFileTypes),
                       static_cast<QWidget*>(cboFindInFiles), static_cast<QWidget*>(chkListDirs),
                       static_cast<QWidget*>(chkSearchInSubDirs),
                       static_cast<QWidget*>(cmdFindFiles), static_cast<QWidget*>(lblProgress)})
        w->setVisible(files);
}

// ---------------------------------------------------------------- loading and opening

frmFind* frmFind::loaded() {
    // Null when no dialog is loaded, including after unload has let go of one that is still
    // finishing a file search.
    return theDialog;
}

frmFind* frmFind::load(EditorFrame* main) {
    // An existing dialog is returned as it is, without running Form_Load again, and `main` is then
    // ignored.
    if (!theDialog) {
        theDialog = new frmFind(main);
        theDialog->Form_Load();
    }
    return theDialog;
}

void frmFind::Form_Load() {
    fixSizeForAllTabs();
    tbsFind->setCurrentIndex(TabFind);
    // Called directly because the tab bar sends no signal when its index does not change.
    layoutFor(TabFind);
    DocumentWindow* document = activeDocument();
    const QString selected = document ? document->Text1->SelText() : QString();
    if (selected.isEmpty()) {
        // setFindBoxText does nothing when the box is already empty, as in a new dialog, so the
        // button must be disabled here.
        cmdFind->setEnabled(false);
        setFindBoxText(QString());
    } else {
        setFindBoxText(selected);
    }
    // Any direction other than 1 selects Up. Checking the button also runs its toggled handler,
    // which stores 0 or 1 back in the shared state.
    optDirection[SearchState::current().FindDirection == 1 ? 1 : 0]->setChecked(true);
}

frmFind* frmFind::openForText(EditorFrame* main) {
    frmFind* dialog = load(main);
    SearchState& state = SearchState::current();
    DocumentWindow* document = dialog->activeDocument();
    const QString selected = document ? document->Text1->SelText() : QString();
    // Selected text wins over the last search text. With "abc" searched before and "xyz" selected,
    // the box shows "xyz".
    dialog->setFindBoxText(selected.isEmpty() ? state.FindText : selected);
    // Set even when the box kept its text, since setFindBoxText reports only real changes.
    state.FindTextChanged = true;
    // A set option ticks its box; zero leaves the box as it stands.
    if (state.MatchCase != 0)
        dialog->chkCase->setChecked(true);
    if (state.WholeWord != 0)
        dialog->chkWholeWord->setChecked(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void frmFind::SearchFind(EditorFrame* main) {
    openForText(main)->cboFind->setFocus();
}

void frmFind::SearchReplace(EditorFrame* main) {
    frmFind* dialog = openForText(main);
    dialog->cboFind->setFocus();
    // Changing the index makes the tab bar call layoutFor, which brings in the replace controls.
    dialog->tbsFind->setCurrentIndex(TabReplace);
}

void frmFind::SearchFindAndMark(EditorFrame* main) {
    frmFind* dialog = openForText(main);
    dialog->tbsFind->setCurrentIndex(TabMark);
    dialog->cboFind->setFocus();
}

void frmFind::SearchFindFiles(EditorFrame* main) {
    // Uses load rather than openForText, so opening this tab does not refresh the Find text from
    // the selection.
    frmFind* dialog = load(main);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The tab is switched before the focus is set, because layoutFor hides the pattern box on the
    // other tabs.
    dialog->tbsFind->setCurrentIndex(TabFindFiles);
    dialog->cboFindInFiles->setFocus();
}

// ---------------------------------------------------------------- search text

// A program step putting text into the Find box counts as a change, as
// typing does; putting in the text it already has does not.
void frmFind::setFindBoxText(const QString& text) {
    if (cboFind->currentText() == text)
        return;
    cboFind->setEditText(text);
    cboFind_Change();
}

void frmFind::cboFind_Change() {
    SearchState::current().FindTextChanged = true;
    updateFindButtons();
}

// Find follows the Find box, Find Files the box of its own patterns.
void frmFind::updateFindButtons() {
    // The text is not trimmed: a single space is a valid thing to find in a document, while a
    // pattern box holding only blanks keeps Find Files disabled.
    cmdFind->setEnabled(!cboFind->currentText().isEmpty());
    // Editing the boxes during a file search must not enable the button again, hence the test of
    // searching.
    cmdFindFiles->setEnabled(findFilesAllowed() && !searching);
}

bool frmFind::findFilesAllowed() const {
    return !cboFindInFiles->currentText().trimmed().isEmpty();
}

// Enter in a box: a new text joins the list and runs the box's command; a
// text already listed is left alone. The folder box only collects its text.
bool frmFind::enterInCombo(QComboBox* combo) {
    const QString text = combo->currentText();
    // The folder is added without a duplicate test and starts no command.
    if (combo == cboInFolder) {
        combo->addItem(text);
        combo->setEditText(text);
        return true;
    }
    // The comparison is case-sensitive, so "Test" is still new when the list holds "test".
    if (CheckDup(text, combo))
        return false;
    combo->addItem(text);
    combo->setEditText(text);
    combo->setFocus();
    // Of the boxes connected in wireEvents only cboReplace remains for the other branch, so Enter
    // there performs one replacement.
    if (combo == cboFind)
        cmdFind_Click();
    else
        cmdReplace_Click();
    return true;
}

// ---------------------------------------------------------------- commands

DocumentWindow* frmFind::activeDocument() const {
    // Null when the main window is gone or has no active document; the callers must handle it.
    return main ? main->activeDocument() : nullptr;
}

int frmFind::replaceOptions() const {
    // Options come from the boxes, not SearchState, and are combined as bits, so ticking both
    // passes both flags.
    return (chkCase->isChecked() ? RichTextBox::rtfMatchCase : 0) |
           (chkWholeWord->isChecked() ? RichTextBox::rtfWholeWord : 0);
}

void frmFind::cmdFind_Click() {
    // Must be stored first: FindInActiveDocument is given no text as an argument.
    SearchState::current().FindText = cboFind->currentText();
    FindInActiveDocument();
}

void frmFind::cmdReplace_Click() {
    DocumentWindow* document = activeDocument();
    if (!document)
        return;
    // ReplacePos goes in as the position to carry on from and comes back updated, so repeated
    // clicks move through the document. A negative result means that nothing was found.
    ReplacePos = DocumentSearch::replace(*document->Text1, cboFind->currentText(),
                                         cboReplace->currentText(), replaceOptions(), ReplacePos);
    if (ReplacePos < 0)
        platform::messageBox(this, QStringLiteral("String not found"), platform::MsgButtons::Ok,
                             platform::MsgIcon::None, QStringLiteral("Search Help"));
}

void frmFind::cmdReplaceAll_Click() {
    DocumentWindow* document = activeDocument();
    if (!document)
        return;
    // All replacements run inside one editAsOneStep call, so they count as one edit. ReplacePos is
    // shared with the Replace button, and the position left by one is passed to the other.
    document->editAsOneStep([&] {
        ReplacePos =
            DocumentSearch::replaceAll(*document->Text1, cboFind->currentText(),
                                       cboReplace->currentText(), replaceOptions(), ReplacePos);
    });
    // Shown whether or not anything was replaced, as the result is not tested.
    platform::messageBox(this, QStringLiteral("Done replacing"), platform::MsgButtons::Ok,
                         platform::MsgIcon::None, QStringLiteral("Search Help"));
}

void frmFind::cmdMark_Click() {
    DocumentWindow* document = activeDocument();
    if (!document)
        return;
    cmdUnMark->setEnabled(true);
    const QString text = cboFind->currentText();
    // Nothing to look for: the document keeps its formatting.
    const int count = text.isEmpty() ? 0 : DocumentSearch::mark(*document->Text1, text);
    // An empty text gives "Found: 0" without calling mark.
    lblFoundNumber->setText(QStringLiteral("Found: ") + QString::number(count));
}

void frmFind::cmdUnMark_Click() {
    if (DocumentWindow* document = activeDocument())
        DocumentSearch::unmarkAll(*document->Text1);
}

void frmFind::cmdcancel_Click() {
    SearchState& state = SearchState::current();
    // The search text is copied here because typing in the box only sets FindTextChanged; the
    // other place that stores it is cmdFind_Click.
    state.FindText = cboFind->currentText();
    state.MatchCase = chkCase->isChecked() ? 1 : 0;
    state.WholeWord = chkWholeWord->isChecked() ? 1 : 0;
    // unload hides the dialog and at most schedules its deletion, so the object still exists when
    // this handler goes on.
    unload();
    state.StopFileSearch = true;
}

void frmFind::cmdBrowse_Click() {
    platform::FolderRequest request;
    request.title = QStringLiteral("Select search folder...");
    const QString folder = platform::prompt().chooseFolder(this, request);
    // A cancelled chooser leaves the box as it was.
    if (folder.isEmpty())
        return;
    // The chosen folder goes to the top of the list and is selected, which also puts it into the
    // box.
    cboInFolder->insertItem(0, folder);
    cboInFolder->setCurrentIndex(0);
}

void frmFind::cmdFindFiles_Click() {
    // Start handles pending window events, so a click can arrive here while an earlier call is
    // still running.
    if (searching)
        return;
    FileSearch search;
    search.Reset();
    search.setProgressLabel(lblProgress);
    search.StartSearchHere = cboInFolder->currentText();
    search.Filters = cboFindInFiles->currentText();
    search.ListDirs = chkListDirs->isChecked();
    search.SearchInSubDirs = chkSearchInSubDirs->isChecked();
    searching = true;
    cmdFindFiles->setEnabled(false);
    // The main window may be destroyed while Start handles events; the QPointer then turns null
    // and the results are not shown.
    const QPointer<EditorFrame> mainWindow(main);
    try {
        search.Start();
        if (mainWindow) {
            // The list is shown before it is filled, because the first fill takes the Size column
            // from the list's current width.
            mainWindow->showFindResults();
            mainWindow->lvFindResults->showResults(search);
        }
        lblProgress->setText(QStringLiteral("Found: ") + QString::number(search.FileCount()) +
                             QStringLiteral(" Files"));
    } catch (const FileSearchError& error) {
        // Errors from the search, such as 10001 for a start folder that does not exist, are shown
        // with their number in the title.
        platform::messageBox(this, error.Description, platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning,
                             QStringLiteral("Runtime Error: ") + QString::number(error.Number));
        search.Reset();
    }
    searching = false;
    // Worked out afresh, since the patterns may have been edited while the search ran.
    cmdFindFiles->setEnabled(findFilesAllowed());
    // Makes up for the deletion that unload put off; it comes last, after the final use of the
    // members.
    if (unloadAfterSearch)
        deleteLater();
}

// ---------------------------------------------------------------- closing

void frmFind::keyPressEvent(QKeyEvent* event) {
    // QDialog's own Escape handling would only hide the dialog. Going through Cancel also saves
    // the search text, stops a file search and unloads the dialog.
    if (event->key() == Qt::Key_Escape) {
        cmdcancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box unloads the dialog without Cancel's copying.
void frmFind::closeEvent(QCloseEvent* event) {
    // The case and whole-word options are already stored by their toggled handlers, so what
    // closing this way leaves out is the current search text.
    event->accept();
    unload();
}

// A running file search is stopped first; the dialog goes once it has ended.
void frmFind::unload() {
    hide();
    // Letting go of the pointer now means the next load builds a new dialog, even while this one
    // waits for its search. The test keeps a late call on an old dialog from clearing its
    // successor.
    if (theDialog == this)
        theDialog = nullptr;
    if (searching) {
        // The file search tests this flag after every entry, so it ends soon after.
        SearchState::current().StopFileSearch = true;
        // cmdFindFiles_Click is still on the call stack and uses the controls after Start returns,
        // so the deletion is left to it.
        unloadAfterSearch = true;
        return;
    }
    deleteLater();
}
