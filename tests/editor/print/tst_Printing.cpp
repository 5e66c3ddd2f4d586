/*
 * Drives the main window through prints into a PDF file, with a scripted prompt answering the
 * dialogs, and checks the words and boxes read back. A test calls start() to load the window with
 * a text, changes margins or answers, then calls printed(), which accepts the print dialog, prints
 * and reads the file named by pdf. The printer behind modPrint::Printer() is shared, so init()
 * sets it up anew before each test. Saved settings must be written before start(), which loads
 * them; margins set directly come after it.
 */
#include "Clock.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PdfWords.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "frmDocPreview.h"
#include "modPrint.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using platform::ScriptedPrompt;

// Printing a document to a PDF file, read back with pdftotext: the header
// once on the first page, the footer right after the last line, the text
// inside the margins, as many pages as the preview counts; failures say so.
class tst_Printing : public QObject, MainWindowFixture {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;
    platform::FixedClock* clock = nullptr;
    QString pdf;

    frmNotePad* start(const QString& text, int pointSize = 10) {
        loadMainWindow();
        frmNotePad* doc = document(1);
        const QFont font("DejaVu Sans Mono", pointSize);
        doc->Text1->setFont(font);
        doc->rtfTmp->setFont(font);
        doc->Text1->setText(text);
        return doc;
    }

