/*
 * Drives the print preview dialog through its controls and handlers, with a PDF printer and
 * scripted answers in place of a user. init() resets the settings, the shared printer and the
 * prompt before every run; the test then loads a main window, and cleanup() destroys window and
 * prompt. Most tests take a loaded preview on document 1 from open(), while those that close the
 * document or cancel during loading call Form_Load() themselves, because they expect it to return
 * false. The preview is local to its test, so it is gone before cleanup() deletes the document it
 * shows.
 */
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PdfWords.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmDocPreview.h"
#include "modPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

using platform::ScriptedPrompt;

// The print preview: page count and list, page buttons, the five zoom
// levels with their sizes and buttons, scrolling and layout, Print.
class tst_frmDocPreview : public QObject, MainWindowFixture {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

    // Loads the main window, fills document 1 and returns the preview with Form_Load() already
    // run. Call it once per test, since each call loads the main window anew.
    std::unique_ptr<frmDocPreview> open(const QString& text) {
        loadMainWindow();
        frmNotePad* doc = document(1);
        // Family and size are fixed for both boxes, so that the number of lines on a page does not
        // follow the application's default font.
        const QFont font("DejaVu Sans Mono", 10);
        doc->Text1->setFont(font);
        doc->rtfTmp->setFont(font);
        doc->Text1->setText(text);
        auto preview = std::make_unique<frmDocPreview>(doc);
        preview->resize(700, 600);
        // QVERIFY leaves its function with a plain return, which does not compile where a value is
        // returned; hence the lambda. A failure is recorded, but open() still hands back the
        // preview and the test goes on.
        [&] { QVERIFY(preview->Form_Load()); }();
        return preview;
    }

    static QString lines(int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QString("line %1").arg(i);
        return list.join("\r\n");
    }

