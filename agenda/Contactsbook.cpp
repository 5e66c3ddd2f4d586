/*
 * Shows the posts of tblPhonebook in a window where they can be browsed, searched, edited,
 * imported and exported. The current position of rsBook decides which post is shown: moving,
 * picking and saving set it and then call ShowPost, which copies the columns into the boxes.
 * LoadBook opens a new record set from FilterField, BookFilter and Editable, so a change of filter
 * or lock needs a reload. Adding a post has no flag of its own; an enabled AddNew button marks
 * that state. The constructor only builds widgets, and Form_Load must follow to show the window
 * and read the book.
 */
#include "Contactsbook.h"

#include "AppPaths.h"
#include "ContactPhoto.h"
#include "ContactsExchange.h"
#include "ContactsQuery.h"
#include "DbError.h"
#include "ExchangeCommands.h"
#include "Prompt.h"
#include "RecordSet.h"
#include "RunDefApp.h"
#include "TypingLimit.h"
#include "WindowPlacement.h"
#include "modAgenda.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ContactsQuery;

namespace {

const char* const boxLabels[] = {"Lastname",   "Firstname", "Company",    "Address",
                                 "PostalCode", "City",      "Country",    "Telephone",
                                 "Cellular",   "Email",     "Webpage URL"};
// Box numbers are column numbers less FirstBoxColumn: EmailBox 9 belongs to column 10 (Email) and
// MemoBox 12 to column 13 (Memo). A change in the Column enum must be followed here and in
// boxLabels.
constexpr int MemoBox = 12;
constexpr int PhotoBox = 11;
constexpr int LastNameBox = 0;
constexpr int FirstNameBox = 1;
constexpr int EmailBox = 9;
constexpr int WebBox = 10;
// The post columns' limits, shared with the vCard import.
using ContactsExchange::BoxLength;
using ContactsExchange::MemoLength;
constexpr int PhotoTab = 2;

// The values are positions in cmdEdit and in the caption and hint arrays of buildSideColumn, so
// all of them must keep the same order.
enum EditButton { cmdUpdate = 0, cmdClear, cmdDelete, cmdAddNew, cmdRestore };

const QString crlf = QStringLiteral("\r\n");

// Gives the parts of a control array their object names, for example "txtPers" and 3 become
// "txtPers_3".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleDescription(hint);
    }
    return button;
}

} // namespace

