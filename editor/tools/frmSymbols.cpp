/*
 * Shows a scrolling grid of one font's characters, enlarges the one under the mouse or keyboard,
 * and collects chosen characters in a line that can be inserted into the active document or
 * copied. Form_Load, the constructor's last step, takes the document's font and lays out the grid.
 * FillSymbols makes one label per cell, and VScroll1_Change rebuilds them after a scroll. Mouse
 * events reach hoverCell through eventFilter, keys through gridKey. Both share HoverCell, an index
 * into lblsymbols, where entry 0 is a hidden template and real cells start at 1.
 */
#include "frmSymbols.h"

#include "ActiveTextBox.h"
#include "BannerPicture.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "RichTextBox.h"
#include "SymbolGrid.h"
#include "ToolWindowPlace.h"
#include "Twips.h"
#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Becomes null by itself when the window is deleted on close, so loaded() then returns nullptr and
// showSymbols builds a new window.
QPointer<frmSymbols> symbolsWindow;

// A font list that tells when it is about to drop down.
class FontCombo : public QComboBox {
public:
    std::function<void()> dropDown;
    // The callback runs before the base class opens the list, so entries it adds are already there
    // when the list appears.
    void showPopup() override {
        if (dropDown)
            dropDown();
        QComboBox::showPopup();
    }
};

// `code` is a Windows-1252 byte, 0 to 255; the cast would drop higher bits. In that code page 128
// is the euro sign, U+20AC, so the number cannot be used as a Unicode value directly.
QString characterOf(int code) {
    return QString(QChar(char16_t(encoding::fromWindows1252(static_cast<unsigned char>(code)))));
}

} // namespace