    // Previous comes first, then next: {false, true} means the first of several pages, {false,
    // false} a single page.
    static QList<bool> pageButtons(const frmDocPreview& preview) {
        return {preview.cmdPrevPage->isEnabled(), preview.cmdNextPage->isEnabled()};
    }

private slots:
    // Qt Test runs this once, and runs no test at all when it fails.
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    // Runs before each test and each data row. The printer is one shared object, so format, paper
    // and orientation are set again here, or a change made by one test would reach the next.
    void init() {
        resetSettings();
        prompt = new ScriptedPrompt;
        QPrinter& printer = modPrint::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.filePath("preview.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // The file the user names in the print dialog.
        prompt->onPrinterChosen = [this](QPrinter& chosen) {
            chosen.setOutputFileName(home.filePath("preview.pdf"));
        };
    }
    // The main window goes first, so the prompt outlives everything the window does while it is
    // being destroyed.
    void cleanup() {
        deleteMainWindow();
        delete prompt;
    }

    void onePageDocument() {
        auto preview = open("short");
        QCOMPARE(preview->TotalPages, 1);
        QCOMPARE(pageButtons(*preview), QList<bool>({false, false}));
        QCOMPARE(preview->cboPageNo->count(), 1);
        QCOMPARE(preview->cboPageNo->currentText(), QString("1"));
        QCOMPARE(preview->panel1->text(), QString("Page 1"));
        QCOMPARE(preview->panel2->text(), QString("Total Pages: 1"));
        QCOMPARE(preview->windowTitle(), QString("Preview"));
        // Opening starts at "25".
        QCOMPARE(preview->ZoomLevel, 5);
        QCOMPARE(preview->cboScale->currentText(), QString("25"));
        QVERIFY(preview->cmdZoomIn->isEnabled());
        QVERIFY(!preview->cmdZoomOut->isEnabled());
        // Pic counts from 0 and ZoomLevel from 1, so level 5 is Pic[4]. The dialog itself is not
        // shown here, which makes isVisible() false for all its children; isHidden() still tells
        // which picture was switched off.
        QVERIFY(!preview->Pic[4]->isHidden());
        for (int level = 1; level <= 4; ++level)
            QVERIFY(preview->Pic[level - 1]->isHidden());
        QVERIFY(prompt->messages().isEmpty());
    }

    // Takes PicX as the full-size page, checks it against the printer's page layout, then measures
    // each picture against it.
    void zoomSizes() {
        auto preview = open("short");
        const QSize full = preview->PicX.size();
        // The full-size page is the printable area at the screen's resolution.
        const QRectF printable = modPrint::Printer().pageLayout().paintRect(QPageLayout::Inch);
        const double dpi = preview->logicalDpiX();
        // One pixel of slack covers the step from inches times dots per inch to whole pixels.
        QVERIFY(qAbs(full.width() - printable.width() * dpi) <= 1);
        QVERIFY(qAbs(full.height() - printable.height() * dpi) <= 1);
        QCOMPARE(preview->Pic[1]->size(), full);
        // These scale the sides, not the area. Only "150" speaks of area: each side grows by the
        // root of 1.5, about 1.2247, while "50" halves both sides. A page 800 pixels wide gives
        // 980, 800, 600, 400 and 200.
        const double factors[] = {std::sqrt(1.5), 1, 0.75, 0.5, 0.25};
        for (int level = 1; level <= 5; ++level) {
            const QSize size = preview->Pic[level - 1]->size();
            QVERIFY2(qAbs(size.width() - full.width() * factors[level - 1]) <= 1,
                     qPrintable(QString::number(level)));
            QVERIFY(qAbs(size.height() - full.height() * factors[level - 1]) <= 1);
            // The label is exactly as large as its pixmap, so no part of the page is cut off and
            // no empty edge is left.
            QCOMPARE(preview->Pic[level - 1]->pixmap().size(), size);
        }
        // Level 1 holds 1.5 times the page's area.
        const QSize big = preview->Pic[0]->size();
        // The cast comes first, so the product and the division are done in double. The slack
        // covers rounding of the two sides: 800 x 1000 becomes 980 x 1225, a ratio of 1.5006.
        QVERIFY(qAbs(double(big.width()) * big.height() / (full.width() * full.height()) - 1.5) <
                0.01);
    }

    void zoomButtons() {
        auto preview = open("short");
        const QString expected[] = {"150", "100", "75", "50", "25"};
        // Opening leaves the preview at level 5, so the first click gives 4. Inside the loop
        // Pic[level - 1] is the picture now shown and Pic[level] the one just left.
        for (int level = 4; level >= 1; --level) {
            preview->cmdZoomIn->click();
            QCOMPARE(preview->ZoomLevel, level);
            QCOMPARE(preview->cboScale->currentText(), expected[level - 1]);
            QCOMPARE(preview->cmdZoomIn->isEnabled(), level != 1);
            QVERIFY(preview->cmdZoomOut->isEnabled());
            QVERIFY(!preview->Pic[level - 1]->isHidden());
            QVERIFY(preview->Pic[level]->isHidden());
        }
        // The handler is called directly because click() does nothing on a disabled button; this
        // way the handler's own limit is tested too.
        preview->cmdZoomIn_Click(); // nothing at level 1
        QCOMPARE(preview->ZoomLevel, 1);
        preview->cmdZoomOut->click();
        QCOMPARE(preview->ZoomLevel, 2);
        QVERIFY(preview->cmdZoomIn->isEnabled());
        // The zoom list: "25" turns Zoom Out off, "150" Zoom In.
        preview->cboScale->setCurrentIndex(4);
        // Calling the handler stands for the user's choice, so the check does not depend on which
        // signal setCurrentIndex() sends. List index 4 is level 5, index 0 level 1.
        preview->cboScale_Click();
        QCOMPARE(preview->ZoomLevel, 5);
        QVERIFY(preview->cmdZoomIn->isEnabled());
        QVERIFY(!preview->cmdZoomOut->isEnabled());
        preview->cmdZoomOut_Click(); // nothing at level 5
        QCOMPARE(preview->ZoomLevel, 5);
        preview->cboScale->setCurrentIndex(0);
        preview->cboScale_Click();
        QVERIFY(!preview->cmdZoomIn->isEnabled());
        QVERIFY(preview->cmdZoomOut->isEnabled());
    }

    // Walks forward, to the end and back, comparing button states and drawn images. The exact page
    // count depends on font metrics, so the test asks for at least three pages and works from
    // TotalPages.
    void pagesAndTheirButtons() {
        auto preview = open(lines(160));
        const int pages = preview->TotalPages;
        QVERIFY(pages >= 3);
        QCOMPARE(preview->cboPageNo->count(), pages);
        QCOMPARE(preview->cboPageNo->itemText(pages - 1), QString::number(pages));
        QCOMPARE(pageButtons(*preview), QList<bool>({false, true}));
        // A copy of the image, which keeps the first page's pixels when PicX is drawn again.
        const QImage first = preview->PicX;
        preview->cmdPrevPage_Click(); // nothing on page 1
        QCOMPARE(preview->cboPageNo->currentIndex(), 0);
        preview->cmdNextPage->click();
        QCOMPARE(preview->panel1->text(), QString("Page 2"));
        QCOMPARE(pageButtons(*preview), QList<bool>({true, true}));
        const QImage second = preview->PicX;
        QVERIFY(second != first);
        preview->cboPageNo->setCurrentIndex(pages - 1);
        preview->cboPageNo_Click();
        QCOMPARE(preview->panel1->text(), QString("Page %1").arg(pages));
        QCOMPARE(pageButtons(*preview), QList<bool>({true, false}));
        preview->cmdNextPage_Click(); // nothing on the last page
        QCOMPARE(preview->cboPageNo->currentIndex(), pages - 1);
        // A page drawn again from its kept start looks the same.
        preview->cmdPrevPage->click();
        QCOMPARE(preview->cboPageNo->currentIndex(), pages - 2);
        // With exactly three pages this is the page already shown, as pages - 2 is 1; with more it
        // is a jump back. Either way the image must match the one taken on the way forward.
        preview->cboPageNo->setCurrentIndex(1);
        preview->cboPageNo_Click();
        QCOMPARE(preview->PicX, second);
        preview->cboPageNo_Click(); // the page already shown is drawn again
        QCOMPARE(preview->PicX, second);
    }

    // Works at "150" first, where the page is taller than the view, then at "25", where all of it
    // fits.
    void scrollingAndLayout() {
        auto preview = open("short");
        preview->cboScale->setCurrentIndex(0);
        preview->cboScale_Click();
        QLabel* picture = preview->Pic[0];
        QWidget* view = preview->PicZ;
        // The range is the part of the picture that does not fit: 1255 pixels in a view of 500
        // give 755. There is no qMax here, so the check also needs a picture at least as tall as
        // the view.
        QCOMPARE(preview->VScroll1->maximum(), picture->height() - view->height());
        QCOMPARE(preview->HScroll1->maximum(), qMax(0, picture->width() - view->width()));
        // A tenth and a hundredth of the range, cut to whole numbers, plus one: a range of 755
        // gives 76 and 8. The added one keeps both steps above zero when there is nothing to
        // scroll.
        QCOMPARE(preview->VScroll1->pageStep(), int(preview->VScroll1->maximum() * 0.1) + 1);
        QCOMPARE(preview->VScroll1->singleStep(), int(preview->VScroll1->maximum() * 0.01) + 1);
        // A scroll bar clamps its value to its range, so the picture reaches -100 only if it is at
        // least 100 pixels taller than the view.
        preview->VScroll1->setValue(100);
        QCOMPARE(picture->y(), -100);
        // Centred across, or moved by the horizontal bar when wider.
        QCOMPARE(picture->x(), view->width() / 2 - picture->width() / 2);
        // At 25 % the page fits: no scrolling, centred.
        preview->cboScale->setCurrentIndex(4);
        preview->cboScale_Click();
        QCOMPARE(preview->VScroll1->maximum(), 0);
        // Each half is cut to a whole number before subtracting, and the order matters by a pixel:
        // a view of 654 and a picture of 245 give 327 - 122 = 205, while half the difference would
        // give 204.
        QCOMPARE(preview->Pic[4]->x(), view->width() / 2 - preview->Pic[4]->width() / 2);
        // A window too small inside is not laid out.
        const QRect before = view->geometry();
        preview->resize(100, 60);
        QCOMPARE(view->geometry(), before);
    }

    void printFromThePreview() {
        auto preview = open("short");
        // The answer is queued before the click, because the click runs the dialog and the
        // printing before it returns.
        prompt->queue(true);
        preview->cmdPrint->click();
        QCOMPARE(int(prompt->last().kind), int(ScriptedPrompt::Kind::Printer));
        QCOMPARE(preview->result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(home.filePath("preview.pdf")));
    }

    void toolbarAndMenuOpenIt() {
        loadMainWindow();
        for (int way = 0; way < 2; ++way) {
            QString title;
            // Loading lets events run before the window is shown: wait for it.
            QTimer closer;
            // The lambda writes to title by reference. The timer is declared after title and so
            // destroyed before it, and no tick can reach a dead string.
            connect(&closer, &QTimer::timeout, this, [&] {
                // Ticks that find no modal window do nothing, and the timer keeps repeating until
                // one appears.
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    title = modal->windowTitle();
                    modal->close();
                }
            });
            // The calls below return only when the preview has closed, so the timer must be
            // running beforehand; it fires inside the dialog's own event loop.
            closer.start(10);
            if (way == 0)
                mdi->toolbar->click("PrintPreview");
            else
                document(1)->findChild<QAction*>("mnuPrintPreview")->trigger();
            QCOMPARE(title, QString("Preview"));
        }
    }