// Leaves the window in its resting state: no record set open, boxes read-only, and the move, edit,
// mode and search buttons disabled until Form_Load or a mode change enables them.
Contactsbook::Contactsbook(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      rsBook(std::make_unique<RecordSet>()) {
    setObjectName(QStringLiteral("Contactsbook"));
    setWindowTitle(QStringLiteral("Contacts Book"));

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(buildPersonalTab(), QStringLiteral("Personal Info"));
    tabs->addTab(buildInfoTab(), QStringLiteral("Info"));
    tabs->addTab(buildPhotoTab(), QStringLiteral("Photo"));
    tabs->setCurrentIndex(PhotoTab);

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(tabs, 1);
    layout->addWidget(buildSideColumn());
    setCentralWidget(central);
    buildMenu();
    // Runs after all tabs are built, because it goes through every entry of txtPers and txtMemo:
    // boxes 0 to 10 come from buildPersonalTab, 11 from buildPhotoTab and the memo from
    // buildInfoTab.
    setBoxesReadOnly(true);
}

Contactsbook::~Contactsbook() = default;

QWidget* Contactsbook::buildPersonalTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    for (int i = 0; i < 11; ++i) {
        auto* label = new QLabel(QString::fromLatin1(boxLabels[i]), page);
        label->setObjectName(indexed("lblPers", i));
        txtPers[i] = new QLineEdit(page);
        txtPers[i]->setObjectName(indexed("txtPers", i));
        TypingLimit::apply(txtPers[i], BoxLength);
        label->setBuddy(txtPers[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(txtPers[i], i, 1);
    }

    // The position here is the index cmdMove_Click switches on: 1 is next and 2 is previous,
    // although the buttons are laid out the other way round.
    static const char* const moveCaptions[] = {"I<", ">", "<", ">I"};
    static const char* const moveHints[] = {"Move to the first post", "Move to the next post",
                                            "Move to the previous post", "Move to the last post"};
    auto* moves = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdMove[i] = makeButton(page, indexed("cmdMove", i), QString::fromLatin1(moveCaptions[i]),
                                QString::fromLatin1(moveHints[i]));
        cmdMove[i]->setAccessibleName(QString::fromLatin1(moveHints[i]));
        cmdMove[i]->setEnabled(false);
        connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    }
    // Visual order: first, previous, next, last.
    for (int i : {0, 2, 1, 3})
        moves->addWidget(cmdMove[i]);
    moves->addStretch();

    cmdWebEmail[0] = makeButton(page, indexed("cmdWebEmail", 0), QStringLiteral("@"),
                                QStringLiteral("Send a mail to the person in this post"));
    cmdWebEmail[0]->setAccessibleName(QStringLiteral("Send a mail"));
    cmdWebEmail[1] = makeButton(page, indexed("cmdWebEmail", 1), QStringLiteral("www"),
                                QStringLiteral("Go to the person in this post webpage"));
    cmdWebEmail[1]->setAccessibleName(QStringLiteral("Open the webpage"));
    for (int i = 0; i < 2; ++i) {
        cmdWebEmail[i]->setIcon(QIcon::fromTheme(i == 0 ? QStringLiteral("mail-send")
                                                        : QStringLiteral("internet-web-browser")));
        connect(cmdWebEmail[i], &QPushButton::clicked, this, [this, i] { cmdWebEmail_Click(i); });
        moves->addWidget(cmdWebEmail[i]);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(moves);
    return page;
}

QWidget* Contactsbook::buildInfoTab() {
    auto* page = new QWidget;
    txtMemo = new QPlainTextEdit(page);
    // The memo carries the name of box 12 but is a separate widget, as it needs several lines.
    // boxText and setBoxText hide that difference from the rest of the class.
    txtMemo->setObjectName(indexed("txtPers", MemoBox));
    txtMemo->setAccessibleName(QStringLiteral("Memo"));
    TypingLimit::apply(txtMemo, MemoLength);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(txtMemo);
    return page;
}

QWidget* Contactsbook::buildPhotoTab() {
    auto* page = new QWidget;
    Image1 = new QLabel(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Photo of the person"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 200);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    txtPers[PhotoBox] = new QLineEdit(page);
    txtPers[PhotoBox]->setObjectName(indexed("txtPers", PhotoBox));
    // No length limit: a browsed picture's path must not be cut short.
    txtPers[PhotoBox]->setAccessibleName(QStringLiteral("Photo file"));
    cmdPhotopath =
        makeButton(page, QStringLiteral("cmdPhotopath"), QStringLiteral("Browse"), QString());
    cmdPhotopath->setEnabled(false);
    connect(cmdPhotopath, &QPushButton::clicked, this, &Contactsbook::cmdPhotopath_Click);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtPers[PhotoBox], 1);
    pathRow->addWidget(cmdPhotopath);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Image1, 1);
    layout->addLayout(pathRow);
    return page;
}

QWidget* Contactsbook::buildSideColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* listFrame = new QGroupBox(QStringLiteral("Select post to view"), column);
    lstSelpers = new QListWidget(listFrame);
    lstSelpers->setObjectName(QStringLiteral("lstSelpers"));
    lstSelpers->setAccessibleName(QStringLiteral("Posts"));
    lstSelpers->setUniformItemSizes(true);
    lstSelpers->setMinimumHeight(150);
    // The post follows the highlighted line, whether the mouse, the keys or a
    // screen reader moved it; a click on the highlighted line shows it again
    // after the move buttons went elsewhere.
    connect(lstSelpers, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = lstSelpers->selectedItems();
        if (!chosen.isEmpty())
            lstSelpers_Click(lstSelpers->row(chosen.first()));
    });
    connect(lstSelpers, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The click that moves the highlight has already shown the post through
        // itemSelectionChanged; comparing the positions keeps it from being loaded twice, which
        // could also repeat a picture warning.
        if (!rsBook->isOpen() || lstSelpers->row(item) != rsBook->position())
            lstSelpers_Click(lstSelpers->row(item));
    });
    (new QVBoxLayout(listFrame))->addWidget(lstSelpers);
    layout->addWidget(listFrame, 1);

    auto* modeFrame = new QGroupBox(QStringLiteral("Editmode"), column);
    auto* modeLayout = new QHBoxLayout(modeFrame);
    static const char* const modeCaptions[] = {"Readable", "Editable"};
    for (int i = 0; i < 2; ++i) {
        optEditMode[i] = new QRadioButton(QString::fromLatin1(modeCaptions[i]), modeFrame);
        optEditMode[i]->setObjectName(indexed("optEditMode", i));
        optEditMode[i]->setEnabled(false);
        modeLayout->addWidget(optEditMode[i]);
    }
    // Checked before the signals are connected. Otherwise optEditMode_Click would run during
    // construction, when the cmdEdit buttons it switches do not exist yet.
    optEditMode[0]->setChecked(true);
    // The options act on their state, however it changes (mouse, keys, a screen reader).
    for (int i = 0; i < 2; ++i)
        connect(optEditMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A switch between the two options emits toggled twice, once for the option going off
            // and once for the one going on. Acting on the second alone loads the book once.
            if (on)
                optEditMode_Click(i);
        });
    layout->addWidget(modeFrame);

    static const char* const editCaptions[] = {"Update", "Clear", "Delete", "AddNew", "Restore"};
    static const char* const editHints[] = {
        "Press to update the current post", "Press to enable AddNew",
        "Press to delete the current Post", "Press to add a new post to the database", ""};
    auto* editGrid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        cmdEdit[i] = makeButton(column, indexed("cmdEdit", i), QString::fromLatin1(editCaptions[i]),
                                QString::fromLatin1(editHints[i]));
        cmdEdit[i]->setEnabled(false);
        connect(cmdEdit[i], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
        // Two buttons to a row: index 3 lands in row 1, column 1, and index 4 alone in row 2.
        editGrid->addWidget(cmdEdit[i], i / 2, i % 2);
    }
    layout->addLayout(editGrid);

    auto* searchFrame = new QGroupBox(QStringLiteral("Search post"), column);
    auto* searchLayout = new QGridLayout(searchFrame);
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("You can use % as wildcard"));
    txtSearch->setAccessibleName(QStringLiteral("Search for"));
    txtSearch->setAccessibleDescription(txtSearch->toolTip());
    cmdSearch =
        makeButton(searchFrame, QStringLiteral("cmdSearch"), QStringLiteral("Go"), QString());
    cmdSearch->setEnabled(false);
    connect(cmdSearch, &QPushButton::clicked, this, &Contactsbook::cmdSearch_Click);
    // Return goes through the button's click, which does nothing while the button is disabled, so
    // no search can start before Form_Load has enabled it.
    connect(txtSearch, &QLineEdit::returnPressed, cmdSearch, &QPushButton::click);
    searchLayout->addWidget(txtSearch, 0, 0);
    searchLayout->addWidget(cmdSearch, 0, 1);
    auto* options = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        // The caption is the column name itself, and optSearch_Click uses the same index into
        // searchColumns, so caption and searched column cannot drift apart. The loop needs at
        // least eight names there.
        optSearch[i] = new QRadioButton(searchColumns().at(i), searchFrame);
        optSearch[i]->setObjectName(indexed("optSearch", i));
        options->addWidget(optSearch[i], i / 2, i % 2);
    }
    // Also set before connecting, so SearchField stays empty until an option changes;
    // cmdSearch_Click fills in LastName, the column of this first option.
    optSearch[0]->setChecked(true);
    for (int i = 0; i < 8; ++i)
        connect(optSearch[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optSearch_Click(i);
        });
    searchLayout->addLayout(options, 1, 0, 1, 2);
    layout->addWidget(searchFrame);
    return column;
}

