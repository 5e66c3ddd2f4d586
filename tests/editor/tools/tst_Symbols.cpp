/*
 * Tests the symbol window, from the arithmetic that places the cells to inserting the collected
 * string. SymbolGrid::FillSymbols computes which character codes are in view for a given offset,
 * the window shows them as labels, and its scroll bar moves the offset by whole rows. Pointing at
 * a cell or using the arrow keys highlights it in an enlarged label, a double click or Enter adds
 * it to txtInsert, and the buttons copy that string or insert it into the document active at that
 * moment. Symbol codes run from 33 to 255, with 19 cells to a row.
 */
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "SymbolGrid.h"
#include "WindowCommands.h"
#include "frmSymbols.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

class tst_Symbols : public QObject, MainWindowFixture {
    Q_OBJECT

    frmSymbols* window() { return frmSymbols::showSymbols(mdi); }
    // Reads the character code from the label's dynamic property. A label without that property
    // gives 0.
    static int codeOf(QLabel* cell) { return cell->property("code").toInt(); }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        loadMainWindow();
    }
    void cleanup() {
        // The symbol window goes before the main window it was opened for. With none loaded the
        // pointer is null and nothing happens.
        delete frmSymbols::loaded();
        deleteMainWindow();
    }

    void layoutArithmetic_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("firstCode");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("rows");
        // Codes 33 to 255 are 223 cells, and at 19 to a row they fill 11 rows and part of a
        // twelfth.
        QTest::newRow("top") << 0 << 33 << 223 << 12;
        // Each step skips 19 codes: 33 + 19 = 52, which leaves 204 cells in 11 rows.
        QTest::newRow("one row down") << 1 << 52 << 204 << 11;
        // Three steps skip 57 codes: 33 + 57 = 90, which leaves 166 cells in 9 rows.
        QTest::newRow("last step") << 3 << 90 << 166 << 9;
    }
    void layoutArithmetic() {
        QFETCH(int, step);
        QFETCH(int, firstCode);
        QFETCH(int, cells);
        QFETCH(int, rows);
        int perRow = 0;
        // This call fills in perRow, which is 0 before it. The offset of the second call is step
        // times perRow, so the order matters.
        const SymbolGrid::Layout first = SymbolGrid::FillSymbols(0, perRow);
        QCOMPARE(perRow, 19);
        // Twelve rows in all and nine in view leave three to scroll.
        QCOMPARE(first.HiddenRows, 3);
        const SymbolGrid::Layout layout = SymbolGrid::FillSymbols(step * perRow, perRow);
        QCOMPARE(layout.cells.size(), cells);
        QCOMPARE(layout.cells.first().code, firstCode);
        QCOMPARE(layout.cells.last().code, 255);
        QCOMPARE(layout.cells.last().row, rows);
        QCOMPARE(layout.cells.first().left, 100);
        QCOMPARE(layout.cells.first().top, 355 * 0.3);
        // Neighbours overlap by 20 twips; the 20th cell opens the second row.
        QCOMPARE(layout.cells[1].left, 100 + 295);
        // Index 19 is the twentieth cell: it starts again at the left edge, in row 2, as rows
        // count from 1.
        QCOMPARE(layout.cells[19].left, 100);
        QCOMPARE(layout.cells[19].row, 2);
    }

    void windowShowsTheGrid() {
        frmSymbols* symbols = window();
        QCOMPARE(symbols->CellsPerRow, 19);
        QCOMPARE(symbols->VScroll1->maximum(), 3);
        // One more than the 223 cells: the symbols begin at index 1, so at the top the label at
        // index i shows code 32 + i.
        QCOMPARE(symbols->lblsymbols.size(), 224);
        QCOMPARE(codeOf(symbols->lblsymbols[1]), 33);
        QCOMPARE(symbols->lblsymbols[1]->text(), QStringLiteral("!"));
        QCOMPARE(codeOf(symbols->lblsymbols.last()), 255);
        QCOMPARE(symbols->lblsymbols.last()->text(), QStringLiteral("ÿ"));
        // Code 128 has to appear as the euro sign, its place in Windows-1252. In Unicode that
        // number is a control character.
        QCOMPARE(symbols->lblsymbols[128 - 32]->text(), QStringLiteral("€"));
        QCOMPARE(symbols->windowTitle(), "Insert symbol from " + symbols->DocumentFont);
        QCOMPARE(symbols->lblMessage->text(), QStringLiteral("Symbols contained in: "));
        QVERIFY(symbols->lblBigDisplay->isHidden());
        symbols->VScroll1->setValue(3);
        // Scrolled by three rows, the first label is reused for code 33 + 57 = 90.
        QCOMPARE(codeOf(symbols->lblsymbols[1]), 90);
        QCOMPARE(symbols->lblsymbols[1]->text(), QStringLiteral("Z"));
        QCOMPARE(symbols->lblsymbols.size(), 1 + 166);
        // The scroll range stays that of the full grid. If it shrank with the cells left in view,
        // the last step could not be held.
        QCOMPARE(symbols->VScroll1->maximum(), 3);
    }

    // The handle sits at the top at load and at the bottom at the end, and
    // is as long as the part of the grid in view.
    void scrollBarTheRightWayUp() {
        frmSymbols* symbols = window();
        symbols->show();
        QScrollBar* bar = symbols->VScroll1;
        // Asks the style where it draws a part of the bar. The option is filled in by hand because
        // initStyleOption is protected, and upsideDown must follow the inverted appearance or the
        // handle would be computed at the wrong end.
        const auto part = [bar](QStyle::SubControl which) {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            option.upsideDown = bar->invertedAppearance();
            option.subControls = QStyle::SC_All;
            return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, bar);
        };
        // With a maximum of 3 and a page step of 9 the handle takes 9 / (3 + 9) of the groove,
        // three quarters.
        QCOMPARE(bar->pageStep(), 9); // rows in view of 12
        QCOMPARE(part(QStyle::SC_ScrollBarSlider).top(), part(QStyle::SC_ScrollBarGroove).top());
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(part(QStyle::SC_ScrollBarSlider).bottom(),
                 part(QStyle::SC_ScrollBarGroove).bottom());
        QCOMPARE(codeOf(symbols->lblsymbols.last()), 255);
    }

    // A keyboard user picks symbols: the arrow keys move the highlighted
    // cell (scrolling when it leaves the view), Enter collects it.
    void arrowKeysAndEnter() {
        frmSymbols* symbols = window();
        symbols->show();
        symbols->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(symbols));
        // This corner lies outside the first cell, so the click gives the focus to the holder
        // without picking a symbol.
        QTest::mouseClick(symbols->picHolder, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(QApplication::focusWidget(), symbols->picHolder);
        // Keys go to whichever widget has the focus, so the test fails if the window moves the
        // focus elsewhere.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        press(Qt::Key_Right); // the first cell lights up
        QCOMPARE(symbols->lblBigDisplay->text(), QStringLiteral("!"));
        QVERIFY(!symbols->lblBigDisplay->isHidden());
        press(Qt::Key_Right);
        // The second Right reaches code 34, and Down adds a row of 19: 53, the digit 5.
        press(Qt::Key_Down);
        QCOMPARE(symbols->lblStatus->text(), QStringLiteral("Special Char 53"));
        press(Qt::Key_Return);
        QCOMPARE(symbols->txtInsert->text(), QStringLiteral("5"));
        // Code 53 is in row 2. Nine rows down is row 11, code 53 + 171 = 224. With nine rows in
        // view, the last two steps must scroll, which gives a value of 2.
        for (int i = 0; i < 9; ++i)
            press(Qt::Key_Down);
        QCOMPARE(symbols->VScroll1->value(), 2);
        QCOMPARE(symbols->lblStatus->text(), QStringLiteral("Special Char 224"));
        // Key_Enter is the one on the numeric keypad, Key_Return the main one. Both have to
        // collect.
        press(Qt::Key_Enter);
        QCOMPARE(symbols->txtInsert->text(), QStringLiteral("5à"));
        QCOMPARE(QApplication::focusWidget(), symbols->picHolder);
    }

    void hoverAndCollect() {
        frmSymbols* symbols = window();
        QEvent enter(QEvent::Enter);
        // The event is sent directly, so the test does not depend on where the real pointer is.
        QApplication::sendEvent(symbols->lblsymbols[32], &enter); // code 64
        QVERIFY(!symbols->lblBigDisplay->isHidden());
        QCOMPARE(symbols->lblBigDisplay->text(), QStringLiteral("@"));
        QCOMPARE(symbols->lblStatus->text(), QStringLiteral("Special Char 64"));
        QCOMPARE(symbols->lblBigDisplay->geometry().center(),
                 symbols->lblsymbols[32]->geometry().center());
        // The enlarged label lies centred over the cell and receives the clicks in its place. Each
        // double click adds one symbol, not one per press.
        QTest::mouseDClick(symbols->lblBigDisplay, Qt::LeftButton);
        QTest::mouseDClick(symbols->lblBigDisplay, Qt::LeftButton);
        QCOMPARE(symbols->txtInsert->text(), QStringLiteral("@@"));
        // Entering another control ends the highlight. The event object can be sent again, as
        // sendEvent does not take ownership.
        QApplication::sendEvent(symbols->cmdCopy, &enter);
        QVERIFY(symbols->lblBigDisplay->isHidden());
    }

    void insertIntoTheActiveDocument() {
        frmSymbols* symbols = window();
        frmNotePad* first = mdi->activeDocument();
        first->Text1->setText(QStringLiteral("abc"));
        // Selects the "b", which the inserted symbol replaces. The string stays in the field and
        // can be inserted again.
        first->Text1->setSelStart(1);
        first->Text1->setSelLength(1);
        symbols->txtInsert->setText(QStringLiteral("©"));
        symbols->cmdInsert->click();
        QCOMPARE(first->Text1->Text(), QStringLiteral("a©c"));
        QCOMPARE(symbols->txtInsert->text(), QStringLiteral("©"));
        // Documents switched: the one active now takes the string.
        mdi->NewDocument();
        frmNotePad* second = mdi->activeDocument();
        QVERIFY(second != first);
        symbols->cmdInsert->click();
        QCOMPARE(second->Text1->Text(), QStringLiteral("©"));
        QCOMPARE(first->Text1->Text(), QStringLiteral("a©c"));
        // An empty string deletes the selection.
        mdi->windowCommands->activate(first);
        first->Text1->setSelStart(0);
        // Selects "a©", so inserting nothing leaves only "c".
        first->Text1->setSelLength(2);
        symbols->txtInsert->clear();
        symbols->cmdInsert->click();
        QCOMPARE(first->Text1->Text(), QStringLiteral("c"));
    }

    void insertNeedsATextControl() {
        frmSymbols* symbols = window();
        frmNotePad* document = mdi->activeDocument();
        document->Text1->setText(QStringLiteral("abc"));
        // The document's focused control takes no text.
        auto* other = new QPushButton(document);
        other->show();
        other->setFocus();
        // Makes sure the button really is the document's focus widget; otherwise the unchanged
        // text below would prove nothing.
        QCOMPARE(document->focusWidget(), other);
        symbols->txtInsert->setText(QStringLiteral("x"));
        symbols->cmdInsert->click();
        QCOMPARE(document->Text1->Text(), QStringLiteral("abc"));
    }

    void copyAndEscape() {
        frmSymbols* symbols = window();
        symbols->txtInsert->setText(QStringLiteral("§"));
        symbols->cmdCopy->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("§"));
        // Emptied in between, so the second comparison can succeed only if Escape copies the
        // string itself.
        QApplication::clipboard()->clear();
        symbols->activateWindow();
        QTest::keyClick(symbols->txtInsert, Qt::Key_Escape);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("§"));
    }

    void fontListFilledOnFirstDropDown() {
        // Set before the window opens, which takes its font from the document. The last family
        // differs from the first one in the list whenever there are several.
        mdi->activeDocument()->Text1->setFont(QFont(QFontDatabase::families().last()));
        frmSymbols* symbols = window();
        QCOMPARE(symbols->DocumentFont, QFontDatabase::families().last());
        // Until the list is first dropped down it holds the document's font alone, and filling it
        // must not change the choice.
        QCOMPARE(symbols->cboFonts->count(), 1);
        QCOMPARE(symbols->cboFonts->currentText(), symbols->DocumentFont);
        symbols->cboFonts->showPopup();
        symbols->cboFonts->hidePopup();
        QVERIFY(symbols->FontListFilled);
        QVERIFY(symbols->cboFonts->count() > 1);
        QCOMPARE(symbols->cboFonts->currentText(), symbols->DocumentFont);
        // Takes the first font unless that is the document's own, then the second. The check for
        // more than one entry makes index 1 valid.
        const QString other = symbols->cboFonts->itemText(0) == symbols->DocumentFont
                                  ? symbols->cboFonts->itemText(1)
                                  : symbols->cboFonts->itemText(0);
        symbols->chooseFont(other);
        QCOMPARE(symbols->lblsymbols[5]->font().family(), other);
        QCOMPARE(symbols->txtInsert->font().family(), other);
        QCOMPARE(symbols->windowTitle(), "Insert symbol from " + other);
    }

    // Centred over the main window, not over its menu bar at the corner.
    void menuOpensTheWindow() {
        mdi->setGeometry(300, 200, 900, 700);
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        mdi->activeDocument()->findChild<QAction*>("mnuInsSymbol")->trigger();
        // The local name hides window(), which would open the window itself. loaded() only finds
        // the one the menu has opened.
        frmSymbols* window = frmSymbols::loaded();
        QVERIFY(window && window->isVisible());
        const QPoint centre = mdi->geometry().center();
        QVERIFY2((window->geometry().center() - centre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(window->x()).arg(window->y())));
    }
};

QTEST_MAIN(tst_Symbols)
#include "tst_Symbols.moc"
