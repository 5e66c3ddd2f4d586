/*
 * Checks how text becomes lines and pages at three levels: the page metrics that initpdf computes,
 * the cut position that wrapCut picks, and whole texts run through TextLayout into a PDF file. For
 * the last level, layOut replaces the computed limits with small ones, writes the PDF and reads
 * its segments back, grouped by page. A line length of ten lets the expected cuts be counted by
 * hand.
 */
#include "PdfCheck.h"
#include "PdfNumbers.h"
#include "PdfTestSupport.h"
#include "PdfWriter.h"
#include "TextLayout.h"

#include <QtTest>

using Pages = QList<QList<QByteArray>>;

class TestTextLayout : public QObject {
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void wrapCut_data();
    void wrapCut();
    void wrapping_data();
    void wrapping();
    void pageBreaks_data();
    void pageBreaks();

private:
    // Lays `text` out with the given line length and lines per page.
    Pages layOut(const QByteArray& text, int charsPerLine, int linesPerPage);
    // Shared by the rows: layOut uses the same two file names in it on each call.
    QTemporaryDir dir;
};

void TestTextLayout::metrics_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("lines");
    // The order must match the fonts array in metrics(), which picks the expected value by index.
    QTest::addColumn<QList<int>>("chars"); // Courier, Times-Roman, Arial
    QTest::addColumn<QString>("leading");
    // The line counts agree with the page height less 72 points, divided by the leading: (792 -
    // 72) / 9.6 = 75. For legal pages 936 / 9.6 = 97.5, which goes to the even 98.
    QTest::newRow("8pt letter") << 8 << 11.f << 8.5f << 75 << QList<int>{115, 168, 153} << "9.6";
    QTest::newRow("8pt legal") << 8 << 14.f << 8.5f << 98 << QList<int>{115, 168, 153} << "9.6";
    QTest::newRow("8pt wide") << 8 << 11.f << 14.f << 75 << QList<int>{189, 277, 252} << "9.6";
    QTest::newRow("10pt letter") << 10 << 11.f << 8.5f << 60 << QList<int>{92, 135, 122} << "12";
    QTest::newRow("10pt legal") << 10 << 14.f << 8.5f << 78 << QList<int>{92, 135, 122} << "12";
    QTest::newRow("10pt wide") << 10 << 11.f << 14.f << 60 << QList<int>{151, 222, 202} << "12";
    // The Courier counts agree with nine tenths of the page width divided by 0.6 of the font size.
    // Here 550.8 / 7.2 = 76.5, a tie that goes to the even 76.
    QTest::newRow("12pt letter") << 12 << 11.f << 8.5f << 50 << QList<int>{76, 112, 102} << "14.4";
    QTest::newRow("12pt legal") << 12 << 14.f << 8.5f << 65 << QList<int>{76, 112, 102} << "14.4";
    QTest::newRow("12pt wide") << 12 << 11.f << 14.f << 50 << QList<int>{126, 185, 168} << "14.4";
    QTest::newRow("16pt letter, 37.5 to even")
        << 16 << 11.f << 8.5f << 38 << QList<int>{57, 84, 76} << "19.2";
    QTest::newRow("16pt legal") << 16 << 14.f << 8.5f << 49 << QList<int>{57, 84, 76} << "19.2";
    QTest::newRow("16pt wide") << 16 << 11.f << 14.f << 38 << QList<int>{94, 139, 126} << "19.2";
    QTest::newRow("20pt letter") << 20 << 11.f << 8.5f << 30 << QList<int>{46, 67, 61} << "24";
    QTest::newRow("20pt legal") << 20 << 14.f << 8.5f << 39 << QList<int>{46, 67, 61} << "24";
    QTest::newRow("20pt wide") << 20 << 11.f << 14.f << 30 << QList<int>{76, 111, 101} << "24";
}

