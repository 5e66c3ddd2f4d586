// The text buffer gives the same text, format, saved bytes and Find hits as
// the document loader and Find of the rich text box, for the same bytes.
#include "ContentSearch.h"
#include "RichTextBox.h"
#include "TextBuffer.h"
#include "TextFileFormat.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected half of a comparison: the text and the format that RichTextBox reports after it has
// loaded the bytes.
struct Loaded {
    QString text;
    TextFileFormat format;
};

// What the document window shows for `bytes` today.
Loaded loadedByRichTextBox(const QByteArray& bytes) {
    // The box loads from a path, so the bytes have to pass through a real file. The folder and the
    // file in it are removed when this function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QFile file(path);
    // QVERIFY expands to a bare return and would not compile in a function that returns a value,
    // so a fixture that cannot be set up ends the program instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    // Closing flushes QFile's write buffer. Without it the box, which opens the path by itself,
    // could read a short or empty file.
    file.close();
    RichTextBox box;
    if (!box.LoadFile(path, RichTextBox::rtfText))
        qFatal("cannot load the fixture");
    return {box.Text(), box.fileFormat()};
}

// The format is a separate argument, not taken from the buffer, so that the same content can also
// be written in formats it was not loaded with.
QByteArray writtenBy(const TextBuffer& buffer, const TextFileFormat& format) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    buffer.content().write(out, format);
    return out.data();
}

// Random bytes rich in what decoders treat specially: breaks, marks,
// multi-byte and cut sequences, surrogates.
QByteArray randomBytes(QRandomGenerator& random) {
    // The order matters: the code below picks the three byte order marks by position, 7 to 9, so
    // new parts belong at the end. Parts that hold a zero byte are built with an explicit length,
    // because a plain literal would be cut at the first zero.
    static const QList<QByteArray> parts = {"a",
                                            "Z",
                                            " ",
                                            "_",
                                            "\r",
                                            "\n",
                                            "\r\n",
                                            "\xEF\xBB\xBF",
                                            "\xFF\xFE",
                                            "\xFE\xFF",
                                            "\xC3\xA9",
                                            "\xE2\x80\xA8",
                                            "\xE2\x80\xA9",
                                            "\xEF\xB7\x90",
                                            "\xF0\x9F\x98\x80",
                                            "\xED\xA0\x80",
                                            "\xC3",
                                            "\x80",
                                            "\x9D",
                                            QByteArray(1, '\0'),
                                            "\xD8",
                                            "\xDC",
                                            "\x28\x20",
                                            QByteArray("\x0A\x00", 2),
                                            QByteArray("\x00\x0A", 2),
                                            QByteArray("\x0D\x00", 2),
                                            "\x20\x28"};
    QByteArray bytes;
    // Often start with a mark, so every encoding is drawn.
    const int lead = int(random.bounded(5));
    // The draw is 0 to 4. 0, 1 and 2 pick the UTF-8, UTF-16LE and UTF-16BE marks at 7, 8 and 9; 3
    // and 4 add no mark here, though the loop may still draw one first.
    if (lead < 3)
        bytes = parts.at(7 + lead);
    // Gives 0 to 39 parts. With no lead and a count of 0 the result is empty, so empty input can
    // occur among the random cases too.
    const int n = int(random.bounded(40));
    for (int i = 0; i < n; ++i)
        bytes += parts.at(int(random.bounded(int(parts.size()))));
    return bytes;
}

// Loads the same bytes both ways and compares text, format and written bytes. A failing QCOMPARE
// returns from this helper only, so a caller that loops has to ask QTest::currentTestFailed()
// before it goes on.
void compareWithLoader(const QByteArray& bytes) {
    const Loaded expected = loadedByRichTextBox(bytes);
    TextBuffer buffer;
    buffer.loadBytes(bytes);
    QCOMPARE(buffer.content().toString(), expected.text);
    QCOMPARE(int(buffer.format().encoding), int(expected.format.encoding));
    QCOMPARE(int(buffer.format().lineEnd), int(expected.format.lineEnd));
    QCOMPARE(buffer.format().finalBreak, expected.format.finalBreak);
    QCOMPARE(writtenBy(buffer, buffer.format()), expected.format.encode(expected.text));
    // Any other format writes what the saver writes for that format.
    TextFileFormat other = expected.format;
    other.lineEnd = TextFileFormat::LineEnd::CrLf;
    other.encoding = TextFileFormat::Encoding::Utf16BE;
    QCOMPARE(writtenBy(buffer, other), other.encode(expected.text));
    other.lineEnd = TextFileFormat::LineEnd::Lf;
    other.encoding = TextFileFormat::Encoding::Utf8;
    // Flipped rather than set, so the final break is tried with the value the loader did not find.
    // The two comparisons above used the value it did find.
    other.finalBreak = !other.finalBreak;
    QCOMPARE(writtenBy(buffer, other), other.encode(expected.text));
}

} // namespace

class tst_TextBufferLoader : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs the slots by name: the rows of sameAsLoader_data feed sameAsLoader, which runs
    // once per row. Renaming one without the other breaks the link.
    void sameAsLoader_data();
    void sameAsLoader();
    void randomBytesSameAsLoader();
    void findSameOverPieces();
};

