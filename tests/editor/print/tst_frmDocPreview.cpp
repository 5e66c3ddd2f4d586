#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmDocPreview.h"
#include "modPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using platform::ScriptedPrompt;

// The print preview: page count and list, page buttons, the five zoom
// levels with their sizes and buttons, scrolling and layout, Print.
class tst_frmDocPreview : public QObject, MainWindowFixture {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

    std::unique_ptr<frmDocPreview> open(const QString& text) {
        loadMainWindow();
        frmNotePad* doc = document(1);
        const QFont font("DejaVu Sans Mono", 10);
        doc->Text1->setFont(font);
        doc->rtfTmp->setFont(font);
        doc->Text1->setText(text);
        auto preview = std::make_unique<frmDocPreview>(doc);
        preview->resize(700, 600);
        [&] { QVERIFY(preview->Form_Load()); }();
        return preview;
    }

    static QString lines(int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QString("line %1").arg(i);
        return list.join("\r\n");
    }

    static QList<bool> pageButtons(const frmDocPreview& preview) {
        return {preview.cmdPrevPage->isEnabled(), preview.cmdNextPage->isEnabled()};
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        prompt = new ScriptedPrompt;
        QPrinter& printer = modPrint::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.filePath("preview.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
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
        QVERIFY(!preview->Pic[4]->isHidden());
        for (int level = 1; level <= 4; ++level)
            QVERIFY(preview->Pic[level - 1]->isHidden());
        QVERIFY(prompt->messages().isEmpty());
    }

    void zoomSizes() {
        auto preview = open("short");
        const QSize full = preview->PicX.size();
        // The full-size page is the printable area at the screen's resolution.
        const QRectF printable = modPrint::Printer().pageLayout().paintRect(QPageLayout::Inch);
        const double dpi = preview->logicalDpiX();
        QVERIFY(qAbs(full.width() - printable.width() * dpi) <= 1);
        QVERIFY(qAbs(full.height() - printable.height() * dpi) <= 1);
        QCOMPARE(preview->Pic[1]->size(), full);
        const double factors[] = {std::sqrt(1.5), 1, 0.75, 0.5, 0.25};
        for (int level = 1; level <= 5; ++level) {
            const QSize size = preview->Pic[level - 1]->size();
            QVERIFY2(qAbs(size.width() - full.width() * factors[level - 1]) <= 1,
                     qPrintable(QString::number(level)));
            QVERIFY(qAbs(size.height() - full.height() * factors[level - 1]) <= 1);
            QCOMPARE(preview->Pic[level - 1]->pixmap().size(), size);
        }
        // Level 1 holds 1.5 times the page's area.
        const QSize big = preview->Pic[0]->size();
        QVERIFY(qAbs(double(big.width()) * big.height() / (full.width() * full.height()) - 1.5) <
                0.01);
    }

    void zoomButtons() {
        auto preview = open("short");
        const QString expected[] = {"150", "100", "75", "50", "25"};
        for (int level = 4; level >= 1; --level) {
            preview->cmdZoomIn->click();
            QCOMPARE(preview->ZoomLevel, level);
            QCOMPARE(preview->cboScale->currentText(), expected[level - 1]);
            QCOMPARE(preview->cmdZoomIn->isEnabled(), level != 1);
            QVERIFY(preview->cmdZoomOut->isEnabled());
            QVERIFY(!preview->Pic[level - 1]->isHidden());
            QVERIFY(preview->Pic[level]->isHidden());
        }
        preview->cmdZoomIn_Click(); // nothing at level 1
        QCOMPARE(preview->ZoomLevel, 1);
        preview->cmdZoomOut->click();
        QCOMPARE(preview->ZoomLevel, 2);
        QVERIFY(preview->cmdZoomIn->isEnabled());
        // The zoom list: "25" turns Zoom Out off, "150" Zoom In.
        preview->cboScale->setCurrentIndex(4);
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

    void pagesAndTheirButtons() {
        auto preview = open(lines(160));
        const int pages = preview->TotalPages;
        QVERIFY(pages >= 3);
        QCOMPARE(preview->cboPageNo->count(), pages);
        QCOMPARE(preview->cboPageNo->itemText(pages - 1), QString::number(pages));
        QCOMPARE(pageButtons(*preview), QList<bool>({false, true}));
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
        preview->cboPageNo->setCurrentIndex(1);
        preview->cboPageNo_Click();
        QCOMPARE(preview->PicX, second);
        preview->cboPageNo_Click(); // the page already shown is drawn again
        QCOMPARE(preview->PicX, second);
    }

    void scrollingAndLayout() {
        auto preview = open("short");
        preview->cboScale->setCurrentIndex(0);
        preview->cboScale_Click();
        QLabel* picture = preview->Pic[0];
        QWidget* view = preview->PicZ;
        QCOMPARE(preview->VScroll1->maximum(), picture->height() - view->height());
        QCOMPARE(preview->HScroll1->maximum(), qMax(0, picture->width() - view->width()));
        QCOMPARE(preview->VScroll1->pageStep(), int(preview->VScroll1->maximum() * 0.1) + 1);
        QCOMPARE(preview->VScroll1->singleStep(), int(preview->VScroll1->maximum() * 0.01) + 1);
        preview->VScroll1->setValue(100);
        QCOMPARE(picture->y(), -100);
        // Centred across, or moved by the horizontal bar when wider.
        QCOMPARE(picture->x(), view->width() / 2 - picture->width() / 2);
        // At 25 % the page fits: no scrolling, centred.
        preview->cboScale->setCurrentIndex(4);
        preview->cboScale_Click();
        QCOMPARE(preview->VScroll1->maximum(), 0);
        QCOMPARE(preview->Pic[4]->x(), view->width() / 2 - preview->Pic[4]->width() / 2);
        // A window too small inside is not laid out.
        const QRect before = view->geometry();
        preview->resize(100, 60);
        QCOMPARE(view->geometry(), before);
    }

    void printFromThePreview() {
        auto preview = open("short");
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
            connect(&closer, &QTimer::timeout, this, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    title = modal->windowTitle();
                    modal->close();
                }
            });
            closer.start(10);
            if (way == 0)
                mdi->toolbar->click("PrintPreview");
            else
                document(1)->findChild<QAction*>("mnuPrintPreview")->trigger();
            QCOMPARE(title, QString("Preview"));
        }
    }
};

QTEST_MAIN(tst_frmDocPreview)
#include "tst_frmDocPreview.moc"