frmSymbols::frmSymbols(EditorFrame* mdi)
    : QWidget(mdi, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main(mdi) {
    setObjectName(QStringLiteral("frmSymbols"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picBorder = new BannerPicture(QStringLiteral("Quillo Insert Symbol"));
    lblLabel = new QLabel(QStringLiteral("Insert string:"));
    txtInsert = new QLineEdit;
    txtInsert->setObjectName(QStringLiteral("txtInsert"));
    lblLabel->setBuddy(txtInsert);
    lblMessage = new QLabel;
    auto* fonts = new FontCombo;
    fonts->dropDown = [this] { fillFontList(); };
    cboFonts = fonts;
    cboFonts->setObjectName(QStringLiteral("cboFonts"));
    cboFonts->setAccessibleName(QStringLiteral("Font of the symbols"));
    lblMessage->setBuddy(cboFonts);

    picHolder = new QWidget;
    picHolder->setObjectName(QStringLiteral("picHolder"));
    picHolder->setAccessibleName(QStringLiteral("Symbols"));
    picHolder->setFocusPolicy(Qt::StrongFocus);
    picHolder->installEventFilter(this);
    picHolder->setAutoFillBackground(true);
    QPalette white = picHolder->palette();
    white.setColor(QPalette::Window, Qt::white);
    picHolder->setPalette(white);
    picHolder->setFixedSize(Twips::toPixels(this, SymbolGrid::GridWidth),
                            Twips::toPixels(this, SymbolGrid::GridHeight));

    // Entry 0 of lblsymbols, kept hidden: FillSymbols copies size, font, frame and palette from
    // it, and removeCells leaves it in place.
    auto* cellTemplate = new QLabel(picHolder);
    cellTemplate->setObjectName(QStringLiteral("lblsymbols"));
    cellTemplate->setAlignment(Qt::AlignCenter);
    cellTemplate->setFrameShape(QFrame::Box);
    cellTemplate->setAutoFillBackground(true);
    cellTemplate->setPalette(white);
    cellTemplate->setFont(QFont(QStringLiteral("Tahoma"), 10));
    cellTemplate->resize(Twips::toPixels(this, SymbolGrid::CellWidth),
                         Twips::toPixels(this, SymbolGrid::CellHeight));
    cellTemplate->hide();
    lblsymbols << cellTemplate;

    lblBigDisplay = new QLabel(picHolder);
    lblBigDisplay->setObjectName(QStringLiteral("lblBigDisplay"));
    lblBigDisplay->setAlignment(Qt::AlignCenter);
    lblBigDisplay->setFrameShape(QFrame::Box);
    lblBigDisplay->setAutoFillBackground(true);
    lblBigDisplay->setPalette(
        QPalette(palette().color(QPalette::ToolTipText), palette().color(QPalette::ToolTipBase)));
    lblBigDisplay->setFont(QFont(QStringLiteral("Tahoma"), 24));
    lblBigDisplay->resize(Twips::toPixels(this, 675), Twips::toPixels(this, 720));
    lblBigDisplay->hide();
    lblBigDisplay->installEventFilter(this);

    VScroll1 = new QScrollBar(Qt::Vertical);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setAccessibleName(QStringLiteral("Scroll the symbols"));
    VScroll1->setFixedHeight(picHolder->height());
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmSymbols::VScroll1_Change);
    lblStatus = new QLabel;
    lblStatus->setAccessibleDescription(QStringLiteral("The character under the mouse"));

    cmdInsert = new QPushButton(QStringLiteral("Insert"));
    cmdCopy = new QPushButton(QStringLiteral("Copy"));
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    connect(cmdInsert, &QPushButton::clicked, this, &frmSymbols::cmdInsert_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmSymbols::cmdCopy_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // textActivated comes from a choice by the user, so setting the index in Form_Load or
    // fillFontList does not run chooseFont; Form_Load calls it directly.
    connect(cboFonts, &QComboBox::textActivated, this, &frmSymbols::chooseFont);

    auto* top = new QGridLayout;
    top->addWidget(lblLabel, 0, 0);
    top->addWidget(txtInsert, 0, 1);
    top->addWidget(lblMessage, 1, 0);
    top->addWidget(cboFonts, 1, 1);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(picHolder);
    grid->addWidget(VScroll1);
    grid->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdClose);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addLayout(top);
    body->addLayout(grid);
    body->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);
    // Moving over anything but the grid hides the enlarged character.
    for (QWidget* other : std::initializer_list<QWidget*>{this, txtInsert, lblLabel, lblMessage,
                                                          lblStatus, cmdInsert, cmdCopy, cmdClose})
        other->installEventFilter(this);
    setFixedSize(sizeHint());
    Form_Load();
}

frmSymbols* frmSymbols::loaded() {
    return symbolsWindow;
}

frmSymbols* frmSymbols::showSymbols(EditorFrame* main) {
    if (!symbolsWindow)
        symbolsWindow = new frmSymbols(main);
    ToolWindowPlace::placeAtFirstShow(symbolsWindow, main);
    symbolsWindow->show();
    symbolsWindow->raise();
    symbolsWindow->activateWindow();
    return symbolsWindow;
}

// `loading` keeps VScroll1_Change from rebuilding the grid while the scroll bar is set up. The
// template must have its family before FillSymbols, because the cells copy its font, and
// HiddenRows is known only after that call, so the scroll range follows it.
void frmSymbols::Form_Load() {
    loading = true;
    FontListFilled = false;
    DocumentWindow* document = main ? main->activeDocument() : nullptr;
    DocumentFont = document ? document->Text1->Font().family() : font().family();
    setCaptionFont(DocumentFont);
    lblMessage->setText(QStringLiteral("Symbols contained in: "));
    QFont cellFont = lblsymbols[0]->font();
    cellFont.setFamily(DocumentFont);
    lblsymbols[0]->setFont(cellFont);
    QFont bigFont = lblBigDisplay->font();
    bigFont.setFamily(DocumentFont);
    lblBigDisplay->setFont(bigFont);
    CellsPerRow = 0;
    FillSymbols(0);
    VScroll1->setMaximum(HiddenRows);
    VScroll1->setMinimum(0);
    // One step is one row; a page is the rows in view, so the handle's
    // length and place show the part of the grid in view.
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(std::max(1, rowCount() - HiddenRows));
    HoverCell = 0;
    cboFonts->addItem(DocumentFont);
    cboFonts->setCurrentIndex(0);
    chooseFont(DocumentFont);
    loading = false;
}

void frmSymbols::setCaptionFont(const QString& family) {
    setWindowTitle(QStringLiteral("Insert symbol from ") + family);
}

// Adds cells without removing the old ones, so removeCells must come first on a refill.
// `startnumber` is the count of cells skipped from the start of the set, a whole number of rows.
void frmSymbols::FillSymbols(int startnumber) {
    picHolder->setUpdatesEnabled(false);
    QLabel* cellTemplate = lblsymbols[0];
    cellTemplate->move(-5000, cellTemplate->y());
    const SymbolGrid::Layout layout = SymbolGrid::FillSymbols(startnumber, CellsPerRow);
    HiddenRows = layout.HiddenRows;
    for (const SymbolGrid::Cell& cell : layout.cells) {
        auto* label = new QLabel(characterOf(cell.code), picHolder);
        label->setAlignment(cellTemplate->alignment());
        label->setFrameShape(cellTemplate->frameShape());
        label->setAutoFillBackground(true);
        label->setPalette(cellTemplate->palette());
        label->setFont(cellTemplate->font());
        label->setProperty("code", cell.code);
        label->setGeometry(Twips::toPixels(this, cell.left),
                           Twips::toPixels(this, qRound(cell.top)), cellTemplate->width(),
                           cellTemplate->height());
        label->installEventFilter(this);
        label->show();
        lblsymbols << label;
    }
    // The new labels were created after the enlarged one and so lie above it; this puts it back on
    // top.
    lblBigDisplay->raise();
    picHolder->setUpdatesEnabled(true);
}

void frmSymbols::removeCells() {
    while (lblsymbols.size() > 1)
        delete lblsymbols.takeLast();
}

// The scroll value is a row: row 3 at 20 cells per row starts at cell 60. HoverCell is left as it
// is and now means whatever cell sits in the same place. Focus goes to the grid so that the arrow
// keys work after the bar was used.
void frmSymbols::VScroll1_Change(int value) {
    if (!loading) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        removeCells();
        FillSymbols(value * CellsPerRow);
        QApplication::restoreOverrideCursor();
    }
    lblBigDisplay->hide();
    picHolder->setFocus();
}

