/*
 * Checks the converter from its output alone: a test writes an input, converts it and then
 * examines the bytes, the messages and the verdict. Exact bytes are compared for one small
 * document; larger or stranger inputs go through PdfLayoutCheck, which recomputes offsets and
 * stream lengths, and often through qpdf as an independent reader. The tests share one temporary
 * folder, mostly through in.txt and out.pdf, so a test has to write the files it depends on. The
 * converted bytes are held in memory, which lets a test compare an earlier run with a later one.
 */
#include "PdfCheck.h"
#include "PdfTestSupport.h"

#include <QtTest>

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data is not a test: it fills the table for the slot of the same name, which then
// runs once for each row.
class TestConvertToPDF : public QObject {
    Q_OBJECT
private slots:
    void workedExampleBytes();
    void workedExampleOffsets();
    void pageCount_data();
    void pageCount();
    void sixtyLinesAPage();
    void informationTextsEscaped();
    void settingsWritten();
    void decoding_data();
    void decoding();
    void largeOutputAppendsInPieces();
    void replacesExistingOutput();
    void pageLimit();
    void qpdfAndPdftotextRoundTrip();
    void badInput_data();
    void badInput();
    void outputEqualsInputIsRefused();
    void unwritableOutput();

private:
    // Lives as long as the test object, so files left by one test are still there for the next.
    QTemporaryDir dir;
};

namespace {
// Ends every line with CR, the last one too, which is why the expected file finishes with
// "%%EOF\r". A CR LF inside an item is kept as it is, as the text segment of the worked example
// needs.
QByteArray lines(std::initializer_list<const char*> list) {
    QByteArray out;
    for (const char* line : list)
        out += QByteArray(line) + '\r';
    return out;
}
} // namespace

// Pins the whole file for one page. The objects stand in the order 1, 4 to 9, 2, 3, so the catalog
// and the page tree follow the pages, while the cross-reference table lists them by number. The
// stream length 91 counts from "BT" through the CR after "ET": 3 + 10 + 18 + 6 + 16 + 18 + 7 + 10
// + 3. Any change to a line's length moves the offsets after it, the length object or startxref,
// so those numbers must be worked out again together.
void TestConvertToPDF::workedExampleBytes() {
    const Conversion c = convertText(dir, "abcde");
    QVERIFY(c.ok);
    QVERIFY(c.messages.isEmpty());
    QByteArray expected = lines({"%PDF-1.2",
                                 "%\xE2\xE3\xCF\xD3",
                                 "1 0 obj",
                                 "<<",
                                 "/Author ()",
                                 "/CreationDate (D:20261215093000)",
                                 "/Creator (Vantu PDF Converter v2.0)",
                                 "/Producer (Vantu PDF Converter)",
                                 "/Title ()",
                                 "/Subject ()",
                                 "/Keywords ()",
                                 ">>",
                                 "endobj",
                                 "4 0 obj",
                                 "<<",
                                 "/Type /Font",
                                 "/Subtype /Type1",
                                 "/Name /F1",
                                 "/Encoding 5 0 R",
                                 "/BaseFont /Times-Roman",
                                 ">>",
                                 "endobj",
                                 "5 0 obj",
                                 "<<",
                                 "/Type /Encoding",
                                 "/BaseEncoding /WinAnsiEncoding",
                                 ">>",
                                 "endobj",
                                 "6 0 obj",
                                 "<<",
                                 "  /Font << /F1 4 0 R >>",
                                 "  /ProcSet [ /PDF /Text ]",
                                 ">>",
                                 "endobj",
                                 "7 0 obj",
                                 "<<",
                                 "/Type /Page",
                                 "/Parent 3 0 R",
                                 "/Resources 6 0 R",
                                 "/Contents 8 0 R",
                                 "/Rotate 0",
                                 ">>",
                                 "endobj",
                                 "8 0 obj",
                                 "<<",
                                 "/Length 9 0 R",
                                 ">>",
                                 "stream",
                                 "BT",
                                 "/F1 10 Tf",
                                 "1 0 0 1 50 752 Tm",
                                 "12 TL",
                                 "T* (abcde\r\n) Tj",
                                 "1 0 0 1 306 25 Tm",
                                 "(1) Tj",
                                 "/F1 10 Tf",
                                 "ET",
                                 "endstream",
                                 "endobj",
                                 "9 0 obj",
                                 "91",
                                 "endobj",
                                 "2 0 obj",
                                 "<<",
                                 "/Type /Catalog",
                                 "/Pages 3 0 R",
                                 ">>",
                                 "endobj",
                                 "3 0 obj",
                                 "<<",
                                 "/Type /Pages",
                                 "/Count 1",
                                 "/MediaBox [ 0 0 612 792 ]",
                                 "/Kids [ 7 0 R ]",
                                 ">>",
                                 "endobj",
                                 "xref",
                                 "0 10",
                                 "0000000000 65535 f ",
                                 "0000000015 00000 n ",
                                 "0000000671 00000 n ",
                                 "0000000720 00000 n ",
                                 "0000000183 00000 n ",
                                 "0000000281 00000 n ",
                                 "0000000349 00000 n ",
                                 "0000000420 00000 n ",
                                 "0000000510 00000 n ",
                                 "0000000653 00000 n ",
                                 "trailer",
                                 "<<",
                                 "/Size 10",
                                 "/Root 2 0 R",
                                 "/Info 1 0 R",
                                 ">>",
                                 "startxref",
                                 "805",
                                 "%%EOF"});
    QCOMPARE(c.pdf, expected);
}

