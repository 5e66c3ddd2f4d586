/*
 * Opens the page setup window on the main window's print settings, changes its controls as a user
 * would and checks the boxes, the stored settings, the thumbnail and the shared printer against
 * each other. Tests that need other starting margins load the main window and write them to
 * settings() before open(), because Form_Load() fills the boxes from there. Margins reach the
 * settings as soon as a box changes, while header and footer wait for OK. init() puts the shared
 * printer back to A4 portrait, since several tests change its paper or orientation.
 */
#include "MainWindowFixture.h"
#include "ScriptedPrompt.h"
#include "frmPageSetup.h"
#include "modPrint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using platform::ScriptedPrompt;

// The page setup window: opening, the thumbnail, the 35 % rule on the boxes,
// orientation, the printer dialog, the key filter and OK / Cancel.
class tst_frmPageSetup : public QObject, MainWindowFixture {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

    // Keeps a main window the test has already loaded, so margins written to its settings
    // beforehand are the ones shown. It may be called again in the same test to open a second
    // window on the same settings.
    std::unique_ptr<frmPageSetup> open() {
        if (!mdi)
            loadMainWindow();
        auto setup = std::make_unique<frmPageSetup>(mdi);
        setup->Form_Load();
        return setup;
    }

    // A reference into the main window, so it needs a loaded one; writes take effect at once and
    // reads see the latest value.
    PrintSettings& settings() { return mdi->printSettings; }

    static QString widthMessage(const QString& name) {
        return name + " margin bigger than 35% of page width or overlapping! Adjusting.";
    }
    static QString heightMessage(const QString& name) {
        return name + " margin bigger than 35% of page height or overlapping! Adjusting.";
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
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    void cleanup() {
        deleteMainWindow();
        delete prompt;
    }

    void opening() {
        loadMainWindow();
        settings().gLeftMargin = 10;
        settings().gTopMargin = 40;
        auto setup = open();
        QCOMPARE(setup->lblSize->text(), QString("A4, 210 x 297 mm"));
        // The label gives the nominal paper size, but the margin rule works with these slightly
        // smaller numbers.
        QCOMPARE(setup->PageWidthMm, 209);
        QCOMPARE(setup->PageHeightMm, 295);
        QVERIFY(setup->optPortrait->isChecked());
        QCOMPARE(setup->windowTitle(), QString("Print to File (PDF)")); // the printer's name
        QCOMPARE(setup->txtLeftMargin->text(), QString("10"));
        QCOMPARE(setup->txtTopMargin->text(), QString("40"));
        QCOMPARE(setup->txtRightMargin->text(), QString("25"));
        // Filling the boxes must not alter the settings they were filled from, nor raise a
        // message.
        QCOMPARE(settings().gLeftMargin, qint16(10));
        QVERIFY(prompt->messages().isEmpty());
        // Portrait thumbnail, shadow 110 twips to the right and below.
        const QSize thumb = setup->picThumb->size();
        QVERIFY(thumb.height() > thumb.width());
        QVERIFY(setup->picShadow->x() > setup->picThumb->x());
        // The text area follows the margins in whole percent of the page.
        const QRect area = setup->shpMarg->geometry();
        QCOMPARE(area, setup->imgText->geometry());
        // The margin first becomes a whole percentage, then pixels: 10 / 209 is 4.8 %, taken as 5,
        // and below 40 / 295 is 13.6 %, taken as 14. Scaling the millimetres directly would land
        // on other pixels.
        QCOMPARE(area.left(), qRound(thumb.width() / 100.0 * 5));  // 10 of 209 mm
        QCOMPARE(area.top(), qRound(thumb.height() / 100.0 * 14)); // 40 of 295 mm
    }

    void rule_data() {
        // On A4 portrait 35 % is 73.15 mm across and 103.25 mm down, so 73 and 103 are the largest
        // whole margins that pass. "shown" is the text left in the box and "stored" the setting;
        // they differ for a cleared box, which stays empty and stores 0.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("74 of 209 mm") << "Left"
                                      << "74" << widthMessage("Left") << "73" << 73;
        QTest::newRow("73 passes") << "Right"
                                   << "73"
                                   << ""
                                   << "73" << 73;
        QTest::newRow("top 104 of 295 mm") << "Top"
                                           << "104" << heightMessage("Top") << "103" << 103;
        QTest::newRow("bottom huge") << "Bottom"
                                     << "500" << heightMessage("Bottom") << "103" << 103;
        QTest::newRow("cleared") << "Left"
                                 << ""
                                 << ""
                                 << "" << 0;
    }
    void rule() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        auto setup = open();
        auto* edit = setup->findChild<QLineEdit*>("txt" + box + "Margin");
        // Setting the text is enough to run the rule; no key press or change of focus is needed.
        edit->setText(typed);
        // Exactly one message is expected, although writing the corrected number back changes the
        // box a second time.
        QCOMPARE(prompt->messages(), message.isEmpty() ? QStringList() : QStringList(message));
        if (!message.isEmpty())
            QCOMPARE(int(prompt->last().icon), int(platform::MsgIcon::Information));
        QCOMPARE(edit->text(), shown);
        // Same order as the names in the list below, since the position of the box's name picks
        // the margin.
        const qint16 margins[] = {settings().gLeftMargin, settings().gRightMargin,
                                  settings().gTopMargin, settings().gBottomMargin};
        const int index = QStringList({"Left", "Right", "Top", "Bottom"}).indexOf(box);
        QCOMPARE(int(margins[index]), stored);
        // The thumbnail never keeps a negative area.
        QVERIFY(setup->shpMarg->width() >= 0 && setup->shpMarg->height() >= 0);
    }