    // Shows the preview as a window with the focus where a user's click
    // or Tab would put it.
    static QWidget* showWithFocusOn(frmDocPreview& preview, QWidget* target) {
        // Modality takes effect when a window is shown, so it is set before show(). Unlike exec(),
        // show() returns and leaves the test in control.
        preview.setWindowModality(Qt::ApplicationModal); // as it opens
        preview.show();
        // Focus reaches a widget only in the active window, so activation is awaited first. The
        // lambda is there because the QTRY macros return without a value; after a failure the
        // function still goes on.
        [&] {
            QTRY_VERIFY(QTest::qWaitForWindowExposed(&preview));
            preview.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&preview));
        }();
        // The widget that really has the focus is returned, not the target, so the caller can
        // check that it got there.
        target->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget();
    }

    // Each row puts the focus elsewhere, because a combo box uses the paging, Home and End keys
    // itself: on the zoom list they would change the scale instead of the page.
    void pageKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("on a button") << "cmdZoomIn";
        QTest::newRow("on the page list") << "cboPageNo";
        QTest::newRow("on the zoom list") << "cboScale";
    }
    void pageKeys() {
        QFETCH(QString, focus);
        auto preview = open(lines(300));
        QVERIFY(preview->TotalPages >= 4);
        QWidget* focused = showWithFocusOn(*preview, preview->findChild<QWidget*>(focus));
        QVERIFY2(focused->objectName() == focus, focused->metaObject()->className());
        // Turns the list's index, counted from 0, into the page number, counted from 1.
        const auto shown = [&] { return preview->cboPageNo->currentIndex() + 1; };
        // The focused widget is asked for again before each key, as a real key press goes to
        // whichever widget has the focus by then.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(shown(), 2);
        QCOMPARE(preview->panel1->text(), QString("Page 2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(shown(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(shown(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(shown(), preview->TotalPages);
        QVERIFY(!preview->cmdNextPage->isEnabled());
        // Paging past the last page stays there and does not wrap round to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(shown(), preview->TotalPages);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(shown(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(shown(), 1);
        // The zoom stays where it was.
        QCOMPARE(preview->ZoomLevel, 5);
    }

    // A wheel turn over the page, where the mouse is.
    static void turnWheel(frmDocPreview& preview, int notches,
                          Qt::KeyboardModifiers modifiers = {}) {
        const QPoint global = preview.PicZ->mapToGlobal(
            QPoint(preview.PicZ->width() / 2, preview.PicZ->height() / 2));
        // The event goes to the innermost child at that point, as a real turn would, and its
        // position must be given in that child's own coordinates.
        QWidget* under = preview.childAt(preview.mapFromGlobal(global));
        QVERIFY(under);
        // Qt reports 120 for one notch. Positive notches turn away from the user, which means up,
        // the previous page or zooming in; several notches arrive as one event, so 3 sends 360.
        QWheelEvent wheel(under->mapFromGlobal(global), global, QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // As from the window system: on to the parents while they ignore it.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(under, &wheel);
    }

    void wheelScrollsTurnsAndZooms() {
        auto preview = open(lines(300));
        showWithFocusOn(*preview, preview->cmdZoomIn);
        const auto shown = [&] { return preview->cboPageNo->currentIndex() + 1; };
        // At 25 % the page fits: the wheel turns pages.
        QCOMPARE(preview->VScroll1->maximum(), 0);
        turnWheel(*preview, -1);
        QCOMPARE(shown(), 2);
        turnWheel(*preview, 1);
        QCOMPARE(shown(), 1);
        // Page 1 is already shown, so one more turn up changes nothing.
        turnWheel(*preview, 1);
        QCOMPARE(shown(), 1);
        // Ctrl zooms, a level a notch.
        turnWheel(*preview, 1, Qt::ControlModifier);
        QCOMPARE(preview->ZoomLevel, 4);
        QCOMPARE(preview->cboScale->currentText(), QString("50"));
        // One event of three notches must move three levels, from 4 to 1.
        turnWheel(*preview, 3, Qt::ControlModifier);
        QCOMPARE(preview->ZoomLevel, 1);
        turnWheel(*preview, -1, Qt::ControlModifier);
        QCOMPARE(preview->ZoomLevel, 2);
        turnWheel(*preview, 1, Qt::ControlModifier);
        QCOMPARE(preview->ZoomLevel, 1);
        // At 150 % the wheel scrolls the page, then turns to the next one.
        QVERIFY(preview->VScroll1->maximum() > 0);
        turnWheel(*preview, -1);
        QCOMPARE(shown(), 1);
        QVERIFY(preview->VScroll1->value() > 0);
        // How far a notch scrolls is left open, so the loop turns until the bar is at its end; the
        // bound of 200 stops it if the bar never gets there.
        for (int i = 0; i < 200 && preview->VScroll1->value() < preview->VScroll1->maximum(); ++i)
            turnWheel(*preview, -1);
        QCOMPARE(shown(), 1);
        // The turn that reaches the bottom still stays on page 1; only the next one changes the
        // page, which then starts at its top.
        turnWheel(*preview, -1);
        QCOMPARE(shown(), 2);
        QCOMPARE(preview->VScroll1->value(), 0);
        QCOMPARE(preview->Pic[0]->y(), 0);
        // Up from the top: the previous page, at its end.
        turnWheel(*preview, 1);
        QCOMPARE(shown(), 1);
        QCOMPARE(preview->VScroll1->value(), preview->VScroll1->maximum());
    }

    // While the pages are counted, events run: the document may close.
    void documentClosedWhileCounting() {
        loadMainWindow();
        frmNotePad* doc = document(1);
        doc->Text1->setText(lines(400));
        // With this tag set after the text, the document closes without a question, as the empty
        // message list below confirms.
        doc->Text1->setTag("docUnChanged");
        frmDocPreview preview(doc);
        // A zero timer fires the next time events are handled, which here is inside Form_Load().
        // With doc as its context, the call is dropped if doc is destroyed first.
        QTimer::singleShot(0, doc, [doc] { QVERIFY(doc->closeDocument()); });
        QVERIFY(!preview.Form_Load());
        QVERIFY(!mdi->openDocuments().contains(doc));
        QVERIFY(prompt->messages().isEmpty());
        // A window that has closed is not previewed at all.
        QVERIFY(!frmDocPreview(doc).Form_Load());
    }

    void cancelWhileCounting() {
        loadMainWindow();
        frmNotePad* doc = document(1);
        doc->Text1->setText(lines(400));
        frmDocPreview preview(doc);
        // The progress window exists only while Form_Load() runs, so it is looked up from a timer
        // that fires during the counting. Cancelling must make Form_Load() return false without a
        // message and leave the document open.
        QTimer::singleShot(0, this, [this] {
            QProgressDialog* progress = mdi->findChild<QProgressDialog*>();
            QVERIFY(progress);
            QVERIFY(progress->isModal());
            QCOMPARE(progress->labelText(), QString("Counting pages..."));
            progress->cancel();
        });
        QVERIFY(!preview.Form_Load());
        QVERIFY(prompt->messages().isEmpty());
        QVERIFY(mdi->openDocuments().contains(doc));
    }

    void previewEndsWhenItsDocumentCloses() {
        auto preview = open(lines(10));
        preview->show();
        frmNotePad* doc = document(1);
        doc->Text1->setTag("docUnChanged");
        QVERIFY(doc->closeDocument());
        QVERIFY(preview->isHidden());
        QCOMPARE(preview->result(), int(QDialog::Rejected));
        // Its Print no longer prints anything.
        prompt->queue(true);
        // An accepting answer is waiting, so a print dialog would leave a record; the empty list
        // shows that none was asked for.
        preview->cmdPrint->click();
        QVERIFY(prompt->records.isEmpty());
    }

    void printPrintsTheDocumentShown() {
        auto preview = open("the shown text");
        frmNotePad* shownDoc = document(1);
        // The path gives the document the name that is looked for in the printed header.
        shownDoc->setFilePath(home.filePath("shown.txt"));
        mdi->NewDocument();
        frmNotePad* other = mdi->activeDocument();
        QVERIFY(other != shownDoc);
        other->Text1->setText("another text");
        const QString pdf = home.filePath("preview.pdf");
        // The home folder serves all tests, so a file printed by an earlier one is removed;
        // otherwise old output could be read as the new.
        QFile::remove(pdf);
        prompt->onPrinterChosen = [&](QPrinter& chosen) { chosen.setOutputFileName(pdf); };
        prompt->queue(true);
        preview->cmdPrint->click();
        const PdfWords out = PdfWords::read(pdf);
        QVERIFY(out.ok);
        // The header's "shown.txt" must not count here: one hit means that only the whole word in
        // the body matched.
        QCOMPARE(out.find("shown").size(), 1);
        QCOMPARE(out.find("another").size(), 0);
        // The header names it too.
        QCOMPARE(out.find("shown.txt").size(), 1);
    }
};

// Supplies main() with an application object. The class is declared in a .cpp file, so its moc
// output has to be included after it.
QTEST_MAIN(tst_frmDocPreview)
#include "tst_frmDocPreview.moc"
