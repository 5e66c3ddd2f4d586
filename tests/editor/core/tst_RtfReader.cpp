/*
 * Feeds RTF bytes through a QTextCursor into a fresh QTextDocument and checks what arrives: the
 * text, the character formats and the paragraph alignment. Most expectations rest on small helpers
 * that load a fixture, read it in, flatten the document to text and look up a format by a word in
 * that text. Two tests go beyond fixed expectations: one throws damaged input at the reader and
 * bounds the size of the result, the other writes each fixture out again and compares the second
 * reading with the first.
 */
#include "RtfReader.h"
#include "RtfRoundTrip.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

QByteArray fixture(const QString& name) {
    // VANTU_TEST_DATA must be a quoted string literal from the build, because it is joined to the
    // folder name at compile time.
    QFile file(QStringLiteral(VANTU_TEST_DATA "/rtf/") + name);
    // qFatal ends the whole program, so a missing fixture can't pass for empty input.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Paragraphs joined with '\n', every other character kept as it is.
QString textOf(const QTextDocument& document) {
    // The raw text keeps no-break spaces, which toPlainText() would turn into ordinary blanks and
    // which the "unicode" row expects. One character replaces one, so an index in the result is
    // also a position in the document.
    return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Looks at the first occurrence of the word, which must be in the text. In "Hello bold", "bold"
// starts at 6, so the cursor goes to 7 and reports the format of the "b".
QTextCharFormat formatAt(const QTextDocument& document, const QString& word) {
    const int pos = int(textOf(document).indexOf(word));
    Q_ASSERT(pos >= 0);
    // QTextCursor takes a non-const document; the cast is used for looking, and nothing is changed
    // through it.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(pos + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

void readInto(QTextDocument& document, const QByteArray& data) {
    QTextCursor cursor(&document);
    RtfReader::read(data, cursor);
}

} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data isn't a test
// itself but supplies the rows for the one it is named after.
class tst_RtfReader : public QObject {
    Q_OBJECT
private slots:
    void detectsRtf_data();
    void detectsRtf();
    void text_data();
    void text();
    void wordpadFormats();
    void wordFormats();
    void fontNameInItsCodePage();
    void pieceKeepsItsLastParagraph();
    void fuzzedInputNeverCrashes();
    void writtenRtfReadsBack_data();
    void writtenRtfReadsBack();
};

void tst_RtfReader::detectsRtf_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("isRtf");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 x}") << true;
    QTest::newRow("blank first") << QByteArray("\r\n {\\rtf1 x}") << true;
    QTest::newRow("plain text") << QByteArray("rtf1 x") << false;
    // An opening brace with a control word isn't enough; the word has to be the RTF one.
    QTest::newRow("other braces") << QByteArray("{\\other}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_RtfReader::detectsRtf() {
    QFETCH(QByteArray, data);
    QFETCH(bool, isRtf);
    QCOMPARE(RtfReader::looksLikeRtf(data), isRtf);
    QTextDocument document;
    QTextCursor cursor(&document);
    // read() must give the same verdict as looksLikeRtf(), so a caller can tell from its result
    // that the data was refused.
    QCOMPARE(RtfReader::read(data, cursor), isRtf);
}

void tst_RtfReader::text_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("WordPad") << "wordpad.rtf"
                             << "Hello bold and italic\nRed big\nunder gone";
    QTest::newRow("Word") << "word.rtf"
                          << QStringLiteral("Caf\u00e9 costs 5 \u20ac\tnet\nsecond row\n"
                                            "a link then  end");
    QTest::newRow("code pages") << "codepages.rtf"
                                << QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442\n"
                                                  "\u3042\u3044\nna\u00efve");
    // In code page 932 the second byte of a character can be an ASCII letter: U+30C6 is 0x83 0x65,
    // and 0x65 is "e". The reader has to join it to the first byte instead of showing it as text.
    QTest::newRow("double-byte pairs, second byte plain or escaped")
        << "japanese.rtf"
        << QStringLiteral("\u30c6\u30ad\u30b9\u30c8\n\u30c6\u30ad\u30b9\u30c8 \u65e5\u672c");
    // The three breaks between "four" and "five" leave two empty paragraphs, which must not be
    // merged.
    QTest::newRow("page and section breaks end paragraphs") << "pagebreaks.rtf"
                                                            << "one\ntwo\nthree\nfour\n\n\nfive";
    QTest::newRow("unicode") << "unicode.rtf"
                             << QStringLiteral("\u03b1\u03b2\n\u03b3\uf0b7\n"
                                               "\u20acx\u00a0y\u2011z\n{braces} and back\\slash");
    QTest::newRow("binary data") << "binary.rtf"
                                 << "before  after";
    // Input that stops early still gives the text read up to there.
    QTest::newRow("truncated") << "truncated.rtf"
                               << "abc def";
}