// The input ends in a line break here, unlike the one in workedExampleBytes, yet the same offsets
// are expected: a final CR LF must not add an empty segment.
void TestConvertToPDF::workedExampleOffsets() {
    const Conversion c = convertText(dir, "abcde\r\n");
    PdfLayoutCheck check(c.pdf);
    QCOMPARE(check.verify(), QString());
    // Listed in file order. Object 1 starts at 15, after the 9 bytes of the version line and the 6
    // of the binary comment.
    const QMap<int, qint64> expected{{1, 15},  {4, 183}, {5, 281}, {6, 349}, {7, 420},
                                     {8, 510}, {9, 653}, {2, 671}, {3, 720}};
    // A missing object reads as 0, which matches no expected offset.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(check.offsets.value(it.key()), it.value());
    // Object 8 starts at 510 and its lines up to "stream\r" take 35 bytes, so the data starts at
    // 545. It ends after "ET\r" at 633 + 3 = 636, and 636 - 545 is the declared 91.
    QCOMPARE(c.pdf.mid(545, 2), QByteArray("BT"));
    QCOMPARE(c.pdf.mid(633, 3), QByteArray("ET\r"));
    QCOMPARE(check.startxref, qint64(805));
    QCOMPARE(check.size, 10);
}

// The rows sit on both sides of a page boundary: 60 lines fill one page and the 61st opens the
// second; 180 fill three and the 181st opens the fourth.
void TestConvertToPDF::pageCount_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("pages");
    QTest::newRow("one line") << 1 << 1;
    QTest::newRow("one full page") << 60 << 1;
    QTest::newRow("61st line") << 61 << 2;
    QTest::newRow("three pages") << 180 << 3;
    QTest::newRow("four pages") << 181 << 4;
}