void TestTextLayout::metrics() {
    QFETCH(int, size);
    QFETCH(float, height);
    QFETCH(float, width);
    QFETCH(int, lines);
    QFETCH(QList<int>, chars);
    QFETCH(QString, leading);
    const char* fonts[] = {"Courier", "Times-Roman", "Arial"};
    for (int i = 0; i < 3; ++i) {
        pdf::PdfWriter writer;
        writer.initpdf(fonts[i], size, 0, width, height);
        QCOMPARE(writer.linesperpage, lines);
        QCOMPARE(writer.charsperline, chars[i]);
        // The leading is held in ten-thousandths of a point, so 9.6 is stored as 96000 and
        // compared as text without float error.
        QCOMPARE(QString::fromStdString(pdf::fixed4(writer.leading)), leading);
        // Sizes come in as inches and are kept as whole points: 8.5 becomes 612 and 11 becomes
        // 792.
        QCOMPARE(writer.pagewidth, qRound(width * 72));
        QCOMPARE(writer.pageheight, qRound(height * 72));
    }
    // Any other font name counts as Times-Roman; case does not matter.
    pdf::PdfWriter writer;
    writer.initpdf("COURIER", size, 0, width, height);
    QCOMPARE(writer.charsperline, chars[0]);
    // This second call runs on the same writer, so it must replace the line length that the
    // Courier call left behind.
    writer.initpdf("Helvetica", size, 0, width, height);
    QCOMPARE(writer.charsperline, chars[1]);
}

void TestTextLayout::wrapCut_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("cut");
    // Each head is ten bytes of already escaped text, and the result is how many of them stay on
    // the line. A break character stays with the line it ends, so a space at index 9 gives 10.
    QTest::newRow("break at the end") << QByteArray("aaaa bbbb ") << 10;
    QTest::newRow("break at the half") << QByteArray("aaaa bbbbb") << 5;
    // The space would give a cut of 4, which is less than half of the ten bytes, so it is passed
    // over and the line is cut at its full length.
    QTest::newRow("break before the half") << QByteArray("aaa bbbbbb") << 10;
    QTest::newRow("escaped paren breaks after the pair") << QByteArray("aaaaaaa\\)b") << 9;
    // The last byte is a backslash whose partner would start the next line. Cutting at 9 moves the
    // whole pair there.
    QTest::newRow("hard cut inside a pair moves left") << QByteArray("aaaaaaaaa\\") << 9;
    QTest::newRow("hard cut after a whole pair") << QByteArray("aaaaaaaa\\(") << 10;
    // Five letters and five backslashes: two pairs fit whole, and the fifth backslash begins a
    // pair, so the cut is 5 + 4 = 9.
    QTest::newRow("doubled backslashes") << QByteArray("aaaaa\\\\\\\\\\") << 9;
    QTest::newRow("quote is a break") << QByteArray("aaaaaaa\"bb") << 8;
}

void TestTextLayout::wrapCut() {
    QFETCH(QByteArray, head);
    QFETCH(int, cut);
    QCOMPARE(int(pdf::wrapCut(head.toStdString())), cut);
}