void tst_TextBufferLoader::sameAsLoader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cr only") << QByteArray("one\rtwo\rthree\r");
    QTest::newRow("lf only") << QByteArray("one\ntwo\n");
    QTest::newRow("cr lf") << QByteArray("one\r\ntwo");
    // After "d" come LF, CR, CR, LF. The first CR is followed by another CR and so stands alone;
    // only the second one pairs with the LF.
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\r\r\ne");
    // The literal is split because a hex escape takes every hex digit that follows: "\xA8b" would
    // be read as one escape. The sequences are U+2028, U+2029 and the noncharacters U+FDD0 and
    // U+FDD1.
    QTest::newRow("unicode breaks") << QByteArray("a\xE2\x80\xA8"
                                                  "b\xE2\x80\xA9"
                                                  "c\xEF\xB7\x90"
                                                  "d\xEF\xB7\x91");
    QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFx\ny");
    QTest::newRow("two utf8 marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx");
    QTest::newRow("mark inside") << QByteArray("x\n\xEF\xBB\xBFy");
    QTest::newRow("invalid utf8") << QByteArray("caf\xC3\xA9 and \xE9\r\n");
    // These three bytes would decode to U+D800, a surrogate, which is not valid in UTF-8.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80x");
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10);
    // Nine bytes: the mark, three whole code units and a lone "!" that is only half a unit. The
    // length is given because the text contains zero bytes.
    QTest::newRow("utf16le odd length") << QByteArray("\xFF\xFEh\0i\0\n\0!", 9);
    // Only the first pair acts as the byte order mark. The second stands where text begins, as the
    // code unit U+FEFF.
    QTest::newRow("utf16le two marks") << QByteArray("\xFF\xFE\xFF\xFEh\0", 6);
    // D8 00 is a high surrogate, but the next unit is "a" and not a low surrogate, so the pair is
    // never completed.
    QTest::newRow("utf16be lone surrogate") << QByteArray("\xFE\xFF\xD8\x00\0a\0\r", 8);
    QTest::newRow("utf16 mark only") << QByteArray("\xFF\xFE");
    QTest::newRow("nul bytes") << QByteArray("a\0b\n", 4);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("breaks only") << QByteArray("\n\n\r");
}

void tst_TextBufferLoader::sameAsLoader() {
    QFETCH(QByteArray, bytes);
    compareWithLoader(bytes);
}

void tst_TextBufferLoader::randomBytesSameAsLoader() {
    // The fixed seed draws the same 400 inputs on every run, so a failure can be repeated.
    QRandomGenerator random(22);
    for (int i = 0; i < 400; ++i) {
        const QByteArray bytes = randomBytes(random);
        compareWithLoader(bytes);
        // Stops at the first failing input and prints it as hex, since the raw bytes may hold
        // zeros and control characters.
        if (QTest::currentTestFailed()) {
            qWarning() << "bytes:" << bytes.toHex(' ');
            return;
        }
    }
}

// Find gives the same hits over a buffer whose text is in many pieces as over
// the same text in one piece, on random texts, needles and options.
void tst_TextBufferLoader::findSameOverPieces() {
    QRandomGenerator random(7);
    // Chosen to strain matching: letters that differ only in case, also outside ASCII, an
    // underscore and a space for word limits, a two-character break, and an emoji that takes two
    // QChars.
    const QStringList words = {
        QStringLiteral("ab"),     QStringLiteral("AB"),     QStringLiteral("a"),
        QStringLiteral("_"),      QStringLiteral(" "),      QStringLiteral("\r\n"),
        QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), QStringLiteral("\U0001F600")};
    // Captures the outer list by reference. The bool named words in the loop below hides that list
    // from there on, but this lambda keeps using the list.
    const auto randomText = [&](int n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += words.at(int(random.bounded(int(words.size()))));
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        TextBuffer buffer;
        buffer.setText(randomText(30));
        // Inserting at random places is what breaks the text into pieces. The upper bound of
        // bounded() is exclusive, so the + 1 lets an insert land at the very end. A position may
        // also fall inside a CR LF or between the two halves of the emoji.
        for (int edit = 0; edit < 5; ++edit)
            buffer.insert(random.bounded(int(buffer.content().length()) + 1), randomText(3));
        const QString text = buffer.content().toString();
        const TextContent whole(text);
        const QString needle = randomText(1 + int(random.bounded(3)));
        const auto cs = random.bounded(2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const bool words = random.bounded(2);
        // May equal the text's length, so searches that start at the very end are covered as well.
        const int from = int(random.bounded(int(text.size()) + 1));
        const TextContent& content = buffer.content();
        QCOMPARE(ContentSearch::next(content, needle, from, cs, words),
                 ContentSearch::next(whole, needle, from, cs, words));
        QCOMPARE(ContentSearch::previous(content, needle, from, cs, words),
                 ContentSearch::previous(whole, needle, from, cs, words));
        QCOMPARE(ContentSearch::allApart(content, needle, 0, content.length(), cs, words),
                 ContentSearch::allApart(whole, needle, 0, whole.length(), cs, words));
        QCOMPARE(ContentSearch::all(content, needle, cs), ContentSearch::all(whole, needle, cs));
    }
}

QTEST_MAIN(tst_TextBufferLoader)
#include "tst_TextBufferLoader.moc"