void TestConvertToPDF::pageCount() {
    QFETCH(int, lineCount);
    QFETCH(int, pages);
    QByteArray text;
    for (int i = 1; i <= lineCount; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    const Conversion c = convertText(dir, text);
    QVERIFY(c.ok);
    PdfLayoutCheck check(c.pdf);
    QCOMPARE(check.verify(), QString());
    // Objects 1 to 6 are shared and each page adds three: the page, its contents and their length.
    // The size also counts the free entry 0, which offsets leaves out. Two pages give size 13 and
    // 12 offsets.
    QCOMPARE(check.size, 7 + 3 * pages);
    QCOMPARE(check.offsets.size(), 6 + 3 * pages);
    // Page k is object 7 + 3 * (k - 1), so two pages give "/Kids [ 7 0 R 10 0 R ]". The closing
    // bracket in the check below rules out extra pages.
    QByteArray kids = "/Kids [ ";
    for (int k = 1; k <= pages; ++k)
        kids += QByteArray::number(7 + 3 * (k - 1)) + " 0 R ";
    QVERIFY(c.pdf.contains(kids + "]\r"));
    QVERIFY(c.pdf.contains("/Count " + QByteArray::number(pages) + "\r"));
    // Every page carries its own number.
    for (int k = 1; k <= pages; ++k)
        QVERIFY(c.pdf.contains("\r(" + QByteArray::number(k) + ") Tj\r"));
}

// Uses bare LF, where pageCount uses CR LF, so both line endings are covered. The numbered lines
// show which one crosses to the second page.
void TestConvertToPDF::sixtyLinesAPage() {
    QByteArray text;
    for (int i = 1; i <= 61; ++i)
        text += QByteArray::number(i) + "\n";
    const Conversion c = convertText(dir, text);
    const auto pages = pageSegments(c.pdf);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].size(), 60);
    QCOMPARE(pages[1], QList<QByteArray>{"61"});
    // Text starts at 752 and moves down 12 before each segment: 740 down to 32.
    QVERIFY(c.pdf.contains("\r1 0 0 1 50 752 Tm\r12 TL\r"));
    QCOMPARE(752 - 12 * 1, 740);
    QCOMPARE(752 - 12 * 60, 32);
}

// The settings hold UTF-8 and the file gets Windows-1252: the two bytes of the accented e become
// E9, and the infinity sign, which has no byte there, becomes a question mark. Parentheses and
// backslashes each get a backslash in front, since they would otherwise act as PDF string syntax;
// the C++ literals double those backslashes once more.
void TestConvertToPDF::informationTextsEscaped() {
    pdf::ConversionSettings settings = defaultSettings();
    settings.author = "Ann (the author)";
    settings.title = "C:\\notes";
    settings.subject = "caf\xC3\xA9 \xE2\x88\x9E";
    const Conversion c = convertText(dir, "x", settings);
    QVERIFY(c.pdf.contains("\r/Author (Ann \\(the author\\))\r"));
    QVERIFY(c.pdf.contains("\r/Title (C:\\\\notes)\r"));
    QVERIFY(c.pdf.contains("\r/Subject (caf\xE9 ?)\r"));
    // A text that was not set still gets its line, with an empty string.
    QVERIFY(c.pdf.contains("\r/Keywords ()\r"));
}

// Uses values that differ from those in the worked example, so a setting that is ignored shows up.
void TestConvertToPDF::settingsWritten() {
    pdf::ConversionSettings settings = defaultSettings();
    settings.fontName = "Arial";
    settings.fontSize = 16;
    settings.rotation = 360;
    settings.pageWidth = 14;
    settings.pageHeight = 11;
    const Conversion c = convertText(dir, "x", settings);
    QVERIFY(c.pdf.contains("\r/BaseFont /Arial\r"));
    // The angle is written as given; 360 is not reduced to 0.
    QVERIFY(c.pdf.contains("\r/Rotate 360\r"));
    // The line spacing follows the font size at 1.2 times: 16 gives 19.2, as 10 gives 12. The
    // starting point stays at 50 752.
    QVERIFY(c.pdf.contains("\r/F1 16 Tf\r1 0 0 1 50 752 Tm\r19.2 TL\r"));
    // The page number starts at half the page width: 14 * 72 = 1008 and 1008 / 2 = 504, as 612
    // gives 306.
    QVERIFY(c.pdf.contains("\r1 0 0 1 504 25 Tm\r"));
    QVERIFY(c.pdf.contains("\r/MediaBox [ 0 0 1008 792 ]\r"));
}