// The calls on the writer follow the order of the file: settings, start, objects, text, end. The
// PDF may be read only after endpdf.
Pages TestTextLayout::layOut(const QByteArray& text, int charsPerLine, int linesPerPage) {
    writeFile(dir.filePath("layout.txt"), text);
    // Without this, a conversion that wrote nothing would be judged by the PDF of the row before.
    QFile::remove(dir.filePath("layout.pdf"));
    pdf::PdfWriter writer;
    writer.initpdf("Times-Roman", 10, 0, 8.5f, 11.f);
    // The limits must be set after initpdf, which computes its own values for them.
    writer.charsperline = charsPerLine;
    writer.linesperpage = linesPerPage;
    writer.outputpath = QFile::encodeName(dir.filePath("layout.pdf")).toStdString();
    writer.startpdf();
    writer.writeobjects("20260101000000");
    // Binary mode keeps CR and LF bytes as they are, which the line end rows depend on.
    std::FILE* input = std::fopen(QFile::encodeName(dir.filePath("layout.txt")).constData(), "rb");
    pdf::TextLayout(writer, false).writetext(input);
    std::fclose(input);
    writer.endpdf();
    QFile file(dir.filePath("layout.pdf"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    PdfLayoutCheck check(bytes);
    const QString problem = check.verify();
    // QVERIFY cannot be used in a function that returns a value, so a layout problem is only
    // logged here and the caller's comparison decides the test.
    if (!problem.isEmpty())
        qWarning() << problem;
    return pageSegments(bytes);
}

void TestTextLayout::wrapping_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::newRow("cut after the space at 10")
        << QByteArray("aaaa bbbb cccc dd") << QList<QByteArray>{"aaaa bbbb ", "cccc dd"};
    // The first ten bytes are "aaaa bbbbb", cut after the space at 5. The other ten letters then
    // fit one line exactly.
    QTest::newRow("cut at the last examined position")
        << QByteArray("aaaa bbbbbbbbbb") << QList<QByteArray>{"aaaa ", "bbbbbbbbbb"};
    QTest::newRow("space outside the half: hard cut")
        << QByteArray("aaa bbbbbbbbbbbb") << QList<QByteArray>{"aaa bbbbbb", "bbbbbb"};
    QTest::newRow("three segments") << QByteArray("aaaaaaaaaabbbbbbbbbbcc")
                                    << QList<QByteArray>{"aaaaaaaaaa", "bbbbbbbbbb", "cc"};
    // Length counts after escaping: ten typed characters become twelve bytes. The closing
    // parenthesis ends at byte 8 and serves as the break.
    QTest::newRow("parens count twice")
        << QByteArray("(aaaa)bbbb") << QList<QByteArray>{"\\(aaaa\\)", "bbbb"};
    QTest::newRow("hard cut keeps escape pairs whole")
        << QByteArray("aaaaaaaaa(bb") << QList<QByteArray>{"aaaaaaaaa", "\\(bb"};
    QTest::newRow("spaces trimmed, tabs kept")
        << QByteArray("   \tx y  ") << QList<QByteArray>{"\tx y"};
    // The first ten bytes take one of the two spaces. The other one stays at the start of the next
    // segment, because trimming happens once, before the line is cut.
    QTest::newRow("remaining line not trimmed again")
        << QByteArray("aaaaaaaaa  bbbb") << QList<QByteArray>{"aaaaaaaaa ", " bbbb"};
    QTest::newRow("empty line") << QByteArray("\r\n") << QList<QByteArray>{""};
}

void TestTextLayout::wrapping() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, segments);
    const Pages pages = layOut(text, 10, 60);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0], segments);
}

void TestTextLayout::pageBreaks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<Pages>("pages");
    // A form feed starts a new page before its line, even when nothing has been written yet, so
    // the first page stays empty. The byte itself stays in the segment.
    QTest::newRow("form feed on the first line")
        << QByteArray("\fone\r\ntwo") << 60 << Pages{{}, {"\fone", "two"}};
    QTest::newRow("line of only a form feed")
        << QByteArray("one\r\n\f\r\ntwo") << 60 << Pages{{"one"}, {"\f", "two"}};
    QTest::newRow("full page breaks")
        << QByteArray("1\r\n2\r\n3\r\n4\r\n5") << 2 << Pages{{"1", "2"}, {"3", "4"}, {"5"}};
    // Wrapped segments count as lines: the third one opens page two and leaves room there for "d".
    QTest::newRow("wrapped segments fill the page")
        << QByteArray("aaaaaaaaaabbbbbbbbbbcc\r\nd") << 2
        << Pages{{"aaaaaaaaaa", "bbbbbbbbbb"}, {"cc", "d"}};
    // The text still to be written holds the form feed until the last segment, so a page break
    // comes before all three segments and the first page is empty.
    QTest::newRow("form feed ahead breaks after each segment")
        << QByteArray("aaaaaaaaaabbbbbbbbbb\fc") << 60
        << Pages{{}, {"aaaaaaaaaa"}, {"bbbbbbbbbb"}, {"\fc"}};
    // The final LF ends the last line and adds no empty one.
    QTest::newRow("line ends: CR, LF, CRLF")
        << QByteArray("a\rb\nc\r\nd\n") << 60 << Pages{{"a", "b", "c", "d"}};
    // Three form feeds in one line cause one page break, not three.
    QTest::newRow("only form feeds") << QByteArray("\f\f\f") << 60 << Pages{{}, {"\f\f\f"}};
}

void TestTextLayout::pageBreaks() {
    QFETCH(QByteArray, text);
    QFETCH(int, linesPerPage);
    QFETCH(Pages, pages);
    QCOMPARE(layOut(text, 10, linesPerPage), pages);
}

QTEST_APPLESS_MAIN(TestTextLayout)
#include "tst_TextLayout.moc"