void Contactsbook::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* importCards = file->addAction(QStringLiteral("&Import..."));
    importCards->setObjectName(QStringLiteral("mnuImport"));
    connect(importCards, &QAction::triggered, this, &Contactsbook::mnuImport_Click);
    QAction* exportCards = file->addAction(QStringLiteral("&Export..."));
    exportCards->setObjectName(QStringLiteral("mnuExport"));
    connect(exportCards, &QAction::triggered, this, &Contactsbook::mnuExport_Click);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    QAction* mnuHelp = help->addAction(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelp->setShortcutContext(Qt::WindowShortcut);
    connect(mnuHelp, &QAction::triggered, this, &Contactsbook::mnuHelp_Click);
}

// Shows the window before LoadBook, so that messages about the database or a missing picture
// appear over a visible window. The edit buttons are not enabled here, because they depend on
// Editable and on a post being shown.
void Contactsbook::Form_Load() {
    WindowPlacement::fixAndCentre(this);
    show();
    for (QRadioButton* option : optEditMode)
        option->setEnabled(true);
    cmdSearch->setEnabled(true);
    for (QPushButton* button : cmdMove)
        button->setEnabled(true);
    LoadBook();
}

// --- the posts -------------------------------------------------------------

void Contactsbook::LoadBook() {
    // Opens the book with the current filter and mode and shows its first post. An empty result is
    // recognised by the NoCurrentRecord error and handed to onEmptyResult; other database errors
    // are reported.
    try {
        QVariantList params;
        // The parameter must be there exactly when bookSql writes a ?1, which it does for a known
        // search column. FilterField is either empty or one of those names.
        if (!FilterField.isEmpty())
            params << BookFilter;
        // Opened aside first: an agenda locked by another program leaves the
        // posts shown as they are.
        auto posts = std::make_unique<RecordSet>();
        posts->open(OpenConnection(), bookSql(FilterField), params,
                    Editable ? LockType::Optimistic : LockType::ReadOnly);
        rsBook = std::move(posts);
        FillBookList();
        // Needed even for a fresh record set, since FillBookList has just walked it to the end.
        rsBook->moveFirst();
        ShowPost();
    } catch (const DbError& error) {
        if (error.number == DbError::NoCurrentRecord)
            onEmptyResult();
        else
            showDbError(error);
    }
}