    void halfLimitStoresTheEvenNumber() {
        // Set before open(), because the window reads the page size while it loads.
        modPrint::Printer().setPageSize(QPageSize(QPageSize::A5)); // 147 mm wide: N = 103
        auto setup = open();
        QCOMPARE(setup->PageWidthMm, 147);
        // 35 % of 147 mm is 51.45, so 60 is too much. The box then shows half of N, 103 / 2 =
        // 51.5, while the setting holds whole numbers and gets 52.
        setup->txtLeftMargin->setText("60");
        QCOMPARE(setup->txtLeftMargin->text(), QString("51.5"));
        QCOMPARE(settings().gLeftMargin, qint16(52));
    }

    void orientationRunsTheRuleAgain() {
        loadMainWindow();
        settings().gTopMargin = 90; // within 103 of 295 mm, not within 73 of 209 mm
        auto setup = open();
        QVERIFY(prompt->messages().isEmpty());
        const QSize portrait = setup->picThumb->size();
        // Checking the button turns the printer's page, swaps width and height and applies the
        // rule to the new height: 35 % of 209 is 73.15, so 90 is cut to 73.
        setup->optLandscape->setChecked(true);
        QCOMPARE(modPrint::Printer().pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(setup->PageWidthMm, 295);
        QCOMPARE(setup->PageHeightMm, 209);
        QCOMPARE(setup->picThumb->size(), portrait.transposed());
        QCOMPARE(prompt->messages(), QStringList(heightMessage("Top")));
        QCOMPARE(settings().gTopMargin, qint16(73));
        setup->optPortrait->setChecked(true);
        QCOMPARE(modPrint::Printer().pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(setup->PageWidthMm, 209);
    }

    void unknownPageNeverDivides() {
        auto setup = open();
        // Set after loading, which works the sizes out from the printer. With a size of 0 there is
        // no limit to compare with, so even 300 is stored as typed and without a message.
        setup->PageWidthMm = 0;
        setup->PageHeightMm = 0;
        setup->txtLeftMargin->setText("300");
        setup->txtTopMargin->setText("0");
        QVERIFY(prompt->messages().isEmpty());
        QCOMPARE(settings().gLeftMargin, qint16(300));
        QCOMPARE(settings().gTopMargin, qint16(0));
    }

    void keyFilterAndUpDown() {
        auto setup = open();
        // The box opens with a margin in it, and typed digits would join that text.
        setup->txtLeftMargin->clear();
        // Only the digits get through. The point is refused as well, although the rule itself can
        // put 51.5 into a box.
        QTest::keyClicks(setup->txtLeftMargin, "1a-2.");
        QCOMPARE(setup->txtLeftMargin->text(), QString("12"));
        QTest::keyClick(setup->txtLeftMargin, Qt::Key_Backspace);
        QCOMPARE(setup->txtLeftMargin->text(), QString("1"));
        QCOMPARE(settings().gLeftMargin, qint16(1));
        auto* up = setup->findChild<QToolButton*>("UpDown1Up");
        auto* down = setup->findChild<QToolButton*>("UpDown1Down");
        up->click();
        up->click();
        QCOMPARE(setup->txtLeftMargin->text(), QString("3"));
        for (int i = 0; i < 5; ++i)
            down->click();
        // Five steps down from 3 stop at 0; a margin never becomes negative this way.
        QCOMPARE(setup->txtLeftMargin->text(), QString("0"));
        QCOMPARE(settings().gLeftMargin, qint16(0));
        // The arrow keys step the box as well.
        QTest::keyClick(setup->txtLeftMargin, Qt::Key_Up);
        QTest::keyClick(setup->txtLeftMargin, Qt::Key_Up);
        QTest::keyClick(setup->txtLeftMargin, Qt::Key_Down);
        // From 0 the keys go up to 1 and 2, then down to 1.
        QCOMPARE(setup->txtLeftMargin->text(), QString("1"));
    }

    void okStoresTheTemplatesCancelDoesNot() {
        loadMainWindow();
        const QString header = settings().Header;
        // Cancel comes first: both rounds share one main window, and after OK the header would no
        // longer be the original that the Cancel round compares with.
        for (bool ok : {false, true}) {
            auto setup = open();
            setup->txtHeader->setPlainText("Head ^N\nsecond");
            setup->txtFooter->setPlainText("Foot ^P");
            setup->txtRightMargin->setText("30"); // margins change at once either way
            (ok ? setup->cmdOK : setup->cmdCancel)->click();
            QCOMPARE(settings().gRightMargin, qint16(30));
            // The text box breaks lines with "\n", but the stored template uses "\r\n".
            QCOMPARE(settings().Header, ok ? QString("Head ^N\r\nsecond") : header);
        }
        QCOMPARE(settings().Footer, QString("Foot ^P"));
    }

    void printerButton() {
        auto setup = open();
        // A refused dialog must leave the A4 page and its label untouched.
        prompt->queue(false);
        setup->cmdPrinter->click();
        QCOMPARE(int(prompt->last().kind), int(ScriptedPrompt::Kind::Printer));
        QVERIFY(prompt->last().printSetup);
        QCOMPARE(setup->lblSize->text(), QString("A4, 210 x 297 mm"));
        prompt->onPrinterChosen = [](QPrinter& printer) {
            printer.setPageSize(QPageSize(QPageSize::A5));
            printer.setPageOrientation(QPageLayout::Landscape);
        };
        prompt->queue(true);
        setup->cmdPrinter->click();
        QCOMPARE(setup->lblSize->text(), QString("A5, 148 x 210 mm"));
        QVERIFY(setup->optLandscape->isChecked());
        // The label keeps naming the sheet as 148 x 210 mm, while the page sizes follow the
        // orientation, with the long side now across.
        QCOMPARE(setup->PageWidthMm, 209);
        QCOMPARE(setup->PageHeightMm, 147);
        QCOMPARE(setup->picThumb->width() > setup->picThumb->height(), true);
    }

    void menuOpensItWithTheTemplates() {
        loadMainWindow();
        QString header;
        // Queued before the trigger, which returns only after the window has closed; the timer
        // fires in the window's own event loop. If another modal window is in front, header stays
        // empty and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            if (auto* setup = qobject_cast<frmPageSetup*>(QApplication::activeModalWidget())) {
                header = setup->txtHeader->toPlainText();
                setup->cmdCancel->click();
            }
        });
        document(1)->findChild<QAction*>("mnuPageSetup")->trigger();
        // The box shows the template itself, with its ^ codes not yet replaced by values.
        QCOMPARE(header, QString("Document Name: ^N\nPrinted on ^D ^T"));
    }
};

QTEST_MAIN(tst_frmPageSetup)
#include "tst_frmPageSetup.moc"