void tst_RtfReader::text() {
    QFETCH(QString, file);
    QTextDocument document;
    readInto(document, fixture(file));
    // QTEST fetches the "expected" column of the current row itself, which is why it isn't fetched
    // above.
    QTEST(textOf(document), "expected");
}

void tst_RtfReader::wordpadFormats() {
    QTextDocument document;
    readInto(document, fixture("wordpad.rtf"));
    const QTextCharFormat hello = formatAt(document, "Hello");
    QCOMPARE(hello.fontFamilies().toStringList(), QStringList{"Arial"});
    // RTF gives font sizes in half points, so 10 points is \fs20 in the file.
    QCOMPARE(hello.fontPointSize(), 10.0);
    QVERIFY(hello.fontWeight() < QFont::Bold);
    QCOMPARE(formatAt(document, "bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(document, "italic").fontItalic());
    QVERIFY(!formatAt(document, "and").fontItalic());
    const QTextCharFormat red = formatAt(document, "Red");
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(red.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    QCOMPARE(red.fontPointSize(), 14.0);
    QVERIFY(formatAt(document, "under").fontUnderline());
    QVERIFY(formatAt(document, "gone").fontStrikeOut());
    QVERIFY(!formatAt(document, "gone").fontUnderline());
    // The mask drops the vertical flags. Block 2 is the third paragraph, "under gone".
    QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // Qt also reports AlignLeft for a block without an alignment, so this shows that the right
    // alignment further down hasn't spread to the first paragraph.
    QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
}

void tst_RtfReader::wordFormats() {
    QTextDocument document;
    readInto(document, fixture("word.rtf"));
    const QTextCharFormat body = formatAt(document, "costs");
    QCOMPARE(body.fontFamilies().toStringList(), QStringList{"Calibri"});
    QCOMPARE(body.fontPointSize(), 11.0);
    const QTextCharFormat link = formatAt(document, "link");
    QCOMPARE(link.foreground().color(), QColor(0, 0, 255));
    QVERIFY(link.fontUnderline());
    // The link's underline has to end with the link.
    QVERIFY(!formatAt(document, "then").fontUnderline());
}

// The expected name begins with two full-width letters outside ASCII, so it comes out right only
// if the bytes in the font table are decoded in the font's code page.
void tst_RtfReader::fontNameInItsCodePage() {
    QTextDocument document;
    readInto(document, fixture("codepages.rtf"));
    QCOMPARE(formatAt(document, QStringLiteral("\u3042")).fontFamilies().toStringList(),
             QStringList{QStringLiteral("\uff2d\uff33 Gothic")});
}

void tst_RtfReader::pieceKeepsItsLastParagraph() {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("AB");
    cursor.setPosition(1);
    // The cursor stands between "A" and "B". With false as the last argument, the break made by
    // the closing \par stays, so "B" moves to a paragraph of its own.
    QVERIFY(RtfReader::read("{\\rtf1 x\\par}", cursor, false));
    QCOMPARE(textOf(document), QStringLiteral("Ax\nB"));
}

// Mutated fixtures, truncations and hostile shapes: every one is read to the
// end without a crash, and the text never grows beyond the input.
void tst_RtfReader::fuzzedInputNeverCrashes() {
    QList<QByteArray> seeds;
    for (const QString& name : QDir(QStringLiteral(VANTU_TEST_DATA "/rtf")).entryList({"*.rtf"}))
        seeds << fixture(name);
    // Guards against a wrong or empty folder, with which the loops below would have next to
    // nothing to mutate.
    QVERIFY(seeds.size() >= 5);

    QList<QByteArray> corpus;
    // The shapes cover nesting deep enough to exhaust the stack of a reader that recurses per
    // group, more closing braces than opening ones, numbers beyond 32 bits, negative lengths and
    // font numbers, and input that ends inside an escape or a two-byte character.
    corpus << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}')
           << QByteArray("{\\rtf1 ") + QByteArray(50000, '}') + "closed"
           << "{\\rtf1 \\fs99999999999999999999 \\u-99999999999 x\\uc99999999999 \\u65 yz}"
           << "{\\rtf1 \\bin99999999999 abc}"
           << "{\\rtf1 \\bin-5 abc}"
           << "{\\rtf1 \\" + QByteArray(5000, 'a') + "12345678901234567890 text}"
           << "{\\rtf1 {\\colortbl" + QByteArray(5000, ';') + "}\\cf4000 x}"
           << "{\\rtf1 {\\fonttbl{\\f-2147483648 A;}{\\f99999999999 B}}\\f-2147483648 x}"
           << "{\\rtf1 \\'"
           << "{\\rtf1 \\'4"
           << "{\\rtf1 \\u"
           << "{\\rtf1 \\"
           << "{\\rtf1\\ansicpg932 \\'82"
           << "{\\rtf1\\ansicpg-1 \\'82\\'zz\\'"
           << "{\\rtf1 {\\*"
           << "{\\rtf1 \\uc1\\u65";
    // A fixed seed gives the same mutants in each run, so a failure can be repeated.
    QRandomGenerator random(1215);
    const QByteArray specials = "{}\\*'; \r\n0123456789-abuc";
    for (const QByteArray& seed : std::as_const(seeds)) {
        // Cutting at 1, 8, 15 and so on ends the input at many different points of the syntax.
        for (int cut = 1; cut < seed.size(); cut += 7)
            corpus << seed.left(cut);
        for (int i = 0; i < 150; ++i) {
            QByteArray mutant = seed;
            // Makes one to seven edits, as the upper bound is exclusive. A removal can empty the
            // mutant, and then there is no position left to pick.
            for (int edits = random.bounded(1, 8); edits > 0 && !mutant.isEmpty(); --edits) {
                const int pos = random.bounded(int(mutant.size()));
                switch (random.bounded(4)) {
                case 0:
                    mutant[pos] = char(random.bounded(256));
                    break;
                case 1:
                    mutant.insert(pos, specials.at(random.bounded(int(specials.size()))));
                    break;
                case 2:
                    mutant.remove(pos, random.bounded(1, 40));
                    break;
                default:
                    // Copies up to 30 bytes from one place to another, which can repeat group
                    // openings or split control words.
                    mutant.insert(pos, mutant.mid(random.bounded(int(mutant.size())), 30));
                    break;
                }
            }
            corpus << mutant;
        }
    }
    for (const QByteArray& data : std::as_const(corpus)) {
        QTextDocument document;
        QTextCursor cursor(&document);
        RtfReader::read(data, cursor);
        // An empty document already counts one character, its final paragraph separator, so the
        // limit leaves room for one more beyond the input's size.
        QVERIFY(document.characterCount() <= data.size() + 2);
    }
}

// Every fixture, the RTF fuzz target's findings among them: the RTF we write
// of what was read reads back to the same text and formats.
void tst_RtfReader::writtenRtfReadsBack_data() {
    QTest::addColumn<QString>("name");
    // Rows come from the folder's listing, so a new fixture is tested without a change here.
    for (const QString& name : QDir(QStringLiteral(VANTU_TEST_DATA "/rtf")).entryList({"*.rtf"}))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_RtfReader::writtenRtfReadsBack() {
    QFETCH(QString, name);
    // An empty string means the round trip held; otherwise the text becomes the failure message.
    const QString problem = rtfRoundTrip::problem(fixture(name));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