void Contactsbook::onEmptyResult() {
    ShowPost(); // no post: empty boxes
    if (Searching)
        endSearchWithoutResult(); // an empty book shows empty boxes
}

// Ends a search that has no posts left, either because it found none or because DeletePost removed
// the last one, and shows the whole book. It calls LoadBook again, which may come back to
// onEmptyResult; with Searching already false the chain stops there.
void Contactsbook::endSearchWithoutResult() {
    platform::messageBox(this, QStringLiteral("No records found"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information);
    BookFilter.clear();
    FilterField.clear();
    txtSearch->clear();
    setRestoreButton(false, QString());
    // The search is over: an empty book must not bring the message back.
    Searching = false;
    LoadBook();
}

// Reads the book again after a failed update or delete and returns to the post marked before the
// attempt. The mark has to be taken before the record set is moved or changed.
void Contactsbook::showStoredPost(qint64 mark) {
    try {
        rsBook->requery();
        FillBookList();
        rsBook->setBookmark(mark);
    } catch (const DbError&) {
        // The post is gone: the book shows from its first post.
        if (rsBook->isOpen() && rsBook->recordCount() > 0)
            rsBook->moveFirst();
    }
    ShowPost();
}

// Rebuilds the list in record order, one line per post, so that a row number can be used as a
// record position. It leaves rsBook past its last post, so callers must set the position again
// before ShowPost, which would otherwise show empty boxes.
void Contactsbook::FillBookList() {
    QStringList lines;
    lines.reserve(rsBook->recordCount());
    if (rsBook->recordCount() > 0) {
        for (rsBook->moveFirst(); !rsBook->eof(); rsBook->moveNext())
            lines << listLine(rsBook->text(LastName), rsBook->text(FirstName));
    }
    // The lines are gathered first, so a database error while reading leaves the old list in
    // place.
    lstSelpers->clear();
    lstSelpers->addItems(lines);
}

void Contactsbook::mnuImport_Click() {
    // Reloads with the filter still set, so during a search an imported card appears only if it
    // matches.
    if (ExchangeCommands::importContacts(this))
        LoadBook();
}

void Contactsbook::mnuExport_Click() {
    // The post's id and name are read from the record set and not from the boxes, so unsaved
    // typing does not reach the export. With no post shown, id 0 and an empty name are passed.
    const bool shown = postShown();
    ExchangeCommands::exportContacts(this, shown ? rsBook->value(0).toLongLong() : 0,
                                     shown ? rsBook->text(1) + QLatin1Char(' ') + rsBook->text(2)
                                           : QString());
}

// Asks the record set, not the boxes. After ClearForNewPost the boxes are empty, yet this can
// still be true because rsBook has not moved.
bool Contactsbook::postShown() const {
    return rsBook->isOpen() && !rsBook->bof() && !rsBook->eof();
}

// Copies the current post into the boxes, replacing whatever was typed there, and shows its
// picture. Without a current post it empties both. It does not move rsBook, so callers position it
// first.
void Contactsbook::ShowPost() {
    updateEditButtons();
    if (!postShown()) {
        clearBoxes();
        showPicture(QString());
        return;
    }
    for (int i = 0; i < BoxCount; ++i)
        setBoxText(i, rsBook->text(FirstBoxColumn + i));
    showPicture(boxText(PhotoBox));
}

void Contactsbook::updateEditButtons() {
    // Update and Delete act on the post shown; while adding, AddNew saves instead.
    const bool adding = cmdEdit[cmdAddNew]->isEnabled();
    cmdEdit[cmdUpdate]->setEnabled(Editable && !adding && postShown());
    cmdEdit[cmdDelete]->setEnabled(Editable && !adding && postShown());
}

void Contactsbook::showPicture(const QString& path) {
    // Cleared first, so that an empty path, a missing file or an unreadable picture does not leave
    // the previous person's photo on show.
    Image1->clear();
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        platform::messageBox(this,
                             QStringLiteral("The Picture of this person") + crlf +
                                 QStringLiteral("Seems to not exist or the path is wrong !"),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    QString error;
    // The size passed is a little under the label's: a label of 200 by 200 asks for 196 by 196,
    // which leaves room for the frame.
    const QImage image = ContactPhoto::load(path, Image1->size() - QSize(4, 4), error);
    if (image.isNull()) {
        platform::messageBox(this,
                             QStringLiteral("The picture \"%1\" cannot be shown: %2.")
                                 .arg(QDir::toNativeSeparators(path), error),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
}

// --- list, move and search ----------------------------------------------------

void Contactsbook::lstSelpers_Click(int line) {
    // Refuses row -1, which the list gives for no row, and rows beyond the record set, before they
    // reach move.
    if (line < 0 || !rsBook->isOpen() || line >= rsBook->recordCount())
        return;
    try {
        rsBook->move(line);
        ShowPost();
    } catch (const DbError& error) {
        showDbError(error);
    }
}

// Moves by button index and then shows the post. The tests of eof and bof before a step avoid
// moving further out when the record set already stands outside its posts.
void Contactsbook::cmdMove_Click(int index) {
    if (!rsBook->isOpen() || rsBook->recordCount() == 0)
        return; // nothing to move through
    try {
        switch (index) {
        case 0:
            rsBook->moveFirst();
            break;
        case 1:
            if (!rsBook->eof())
                rsBook->moveNext();
            break;
        case 2:
            if (!rsBook->bof())
                rsBook->movePrevious();
            break;
        case 3:
            rsBook->moveLast();
            break;
        }
        // Brings a step off either end back to the nearest post. With five posts, next on the
        // fifth reaches eof and moveLast returns to the fifth. The early return for an empty set
        // matters here, as there would be no post to come back to.
        if (rsBook->bof())
            rsBook->moveFirst();
        if (rsBook->eof())
            rsBook->moveLast();
        ShowPost();
    } catch (const DbError& error) {
        showDbError(error);
    }
}

void Contactsbook::optSearch_Click(int index) {
    SearchField = searchColumns().at(index);
}

void Contactsbook::cmdSearch_Click() {
    if (SearchField.isEmpty())
        SearchField = QStringLiteral("LastName");
    // Searching is true just while LoadBook runs, so that an empty result counts as a failed
    // search and not as an empty book.
    Searching = true;
    FilterField = SearchField;
    // The pattern is used as typed: "Ann" matches only the whole value Ann in any letter case,
    // while "Ann%" also finds Anna.
    BookFilter = txtSearch->text();
    // Set before LoadBook, because a search without a result disables the button again in
    // endSearchWithoutResult; the other order would enable it with no search active.
    setRestoreButton(true, QStringLiteral("Get all posts"));
    LoadBook();
    Searching = false;
}

void Contactsbook::SearchPosts(int option, const QString& pattern) {
    // An option that is already checked emits no toggled signal, so optSearch_Click is also called
    // directly to make sure SearchField is set.
    optSearch[option]->setChecked(true);
    optSearch_Click(option);
    txtSearch->setText(pattern);
    cmdSearch_Click();
}

// --- modes and editing --------------------------------------------------------

void Contactsbook::optEditMode_Click(int index) {
    {
        QSignalBlocker block(optEditMode[index]); // the handler is running already
        optEditMode[index]->setChecked(true);
    }
    // Must be set before LoadBook, which picks the lock type from it: optimistic for editing,
    // read-only otherwise. A change of mode therefore always reopens the record set.
    Editable = index == 1;
    cmdPhotopath->setEnabled(Editable);
    setBoxesReadOnly(!Editable);
    cmdEdit[cmdUpdate]->setEnabled(Editable);
    cmdEdit[cmdClear]->setEnabled(Editable);
    cmdEdit[cmdDelete]->setEnabled(Editable);
    // AddNew goes off before LoadBook, since ShowPost reads it through updateEditButtons. That
    // call also settles Update and Delete, which stay disabled when the book has no post.
    cmdEdit[cmdAddNew]->setEnabled(false);
    BookFilter.clear();
    FilterField.clear();
    LoadBook();
}

void Contactsbook::cmdEdit_Click(int index) {
    switch (index) {
    case cmdUpdate:
        UpdatePost();
        break;
    case cmdClear:
        ClearForNewPost();
        break;
    case cmdDelete:
        DeletePost();
        break;
    case cmdAddNew:
        AddNewPost();
        break;
    case cmdRestore:
        RestoreAll();
        break;
    }
}

// Checks the last name, then the first name, and stops at the first empty one. It brings the
// Personal Info tab to the front before setting the focus, as the box may be on a hidden page.
bool Contactsbook::namesEntered() {
    const struct {
        int box;
        const char* message;
    } required[] = {{LastNameBox, "you must enter a value in Lastname !"},
                    {FirstNameBox, "you must enter a value in Firstname !"}};
    for (const auto& check : required) {
        if (boxText(check.box).isEmpty()) {
            platform::messageBox(this, QString::fromLatin1(check.message), platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            tabs->setCurrentIndex(0);
            txtPers[check.box]->setFocus();
            return false;
        }
    }
    return true;
}

// Fills the current or newly added record only; nothing is stored until the caller runs update. If
// that fails, the caller drops the pending values with dropUnsavedChanges.
void Contactsbook::writeBoxesToPost() {
    for (int i = 0; i < BoxCount; ++i)
        rsBook->setValue(FirstBoxColumn + i, storedValue(boxText(i)));
}

void Contactsbook::UpdatePost() {
    if (!postShown() || !namesEntered())
        return;
    // Taken before saving, because FillBookList moves through all posts and the saved one has to
    // be found again afterwards.
    const RecordSet::Bookmark mark = rsBook->bookmark();
    try {
        writeBoxesToPost();
        rsBook->update();
        FillBookList();
        rsBook->setBookmark(mark);
        ShowPost();
    } catch (const DbError& error) {
        // The pending edit is cancelled before the message opens and before showStoredPost reads
        // the book again, so neither happens with half-saved values in the record set.
        dropUnsavedChanges();
        showDbError(error);
        // Locked by another program: the typed post stays for another try.
        // Changed elsewhere since it was shown: show what is stored.
        if (!error.isBusy())
            showStoredPost(mark);
    }
}

// Starts adding: the boxes are emptied for typing and AddNew takes the place of Update and Delete.
// rsBook stays on its post and gets no new record until AddNewPost, so giving up costs no more
// than a reload by RestoreAll.
void Contactsbook::ClearForNewPost() {
    cmdEdit[cmdAddNew]->setEnabled(true);
    cmdEdit[cmdUpdate]->setEnabled(false);
    cmdEdit[cmdDelete]->setEnabled(false);
    setRestoreButton(true, QStringLiteral("Disable AddNew"));
    cmdPhotopath->setEnabled(true);
    clearBoxes();
    showPicture(QString());
}

void Contactsbook::DeletePost() {
    if (!postShown())
        return; // no post to delete
    const QString question = QStringLiteral("Do you want to delete the Post") + crlf +
                             boxText(LastNameBox) + QLatin1Char(' ') + boxText(FirstNameBox) +
                             QStringLiteral(" ?");
    if (platform::messageBox(this, question, platform::MsgButtons::OkCancel,
                             platform::MsgIcon::Question) != platform::MsgAnswer::Ok)
        return;
    const RecordSet::Bookmark mark = rsBook->bookmark();
    try {
        rsBook->deleteCurrent();
        rsBook->requery();
        // While posts remain, in the search or the whole book, the last of them is shown. An empty
        // record set falls through to the steps below.
        if (rsBook->recordCount() > 0) {
            FillBookList();
            rsBook->moveLast();
            ShowPost();
            return;
        }
    } catch (const DbError& error) {
        showDbError(error);
        if (!error.isBusy())
            showStoredPost(mark);
        return;
    }
    // The search found its last post: the search ends, the rest of the book shows.
    if (!FilterField.isEmpty()) {
        endSearchWithoutResult();
        // Other posts exist outside the search, and LoadBook has already shown the first of them.
        // Going on would empty the list and offer a new post for a book that is not empty.
        if (rsBook->isOpen() && rsBook->recordCount() > 0)
            return;
    }
    ShowPost();
    lstSelpers->clear();
    OfferNewPost();
}

void Contactsbook::AddNewPost() {
    if (!namesEntered())
        return;
    try {
        rsBook->addNew();
        writeBoxesToPost();
        rsBook->update();
        rsBook->requery();
        FillBookList();
        rsBook->moveLast();
        ShowPost();
    } catch (const DbError& error) {
        dropUnsavedChanges();
        showDbError(error);
        // Leaves AddNew enabled and the boxes as typed, so the user can press it again.
        return;
    }
    // ShowPost ran while AddNew was still enabled and so kept Update and Delete off. They are
    // switched here, once the post is saved.
    cmdEdit[cmdAddNew]->setEnabled(false);
    cmdEdit[cmdUpdate]->setEnabled(true);
    cmdEdit[cmdDelete]->setEnabled(true);
}

// Serves both uses of the Restore button: it ends a search and it gives up adding a post. Either
// way the filter is dropped and the full book loaded, which replaces typed but unsaved text.
void Contactsbook::RestoreAll() {
    BookFilter.clear();
    FilterField.clear();
    txtSearch->clear();
    LoadBook();
    if (Editable) {
        // As in AddNewPost, LoadBook may have run with AddNew enabled, so the buttons are set by
        // hand. UpdatePost and DeletePost still check postShown, so pressing them without a post
        // does nothing.
        cmdEdit[cmdAddNew]->setEnabled(false);
        cmdEdit[cmdUpdate]->setEnabled(true);
        cmdEdit[cmdDelete]->setEnabled(true);
    }
    setRestoreButton(false, QStringLiteral("Restore"));
}

void Contactsbook::OfferNewPost() {
    if (offerAccepted) {
        offerAccepted = false;
        return;
    }
    const QString title = QStringLiteral("Add a new post");
    const QString question = QStringLiteral("You have no posts in your Contact book!") + crlf +
                             QStringLiteral("Do you want to add a new post ?");
    if (platform::messageBox(this, question, platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question, title) != platform::MsgAnswer::Yes)
        return;
    Editable = true;
    offerAccepted = true;
    // Has to come before ClearForNewPost: it disables AddNew and reloads the book, which would
    // undo the adding state.
    optEditMode_Click(1);
    ClearForNewPost();
    platform::messageBox(this,
                         QStringLiteral("Add a new post in your Contact book") + crlf +
                             QStringLiteral("Press AddNew when you are done"),
                         platform::MsgButtons::Ok, platform::MsgIcon::Information, title);
}

// --- photo, mail, web and help ------------------------------------------------

void Contactsbook::cmdPhotopath_Click() {
    platform::FileRequest request;
    request.title = QStringLiteral("Select a picture");
    request.filter = QStringLiteral("Pictures|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.ico|All files|*");
    request.initialDir = platform::AppPaths::userDataFolder(QStringLiteral("ormi"));
    const QString path = platform::prompt().openFile(this, request);
    if (path.isEmpty())
        return;
    // Changes the box and the preview only. The path is stored with the post when Update or AddNew
    // is pressed.
    setBoxText(PhotoBox, path);
    showPicture(path);
}

void Contactsbook::cmdWebEmail_Click(int index) {
    // webAddress returns an empty text both for an empty box and for a refused scheme. Testing for
    // the refusal first gives "file:" a message, while an empty box silently does nothing.
    if (index == 1 && refusedWebAddress(boxText(WebBox))) {
        platform::messageBox(this,
                             QStringLiteral("\"%1\" is not a web address: only http, https and "
                                            "ftp addresses are opened.")
                                 .arg(boxText(WebBox).trimmed()),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    const QString target =
        index == 0 ? mailAddress(boxText(EmailBox)) : webAddress(boxText(WebBox));
    if (!target.isEmpty())
        OpenWithDefaultProgram(target);
}

void Contactsbook::mnuHelp_Click() {
    OpenWithDefaultProgram(platform::AppPaths::shippedFolder() +
                           QStringLiteral("/ContactsBookHelp.doc"));
}

// --- boxes and small helpers ----------------------------------------------------

QString Contactsbook::boxText(int index) const {
    // txtPers gets no widget for the memo's number, so index 12 must branch off before the array
    // is used.
    return index == MemoBox ? txtMemo->toPlainText() : txtPers[index]->text();
}

void Contactsbook::setBoxText(int index, const QString& text) {
    if (index == MemoBox)
        txtMemo->setPlainText(text);
    else
        TypingLimit::setText(txtPers[index], text);
}

void Contactsbook::clearBoxes() {
    for (int i = 0; i < BoxCount; ++i)
        setBoxText(i, QString());
}

void Contactsbook::setBoxesReadOnly(bool readOnly) {
    for (QLineEdit* box : txtPers)
        box->setReadOnly(readOnly);
    txtMemo->setReadOnly(readOnly);
}

// The caption tells what the button will undo: "Get all posts" after a search, "Disable AddNew"
// while adding.
void Contactsbook::setRestoreButton(bool enabled, const QString& caption) {
    cmdEdit[cmdRestore]->setEnabled(enabled);
    cmdEdit[cmdRestore]->setText(caption);
}

void Contactsbook::dropUnsavedChanges() {
    // A failure may come before an edit has begun or with no record set open, so the cancel is
    // tried only when there is something to cancel.
    if (rsBook->isOpen() && rsBook->isEditing())
        rsBook->cancelUpdate();
}

void Contactsbook::showDbError(const DbError& error) {
    platform::messageBox(this, error.text(), platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

// --- window behaviour -------------------------------------------------------------

void Contactsbook::changeEvent(QEvent* event) {
    // The base class handles the event first, so the window state is settled before it is tested.
    QMainWindow::changeEvent(event);
    // Minimising puts the book away; the tray menu shows it again.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        WindowPlacement::hideInsteadOfMinimise(this);
}

void Contactsbook::closeEvent(QCloseEvent* event) {
    // The book lives as long as its agenda is open; closing it only hides it.
    event->ignore();
    hide();
}