void frmSymbols::hoverCell(int n) {
    if (n < 1 || n >= lblsymbols.size())
        return;
    QLabel* cell = lblsymbols[n];
    // Centres the enlarged label on the cell: a cell at x = 100 that is 21 wide, under a label 45
    // wide, gives 100 - 24 / 2 = 88.
    lblBigDisplay->move(cell->x() - (lblBigDisplay->width() - cell->width()) / 2,
                        cell->y() - (lblBigDisplay->height() - cell->height()) / 2);
    lblBigDisplay->setText(cell->text());
    lblBigDisplay->show();
    lblBigDisplay->raise();
    HoverCell = n;
    lblStatus->setText(QStringLiteral("Special Char ") +
                       QString::number(cell->property("code").toInt()));
}

// Also called by gridKey for Enter. HoverCell is 0 until a cell has been highlighted, and the
// template must not be collected, so nothing is added then.
void frmSymbols::lblBigDisplay_DblClick() {
    if (HoverCell >= 1 && HoverCell < lblsymbols.size())
        txtInsert->setText(txtInsert->text() + lblsymbols[HoverCell]->text());
}

void frmSymbols::cmdInsert_Click() {
    picHolder->setFocus();
    if (RichTextBox* box = ActiveTextBox::of(main))
        ActiveTextBox::insert(box, txtInsert->text());
    lblBigDisplay->hide();
}

void frmSymbols::cmdCopy_Click() {
    QApplication::clipboard()->setText(txtInsert->text());
    picHolder->setFocus();
}

// Fills the list at the first drop-down only. Until then it holds just DocumentFont, so selecting
// that entry again after the refill loses no choice of the user.
void frmSymbols::fillFontList() {
    if (FontListFilled)
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cboFonts->clear();
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    cboFonts->addItems(families);
    FontListFilled = true;
    QApplication::restoreOverrideCursor();
    const int index = cboFonts->findText(DocumentFont);
    if (index >= 0)
        cboFonts->setCurrentIndex(index);
}

