#include "Clock.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PdfWords.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "frmDocPreview.h"
#include "modPrint.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QtTest>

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

    static QString numberedLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString("Line%1 of the document").arg(i, 4, 10, QChar('0'));
        return lines.join("\r\n");
    }

    PdfWords printed(frmNotePad* doc) {
        prompt->queue(true);
        doc->printText();
        return PdfWords::read(pdf);
    }

    static double points(int mm) { return mm * 57 / 20.0; }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
        QLocale::setDefault(QLocale::c());
        clock = new platform::FixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
    }
    void cleanupTestCase() { delete clock; }

    void init() {
        resetSettings();
        prompt = new ScriptedPrompt;
        pdf = home.filePath("out.pdf");
        QFile::remove(pdf);
        QPrinter& printer = modPrint::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    void cleanup() {
        deleteMainWindow();
        delete prompt;
    }

    void headerOnceFooterAfterTheLastLine() {
        frmNotePad* doc = start(numberedLines(130));
        const PdfWords out = printed(doc);
        QVERIFY(out.ok);
        QVERIFY(prompt->messages().isEmpty());
        const int pages = int(out.pages.size());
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
        const QRectF inside(points(left), points(top), paper.width() - points(left + right),
                            paper.height() - points(top + bottom));
        double rightmost = 0;
        for (const PdfWord& word : out.words) {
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
        const double step = printedOn.box.top() - name.box.top();
        // Header, three empty lines, footer.
        QVERIFY(qAbs(end.box.top() - (printedOn.box.top() + 4 * step)) < 0.5);
    }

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
        modPrint::Printer().setOutputFileName(file);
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
        QTest::newRow("huge font") << 900 << 25;
        QTest::newRow("margins meet") << 10 << 290;
    }
    void pageWithoutRoomEndsWithAMessage() {
        QFETCH(int, pointSize);
        QFETCH(int, topMargin);
        frmNotePad* doc = start("some text", pointSize);
        mdi->printSettings.gTopMargin = qint16(topMargin);
        printed(doc);
        QCOMPARE(prompt->messages(),
                 QStringList("The document was not printed. " + modPrint::noRoomMessage()));
        // The preview says the same and does not open.
        frmDocPreview preview(doc);
        QVERIFY(!preview.Form_Load());
        QCOMPARE(prompt->messages().last(), modPrint::noRoomMessage());
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"