    // The number is joined to the word, so pdftotext gives a single word such as Line0007 that
    // find() can match.
    static QString numberedLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString("Line%1 of the document").arg(i, 4, 10, QChar('0'));
        return lines.join("\r\n");
    }

    PdfWords printed(frmNotePad* doc) {
        // The answer must be queued before printText() opens the dialog; without one the dialog is
        // cancelled, as in commandsReachTheDialog(). If there is no file to read afterwards, the
        // result has ok false.
        prompt->queue(true);
        doc->printText();
        return PdfWords::read(pdf);
    }

    // A millimetre counts as 57 twips, as in the margin rules, and a point is 20 twips: 25 mm are
    // 71.25 points.
    static double points(int mm) { return mm * 57 / 20.0; }

    // The first numbered line of each printed page.
    static QStringList firstLines(const PdfWords& out) {
        // The list starts with an empty string for each page, so a page without a numbered line
        // keeps its place, and the test for an empty entry lets only the first such line in.
        QStringList first(out.pages.size());
        for (const PdfWord& word : out.words)
            if (word.text.startsWith("Line") && first[word.page - 1].isEmpty())
                first[word.page - 1] = word.text;
        return first;
    }

    // Prints `doc` with the file size limited to `bytes` (SIGXFSZ ignored,
    // so a write past it fails as on a full disk).
    void printedWithFileLimit(frmNotePad* doc, rlim_t bytes) {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        // The signal is ignored before the limit is lowered and its handler comes back after the
        // limit is lifted, because its default action would end the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        // Only the soft limit changes. With the hard limit left alone, the old value can be set
        // again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        printed(doc);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
        QLocale::setDefault(QLocale::c());
        // With the clock fixed and the C locale set, the header's macros give words known in
        // advance, "March" and "09:07".
        clock = new platform::FixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
    }
    void cleanupTestCase() { delete clock; }

    void init() {
        resetSettings();
        prompt = new ScriptedPrompt;
        pdf = home.filePath("out.pdf");
        QFile::remove(pdf);
        // This object keeps its settings from one test to the next, so leftovers such as a
        // landscape page or a second copy are undone here.
        QPrinter& printer = modPrint::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setCopyCount(1);
        printer.setCollateCopies(true);
        // The file the user names in the print dialog.
        prompt->onPrinterChosen = [this](QPrinter& chosen) { chosen.setOutputFileName(pdf); };
    }
    void cleanup() {
        // The window goes first, so the prompt is there for as long as the window is.
        deleteMainWindow();
        delete prompt;
    }

    void headerOnceFooterAfterTheLastLine() {
        frmNotePad* doc = start(numberedLines(130));
        const PdfWords out = printed(doc);
        QVERIFY(out.ok);
        QVERIFY(prompt->messages().isEmpty());
        const int pages = int(out.pages.size());
        // With fewer than three pages there would be no page between the first and the last for
        // the loop at the end to check.
        QVERIFY(pages >= 3);
        frmDocPreview preview(doc);
        QVERIFY(preview.Form_Load());
        QCOMPARE(preview.TotalPages, pages);

        // Header on the first page only, with its macros expanded.
        QCOMPARE(out.find("Printed").size(), 1);
        QCOMPARE(out.find("Printed").first().page, 1);
        QCOMPARE(out.find("March").size(), 1);
        QCOMPARE(out.find("09:07").size(), 1);
        QCOMPARE(out.find("Untitled:").size(), 2); // ^N in the header, ^P in the footer
        // The footer once, on the last page, one empty line after the last line.
        const QList<PdfWord> end = out.find("END");
        QCOMPARE(end.size(), 1);
        QCOMPARE(end.first().page, pages);
        const PdfWord last = out.find("Line0130").first();
        const PdfWord before = out.find("Line0129").first();
        QCOMPARE(last.page, pages);
        // The distance between the last two lines is the line height on paper, so no font metrics
        // are needed. A page break between them would make it negative and fail the next check.
        const double step = last.box.top() - before.box.top();
        QVERIFY(step > 5);
        QVERIFY(qAbs(end.first().box.top() - (last.box.top() + 2 * step)) < 0.5);
        // Every page but the last holds only document lines after the header.
        for (const PdfWord& word : out.words)
            if (word.page > 1 && word.page < pages)
                QVERIFY2(word.text.startsWith("Line") || word.text == "of" || word.text == "the" ||
                             word.text == "document",
                         qPrintable(word.text));
    }

    void textInsideTheMargins_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("defaults") << 25 << 25 << 25 << 25 << false;
        QTest::newRow("uneven") << 40 << 10 << 15 << 60 << false;
        QTest::newRow("landscape") << 20 << 30 << 10 << 10 << true;
    }
    void textInsideTheMargins() {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(bool, landscape);
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QString("Paragraph %1 runs on with words long enough to wrap several times "
                            "across the width of the page between the margins.\r\n")
                        .arg(i);
        frmNotePad* doc = start(text);
        mdi->printSettings.gLeftMargin = qint16(left);
        mdi->printSettings.gRightMargin = qint16(right);
        mdi->printSettings.gTopMargin = qint16(top);
        mdi->printSettings.gBottomMargin = qint16(bottom);
        modPrint::Printer().setPageOrientation(landscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
        const PdfWords out = printed(doc);
        QVERIFY(out.ok);
        QVERIFY(out.pages.size() >= 2);
        const QSizeF paper = out.pages.first();
        QCOMPARE(paper.width() > paper.height(), landscape);
        // For the uneven row the area starts 40 mm, 114 points, from the left and is 50 mm, 142.5
        // points, narrower than the paper.
        const QRectF inside(points(left), points(top), paper.width() - points(left + right),
                            paper.height() - points(top + bottom));
        // Staying inside the margins is not enough, since text wrapped far too early would do that
        // too, so the furthest right edge is kept as well. A word that does not fit leaves a gap
        // at the end of its line, hence the 40 points allowed below.
        double rightmost = 0;
        for (const PdfWord& word : out.words) {
            // Half a point at the sides and one point above and below absorb rounding in the
            // boxes.
            QVERIFY2(inside.adjusted(-0.5, -1, 0.5, 1).contains(word.box),
                     qPrintable(QString("%1 on page %2").arg(word.text).arg(word.page)));
            rightmost = qMax(rightmost, word.box.right());
        }
        // Lines are wrapped at the right margin, not far before it.
        QVERIFY(rightmost > inside.right() - 40);
        // Lines start at the left margin.
        QVERIFY(qAbs(out.find("Paragraph").first().box.left() - inside.left()) < 1);
    }

    void emptyDocumentPrintsOnePage() {
        frmNotePad* doc = start(QString());
        const PdfWords out = printed(doc);
        QCOMPARE(out.pages.size(), 1);
        const PdfWord printedOn = out.find("Printed").first();
        const PdfWord name = out.find("Document").first();
        const PdfWord end = out.find("END").first();
        // "Document" and "Printed" stand on neighbouring lines of the header, so their distance
        // gives the line height that an empty document has no lines of its own to show.
        const double step = printedOn.box.top() - name.box.top();
        // Header, three empty lines, footer.
        QVERIFY(qAbs(end.box.top() - (printedOn.box.top() + 4 * step)) < 0.5);
    }

    // The dialog is told that there is a selection, yet words outside the 5 selected characters
    // are printed too.
    void selectionStillPrintsWhole() {
        frmNotePad* doc = start("first words\r\nsecond line");
        doc->Text1->setSelStart(0);
        doc->Text1->setSelLength(5);
        const PdfWords out = printed(doc);
        QVERIFY(prompt->last().selection);
        QCOMPARE(out.find("second").size(), 1);
        QCOMPARE(out.find("words").size(), 1);
    }

    void commandsReachTheDialog() {
        frmNotePad* doc = start("text");
        // No answer is queued, so the prompt cancels both dialogs; its records show that the menu
        // and the toolbar each reached it.
        doc->findChild<QAction*>("mnuPrint")->trigger();
        QCOMPARE(prompt->records.size(), 1);
        QCOMPARE(int(prompt->last().kind), int(ScriptedPrompt::Kind::Printer));
        QVERIFY(!prompt->last().selection);
        mdi->toolbar->click("Print");
        QCOMPARE(prompt->records.size(), 2);
        // Both cancelled: nothing printed, nothing said.
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(prompt->messages().isEmpty());
    }

    void failureIsReported_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing folder") << "/nonexistent-folder/sub/out.pdf";
        QTest::newRow("no file named") << "";
    }
    void failureIsReported() {
        QFETCH(QString, file);
        frmNotePad* doc = start("text");
        // The new name reaches the printer through the callback from init(), which reads pdf only
        // when the dialog is answered.
        pdf = file;
        printed(doc);
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().startsWith("The document was not printed: "));
        if (!file.isEmpty())
            QVERIFY(prompt->messages().first().contains(file));
        QCOMPARE(int(prompt->last().icon), int(platform::MsgIcon::Warning));
    }

    void pageWithoutRoomEndsWithAMessage_data() {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("topMargin");
        // A 900-point font is higher than A4 paper, which has 842 points. In the other row the top
        // margin takes 290 * 57 = 16530 of 16838 twips, which leaves 15.4 points before the bottom
        // margin is taken off.
        QTest::newRow("huge font") << 900 << 25;
        QTest::newRow("margins meet") << 10 << 290;
    }
    void pageWithoutRoomEndsWithAMessage() {
        QFETCH(int, pointSize);
        QFETCH(int, topMargin);
        frmNotePad* doc = start("some text", pointSize);
        mdi->printSettings.gTopMargin = qint16(topMargin);
        printed(doc);
        // Comparing the whole list also shows that the message comes only once.
        QCOMPARE(prompt->messages(),
                 QStringList("The document was not printed. " + modPrint::noRoomMessage()));
        // The preview says the same and does not open.
        frmDocPreview preview(doc);
        QVERIFY(!preview.Form_Load());
        QCOMPARE(prompt->messages().last(), modPrint::noRoomMessage());
    }

    void tabsAsWideAsOnScreen() {
        frmNotePad* doc = start("a\tb\r\nxx\tc\r\nwwwwwwwwwwwwwwwwwwwww\td", 10);
        const RichTextBox* screen = doc->Text1;
        // The screen's tab stop on paper, in points.
        const double tab = screen->TabStopPoints();
        const PdfWords out = printed(doc);
        QVERIFY(out.ok);
        const double left = out.find("a").first().box.left();
        // "a" and "xx" both end before the first stop, so "b" and "c" stand at the same place, one
        // tab from the left edge.
        QVERIFY(qAbs(out.find("b").first().box.left() - left - tab) < 1);
        QVERIFY(qAbs(out.find("c").first().box.left() - left - tab) < 1);
        // Past the first stop the text goes on at the next one.
        const double wide = out.find("wwwwwwwwwwwwwwwwwwwww").first().box.right() - left;
        // The stops already passed, plus one: with a stop every 36 points, text 126 points wide
        // gives floor(3.5) + 1 = 4, so the next stop is at 144.
        const double next = (std::floor(wide / tab) + 1) * tab;
        QVERIFY(qAbs(out.find("d").first().box.left() - left - next) < 1);
        // The same number of the font's spaces as on the screen.
        const double spaces = tab * screen->logicalDpiX() / 72 /
                              QFontMetricsF(doc->Text1->Font(), screen).horizontalAdvance(' ');
        // The printer's metrics are in its own dots, so 72 over the resolution turns them into
        // points, just as the screen's tab was turned from points into pixels. Counted in spaces,
        // the two devices can be compared despite their resolutions.
        const double printedSpace =
            QFontMetricsF(QFont(doc->Text1->Font(), &modPrint::Printer()), &modPrint::Printer())
                .horizontalAdvance(' ') *
            72 / modPrint::Printer().resolution();
        QVERIFY2(
            qAbs(tab / printedSpace - spaces) < 0.5,
            qPrintable(
                QString("%1 spaces printed, %2 on screen").arg(tab / printedSpace).arg(spaces)));
    }

    void pageRangeAndCopies_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("all") << "" << 1 << true << false << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("2-3") << "2-3" << 1 << true << false << QList<int>{2, 3};
        QTest::newRow("1,4-5") << "1,4-5" << 1 << true << false << QList<int>{1, 4, 5};
        QTest::newRow("two copies collated")
            << "" << 2 << true << false << QList<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
        // Without collating, a page is repeated before the next one follows.
        QTest::newRow("2-3 twice, not collated")
            << "2-3" << 2 << false << false << QList<int>{2, 2, 3, 3};
        // The part of the range past the fifth page is left out; it is no failure as long as some
        // page remains.
        QTest::newRow("beyond the end") << "4-9" << 1 << true << false << QList<int>{4, 5};
        QTest::newRow("last page first") << "2-4" << 1 << true << true << QList<int>{4, 3, 2};
    }
    void pageRangeAndCopies() {
        QFETCH(QString, range);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, expected);
        frmNotePad* doc = start(numberedLines(250));
        // A full print comes first, and the opening line of each page becomes its mark. The lines
        // are kept in a list because the second print writes to the same file.
        const QStringList whole = firstLines(printed(doc));
        QCOMPARE(whole.size(), 5);
        // The dialog knows how many pages a range can name.
        QCOMPARE(prompt->last().pageCount, 5);
        prompt->onPrinterChosen = [&](QPrinter& chosen) {
            chosen.setOutputFileName(pdf);
            if (!range.isEmpty()) {
                chosen.setPrintRange(QPrinter::PageRange);
                chosen.setPageRanges(QPageRanges::fromString(range));
            }
            chosen.setCopyCount(copies);
            chosen.setCollateCopies(collate);
            chosen.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        };
        const QStringList pages = firstLines(printed(doc));
        // init() does not set the page order, so it is put back here, before a failing check can
        // leave the test.
        modPrint::Printer().setPageOrder(QPrinter::FirstPageFirst);
        QVERIFY(prompt->messages().isEmpty());
        QList<int> numbers;
        // The place of an opening line in the full print is its page number. A line that is not
        // found gives -1 + 1 = 0, which no row expects.
        for (const QString& first : pages)
            numbers << int(whole.indexOf(first)) + 1;
        QCOMPARE(numbers, expected);
    }

    // Ten lines fit on one page, so 3-4 names no page at all. That must end in a message and no
    // file, not in an empty one.
    void rangeWithoutPagesSaysSo() {
        frmNotePad* doc = start(numberedLines(10));
        prompt->onPrinterChosen = [&](QPrinter& chosen) {
            chosen.setOutputFileName(pdf);
            chosen.setPrintRange(QPrinter::PageRange);
            chosen.setPageRanges(QPageRanges::fromString("3-4"));
        };
        printed(doc);
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().startsWith("The document was not printed: "));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void fontAsTheScreenShowsIt_data() {
        QTest::addColumn<int>("lastActivation");
        QTest::newRow("smaller") << 10;
        QTest::newRow("too large for a page") << 400;
    }
    void fontAsTheScreenShowsIt() {
        QFETCH(int, lastActivation);
        frmNotePad* doc = start("words", lastActivation);
        // Tools > Font, after the window's activation copied the old font.
        prompt->queue(QFont("DejaVu Sans Mono", 20));
        doc->findChild<QAction*>("mnuFont")->trigger();
        QCOMPARE(doc->Text1->Font().pointSize(), 20);
        const PdfWords out = printed(doc);
        QVERIFY(prompt->messages().isEmpty());
        const QRectF word = out.find("words").first().box;
        QVERIFY2(word.height() > 17 && word.height() < 26,
                 qPrintable(QString::number(word.height())));
        // The preview shows the same font: as many pages, the same room.
        frmDocPreview preview(doc);
        QVERIFY(preview.Form_Load());
        QCOMPARE(preview.TotalPages, int(out.pages.size()));
    }

    void pdfFailureKeepsTheOldFile() {
        frmNotePad* doc = start(numberedLines(200));
        const QByteArray old = "%PDF-1.4 the old good file\n";
        {
            // The file is closed at the end of this block, so its bytes are on disk before the
            // print starts.
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // The limit lets the print begin writing and makes it fail partway, which is when an old
        // file could be lost.
        printedWithFileLimit(doc, 4096);
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().startsWith("The document was not printed: "));
        QVERIFY(prompt->messages().first().contains(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // No temporary file is left beside it.
        QCOMPARE(QDir(home.path()).entryList({"out.pdf*"}, QDir::Files), QStringList("out.pdf"));
        // A print that succeeds replaces it whole.
        file.close();
        const PdfWords out = printed(doc);
        QVERIFY(out.ok);
        QCOMPARE(out.find("Line0200").size(), 1);
    }

    void printingToAFullDeviceFails() {
        // Writes to the device fail for lack of space, which is what the test needs; a regular
        // file of that name would let the print succeed.
        if (!QFileInfo::exists("/dev/full") || QFileInfo("/dev/full").isFile())
            QSKIP("no /dev/full device here");
        frmNotePad* doc = start("text");
        pdf = "/dev/full";
        printed(doc);
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().startsWith("The document was not printed: "));
        QVERIFY(prompt->messages().first().contains("/dev/full"));
        // The device is written to, never replaced (as root it could be).
        QVERIFY(!QFileInfo("/dev/full").isFile());
    }

    void marginsFromTheSettingsFollowTheRules() {
        // A4 portrait: 209 x 295 mm, so at most 73 mm at the sides and 103
        // at the top and bottom.
        const QString section = "Print";
        // The four values lie below zero, far above the limit, above it and within it: -50 becomes
        // 0, 99999 becomes 73, 200 becomes 103 and 30 stays.
        SettingsStore::write(section, "gLeftMargin", "-50");
        SettingsStore::write(section, "gRightMargin", "99999");
        SettingsStore::write(section, "gTopMargin", "200");
        SettingsStore::write(section, "gBottomMargin", "30");
        frmNotePad* doc = start("some text");
        QCOMPARE(mdi->printSettings.gLeftMargin, qint16(0));
        QCOMPARE(mdi->printSettings.gRightMargin, qint16(73));
        QCOMPARE(mdi->printSettings.gTopMargin, qint16(103));
        QCOMPARE(mdi->printSettings.gBottomMargin, qint16(30));
        // The fitted margins still leave room to print: 209 - 73 = 136 mm across and 295 - 133 =
        // 162 mm down.
        const PdfWords out = printed(doc);
        QVERIFY(prompt->messages().isEmpty());
        QVERIFY(out.ok);
        QCOMPARE(out.find("text").size(), 1);
    }

    void dialogProposesTheDocumentsName() {
        frmNotePad* first = start("first text");
        const QString folder = home.filePath("pdfs");
        // The folder must exist, since a print into a missing one fails.
        QVERIFY(QDir().mkpath(folder));
        QString proposed;
        prompt->onPrinterChosen = [&](QPrinter& chosen) {
            // The name is read before it is overwritten, so it is the one the user would find when
            // the dialog opens.
            proposed = chosen.outputFileName();
            chosen.setOutputFileName(folder + "/chosen.pdf");
        };
        first->setFilePath(home.filePath("notes.txt"));
        printed(first);
        // init() pointed the printer at out.pdf in the home folder, so the proposal keeps that
        // folder and takes the document's name.
        QCOMPARE(proposed, home.filePath("out.pdf").replace("out.pdf", "notes.pdf"));
        // Another document: its own name, in the folder chosen last.
        mdi->NewDocument();
        frmNotePad* second = mdi->activeDocument();
        QVERIFY(second != first);
        second->setFilePath(home.filePath("report.final.txt"));
        printed(second);
        // Only the last suffix is exchanged, so "report.final" stays whole, while the printer's
        // document name keeps the .txt.
        QCOMPARE(proposed, folder + "/report.final.pdf");
        QCOMPARE(modPrint::Printer().docName(), QString("report.final.txt"));
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"