void frmSymbols::chooseFont(const QString& family) {
    lblBigDisplay->hide();
    // The template stands for all cells, which share one family. The loop includes the template,
    // so cells made later by scrolling get the new font too.
    if (lblsymbols[0]->font().family() != family) {
        for (QLabel* cell : lblsymbols) {
            QFont cellFont = cell->font();
            cellFont.setFamily(family);
            cell->setFont(cellFont);
        }
    }
    QFont bigFont = lblBigDisplay->font();
    bigFont.setFamily(family);
    lblBigDisplay->setFont(bigFont);
    setCaptionFont(lblBigDisplay->font().family());
    QFont insertFont = txtInsert->font();
    insertFont.setFamily(family);
    txtInsert->setFont(insertFont);
    lblBigDisplay->hide();
}

// Esc is the Copy button's key.
void frmSymbols::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        cmdCopy->click();
    else
        QWidget::keyPressEvent(event);
}

// Rounds up: 100 cells at 30 per row give 129 / 30 = 4 rows. While CellsPerRow is 0 the answer is
// 1, which avoids a division by zero.
int frmSymbols::rowCount() const {
    return CellsPerRow > 0 ? (SymbolGrid::MaxCells + CellsPerRow - 1) / CellsPerRow : 1;
}

// The arrow keys move the highlighted cell (the enlarged character) and
// scroll the grid to keep it in view; Enter collects its character.
bool frmSymbols::gridKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        lblBigDisplay_DblClick();
        return true;
    }
    const int firstCode = SymbolGrid::FirstCode + VScroll1->value() * CellsPerRow;
    // Read before any scrolling, because setValue below rebuilds the labels at once and the old
    // index would then name another character.
    int code = HoverCell >= 1 && HoverCell < lblsymbols.size()
                   ? lblsymbols[HoverCell]->property("code").toInt()
                   : firstCode;
    // With nothing enlarged, Right or Down shows the current cell without moving, so the first
    // press on a fresh grid lands on its first cell; Left and Up move even then. A step of 0 means
    // some other key, which is left to the caller.
    if (!lblBigDisplay->isHidden() || key == Qt::Key_Left || key == Qt::Key_Up) {
        const int step = key == Qt::Key_Left    ? -1
                         : key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up    ? -CellsPerRow
                         : key == Qt::Key_Down  ? CellsPerRow
                                                : 0;
        if (step == 0)
            return false;
        code = std::clamp(code + step, int(SymbolGrid::FirstCode), int(SymbolGrid::LastCode));
    } else if (key != Qt::Key_Right && key != Qt::Key_Down) {
        return false;
    }
    // Scrolls just far enough: with 10 rows in view from row 0, going to row 10 sets the bar to 10
    // - 10 + 1 = 1, while a row above the view becomes the top one.
    const int row = (code - SymbolGrid::FirstCode) / CellsPerRow;
    const int rowsInView = VScroll1->pageStep();
    if (row < VScroll1->value())
        VScroll1->setValue(row);
    else if (row >= VScroll1->value() + rowsInView)
        VScroll1->setValue(row - rowsInView + 1);
    // A scroll hides the enlarged label, so it is shown again here. The + 1 skips the template: at
    // 20 per row and scrolled by 1, offset 25 from FirstCode is index 25 - 20 + 1 = 6.
    hoverCell(code - (SymbolGrid::FirstCode + VScroll1->value() * CellsPerRow) + 1);
    return true;
}

bool frmSymbols::eventFilter(QObject* watched, QEvent* event) {
    // Keypad keys carry KeypadModifier, so that one is allowed; with Ctrl, Shift or Alt held the
    // key is not taken as a grid key.
    if (watched == picHolder && event->type() == QEvent::KeyPress &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) &&
        gridKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (event->type() == QEvent::Enter) {
        // Compared as objects: the watched widget need not be a label.
        const auto cell = std::find(lblsymbols.cbegin(), lblsymbols.cend(), watched);
        const int n = cell == lblsymbols.cend() ? -1 : int(cell - lblsymbols.cbegin());
        // The enlarged label covers the cell it shows, so entering it must not hide it, or it
        // would flicker under the mouse. For the same reason the double click is caught on that
        // label and not on the cell.
        if (n >= 1)
            hoverCell(n);
        else if (watched != lblBigDisplay)
            lblBigDisplay->hide();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == lblBigDisplay) {
        lblBigDisplay_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