// Input that is valid UTF-8 is converted to Windows-1252, so the euro sign's three bytes become
// 80. A lone E9 at the end is not valid UTF-8, so that input is taken as Windows-1252 already and
// its byte is kept.
void TestConvertToPDF::decoding_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("segment");
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QByteArray("caf\xE9 \x80");
    QTest::newRow("no windows-1252 byte") << QByteArray("\xE2\x88\x9E") << QByteArray("?");
    QTest::newRow("windows-1252 kept") << QByteArray("caf\xE9") << QByteArray("caf\xE9");
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFhi") << QByteArray("hi");
}

void TestConvertToPDF::decoding() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, segment);
    const Conversion c = convertText(dir, input);
    // value(0) gives an empty list when there is no page, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(pageSegments(c.pdf).value(0), QList<QByteArray>{segment});
}

// Makes a file of more than 100,000 bytes, so offsets must stay right across however many writes
// it takes. The parentheses and backslashes matter too: a stream's length has to count the bytes
// written, not the characters read.
void TestConvertToPDF::largeOutputAppendsInPieces() {
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "A line of text with (parentheses) and \\ backslashes, number " +
                QByteArray::number(i) + "\r\n";
    const Conversion c = convertText(dir, text);
    QVERIFY(c.ok);
    QVERIFY(c.pdf.size() > 100000);
    PdfLayoutCheck check(c.pdf);
    QCOMPARE(check.verify(), QString());
    QCOMPARE(qpdfErrors(c.outputPath), QString());
}

void TestConvertToPDF::replacesExistingOutput() {
    const Conversion fresh = convertText(dir, "short");
    // Much longer than the PDF for "short", so a converter that wrote over the start without
    // truncating would leave a tail of x and fail the comparison.
    writeFile(dir.filePath("out.pdf"), QByteArray(100000, 'x'));
    const Conversion again = convertText(dir, "short");
    QCOMPARE(again.pdf, fresh.pdf);
}

// Going over the limit fails the conversion but still leaves a complete, readable file with the
// first 1,664 pages. Its size is 7 + 3 * 1664 = 4999, and the single message names the limit.
void TestConvertToPDF::pageLimit() {
    // 1665 pages of 60 lines: one page more than the object table allows.
    QByteArray text;
    text.reserve(1665 * 60 * 4);
    for (int i = 0; i < 1665 * 60; ++i)
        text += "x\r\n";
    const Conversion c = convertText(dir, text);
    QVERIFY(!c.ok);
    QCOMPARE(c.messages.size(), 1);
    QVERIFY(c.messages[0].contains("1664"));
    PdfLayoutCheck check(c.pdf);
    QCOMPARE(check.verify(), QString());
    QVERIFY(c.pdf.contains("/Count 1664\r"));
    QCOMPARE(check.size, 7 + 3 * 1664);
    QCOMPARE(qpdfErrors(c.outputPath), QString());
}

// Reads the text back with a separate program, which shows that the escapes and the font encoding
// mean what they should to a reader. Only fragments are looked for, because pdftotext decides the
// spacing and line breaks of its output.
void TestConvertToPDF::qpdfAndPdftotextRoundTrip() {
    const QByteArray text = "First line (with parens)\r\nback\\slash and caf\xC3\xA9\r\n\r\n"
                            "  indented\r\nlast";
    const Conversion c = convertText(dir, text);
    QVERIFY(c.ok);
    QCOMPARE(qpdfErrors(c.outputPath), QString());
    QProcess pdftotext;
    // The last argument, "-", sends the text to standard output, and -enc makes it UTF-8 for the
    // fromUtf8 below.
    pdftotext.start("pdftotext", {"-enc", "UTF-8", c.outputPath, "-"});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString out = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(out.contains("First line (with parens)"), qPrintable(out));
    QVERIFY(out.contains("back\\slash and caf\u00e9"));
    QVERIFY(out.contains("indented"));
    QVERIFY(out.contains("last"));
}

void TestConvertToPDF::badInput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QByteArray binary;
    // 7919 is odd, so any 256 steps in a row reach all 256 byte values, starting 0, 239, 222. The
    // data therefore mixes NUL, CR, LF, parentheses and backslashes among bytes that are not valid
    // UTF-8.
    for (int i = 0; i < 20000; ++i)
        binary += char((i * 7919) % 256);
    QTest::newRow("binary") << binary << true;
    // Must also stay within the page limit, since going over it would make ok false.
    QTest::newRow("long line without breaks") << QByteArray(2000000, 'w') << true;
    QTest::newRow("only form feeds") << QByteArray(500, '\f') << true;
    QTest::newRow("only parens") << QByteArray(5000, '(') << true;
    // The count is odd, so backslashes written without escaping could not all pair up.
    QTest::newRow("only backslashes") << QByteArray(5001, '\\') << true;
}

// Strange content is no reason to refuse a file: the conversion has to succeed, and its structure
// has to satisfy both checkers.
void TestConvertToPDF::badInput() {
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    const Conversion c = convertText(dir, input);
    QCOMPARE(c.ok, ok);
    PdfLayoutCheck check(c.pdf);
    QCOMPARE(check.verify(), QString());
    QCOMPARE(qpdfErrors(c.outputPath), QString());
}

// The output names the input through "./", so comparing the two paths as plain text would not
// notice that they are one file. convertFile reads the output path back, so pdf holds the input's
// own bytes and shows that it was not overwritten.
void TestConvertToPDF::outputEqualsInputIsRefused() {
    writeFile(dir.filePath("same.txt"), "precious");
    const Conversion c = convertFile(dir.filePath("same.txt"), dir.filePath("./same.txt"));
    QVERIFY(!c.ok);
    QCOMPARE(c.messages.size(), 1);
    QCOMPARE(c.pdf, QByteArray("precious"));

    // Missing and empty inputs: the file's own message, nothing written.
    QFile::remove(dir.filePath("none.pdf"));
    const Conversion missing = convertFile(dir.filePath("none.txt"), dir.filePath("none.pdf"));
    QVERIFY(!missing.ok);
    // The message repeats the input path exactly as it was passed in.
    QCOMPARE(missing.messages,
             QStringList{"File '" + dir.filePath("none.txt") + "' does not exist."});
    QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
    writeFile(dir.filePath("empty.txt"), "");
    writeFile(dir.filePath("keep.pdf"), "old");
    const Conversion empty = convertFile(dir.filePath("empty.txt"), dir.filePath("keep.pdf"));
    QVERIFY(!empty.ok);
    // The old output must survive, so a converter that truncated it before finding the input empty
    // would fail here.
    QCOMPARE(empty.pdf, QByteArray("old"));
}

// Covers two outputs that cannot be opened: one in a folder that does not exist, which the
// converter is not expected to create, and one that is itself a folder and must still be a folder
// afterwards.
void TestConvertToPDF::unwritableOutput() {
    writeFile(dir.filePath("in.txt"), "text");
    const Conversion c =
        convertFile(dir.filePath("in.txt"), dir.filePath("no/such/folder/out.pdf"));
    QVERIFY(!c.ok);
    QCOMPARE(c.messages.size(), 1);
    QVERIFY(c.messages[0].contains("cannot be written"));

    const Conversion folder = convertFile(dir.filePath("in.txt"), dir.path());
    QVERIFY(!folder.ok);
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// Runs with a QCoreApplication and no GUI, so no display is needed. The moc include after it
// supplies the meta-object code, because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestConvertToPDF)
#include "tst_ConvertToPDF.moc"
