// The text buffer against a plain QString holding the same logical text.
#include "ContentSearch.h"
#include "TextBuffer.h"
#include "TextSource.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Text as the buffer keeps it: every kind of line break as CR LF.
QString logical(QString text) {
    // The pair comes first in the pattern so that CR LF is taken as one break. With the single
    // characters first, "a\r\nb" would end up with two breaks.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029\uFDD0\uFDD1]"));
    return text.replace(breaks, QStringLiteral("\r\n"));
}

// Where each line of a logical text starts.
QList<qint64> lineStarts(const QString& text) {
    QList<qint64> starts{0};
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            starts.append(i + 2);
    return starts;
}

qint64 modelLineOf(const QList<qint64>& starts, qint64 pos) {
    return std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin() - 1;
}

// Limits a position to the text and moves one between CR and LF back before the CR: in "ab\r\ncd"
// 3 becomes 2, while 2 and 4 stay.
qint64 snap(const QString& text, qint64 pos) {
    pos = std::clamp<qint64>(pos, 0, text.size());
    return pos > 0 && text.at(pos - 1) == u'\r' ? pos - 1 : pos;
}

// The model's edit, with the buffer's rules for positions inside a CR LF.
void modelReplace(QString& text, qint64 pos, qint64 len, const QString& insert) {
    // Both ends are snapped on the text as it was before the edit, and the end is worked out first
    // because the next line changes pos. For "ab\r\ncd", position 2 and length 1 the end goes from
    // 3 back to 2, so nothing is removed.
    const qint64 end = snap(text, pos + len);
    pos = snap(text, pos);
    text.replace(pos, end - pos, logical(insert));
}

QByteArray written(const TextBuffer& buffer) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    buffer.write(out);
    return out.data();
}

// Every query of the buffer compared with the model.
void compareAll(const TextContent& content, const QString& model) {
    // A failed QCOMPARE returns from this helper, not from the test that called it. The length
    // comes first, so the line checks below run on texts of equal size.
    QCOMPARE(content.length(), model.size());
    QCOMPARE(content.toString(), model);
    const QList<qint64> starts = lineStarts(model);
    QCOMPARE(content.lineCount(), starts.size());
    for (qint64 line = 0; line < starts.size(); ++line) {
        QCOMPARE(content.lineStart(line), starts.at(line));
        // The two units of the CR LF are not part of the line's text. The last line has no break
        // and runs to the end.
        const qint64 end = line + 1 < starts.size() ? starts.at(line + 1) - 2 : model.size();
        QCOMPARE(content.lineText(line), model.mid(starts.at(line), end - starts.at(line)));
    }
    // The stride grows with the position: 0 to 7 one by one, then 9, 11, 13, 15, 18 and so on.
    // That keeps the number of lookups small on long texts while the start is covered densely.
    for (qint64 pos = 0; pos <= model.size(); pos += 1 + pos / 7)
        QCOMPARE(content.lineOf(pos), modelLineOf(starts, pos));
}

// A file of mixed line ends, surrogate pairs, combining marks and one line
// longer than a segment.
QByteArray mixedFile() {
    QString text = QStringLiteral("first line\r\nsecond\nthird\rfourth\u2028fifth\r\n");
    text += QStringLiteral("emoji \U0001F600 here and e\u0301 combined\n");
    // An x is one byte in UTF-8, so this line is 5000 bytes over the segment limit even before the
    // emoji and has to be split somewhere.
    text += QString(int(TextSource::MaxSegmentBytes) + 5000, QLatin1Char('x')) +
            QStringLiteral("\U0001F601 long end\n");
    // Each of these lines holds two "é" of two bytes each, so byte offsets in the file and
    // positions in the text drift further apart from line to line.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1 \u00e9t\u00e9 word_%2\r\n").arg(i).arg(i % 7);
    text += QStringLiteral("last line without break");
    return text.toUtf8();
}

} // namespace

// Every test makes its own TextBuffer, so none relies on what another left behind.
class tst_TextBuffer : public QObject {
    Q_OBJECT
private slots:
    void decodesEachEncoding_data();
    void decodesEachEncoding();
    void randomEditsMatchModel_data();
    void randomEditsMatchModel();
    void lineIndexAfterEdits();
    void positionsInsideBreakMeanItsStart();
    void snapshotsStayAsTaken();
    void find_data();
    void find();
    void findAcrossEditedPieces();
    void replaceAllIsOneEdit();
    void unchangedFileWritesSameBytes_data();
    void unchangedFileWritesSameBytes();
    void editedFileWritesFormat();
    void loadReportsUnreadableFile();
};

// The text column holds the decoded text with CR LF for each break, whatever the bytes use. What
// the file used is expected in the format columns instead.
void tst_TextBuffer::decodesEachEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineEnd");
    QTest::addColumn<bool>("finalBreak");
    using E = TextFileFormat::Encoding;
    using L = TextFileFormat::LineEnd;
    const QString sample = QStringLiteral("caf\u00e9 \u20ac\r\n\U0001F600 x\r\n");
    QTest::newRow("utf8 lf") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\n\xF0\x9F\x98\x80 x\n")
                             << sample << int(E::Utf8) << int(L::Lf) << true;
    // The BOM is a literal of its own because a hex escape takes in all hex digits that follow:
    // "\xBF" directly before "caf" would be read as one long escape.
    QTest::newRow("utf8 bom crlf")
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xC3\xA9 \xE2\x82\xAC\r\n\xF0\x9F\x98\x80 x\r\n")
        << sample << int(E::Utf8Bom) << int(L::CrLf) << true;
    // QStringEncoder writes no BOM unless asked to, so the bytes are put in front by hand.
    QTest::newRow("utf16le cr") << QByteArray("\xFF\xFE") +
                                       QStringEncoder(QStringEncoder::Utf16LE)(
                                           QStringLiteral("caf\u00e9 \u20ac\r\U0001F600 x"))
                                << QStringLiteral("caf\u00e9 \u20ac\r\n\U0001F600 x")
                                << int(E::Utf16LE) << int(L::Cr) << false;
    QTest::newRow("utf16be crlf") << QByteArray("\xFE\xFF") +
                                         QStringEncoder(QStringEncoder::Utf16BE)(
                                             QStringLiteral("caf\u00e9 \u20ac\r\n\U0001F600 x\r\n"))
                                  << sample << int(E::Utf16BE) << int(L::CrLf) << true;
    // There is no BOM, and E9 followed by a space is not valid UTF-8, so the bytes have to be read
    // as Windows-1252. There 80 is the euro sign, and the unassigned 81 is expected as U+0081
    // rather than lost.
    QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x80\x81\r\nna\xEFve")
                                  << QStringLiteral("caf\u00e9 \u20ac\u0081\r\nna\u00efve")
                                  << int(E::Windows1252) << int(L::CrLf) << false;
    // LF followed by CR is two breaks, which gives the empty line between d and e. Lone CR and
    // lone LF occur twice each, and CR, the first in the file, is the expected line end.
    QTest::newRow("mixed ends") << QByteArray("a\rb\nc\r\nd\n\re\xE2\x80\xA8"
                                              "f")
                                << QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf") << int(E::Utf8)
                                << int(L::Cr) << false;
    // With no bytes to judge by, UTF-8 and LF are expected. The comparison also wants one empty
    // line, not zero lines.
    QTest::newRow("empty") << QByteArray() << QString() << int(E::Utf8) << int(L::Lf) << false;
}

void tst_TextBuffer::decodesEachEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TextBuffer buffer;
    buffer.loadBytes(bytes);
    compareAll(buffer.content(), text);
    QFETCH(int, encoding);
    QFETCH(int, lineEnd);
    QFETCH(bool, finalBreak);
    QCOMPARE(int(buffer.format().lineEnd), lineEnd);
    QCOMPARE(int(buffer.format().encoding), encoding);
    QCOMPARE(buffer.format().finalBreak, finalBreak);
}

void tst_TextBuffer::randomEditsMatchModel_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("file 1") << 1u << true;
    QTest::newRow("file 2") << 2u << true;
    QTest::newRow("file 3") << 3u << true;
    QTest::newRow("typed text") << 4u << false;
}

// Thousands of random inserts, removals, replacements, range replacements
// and returns to earlier snapshots, each checked against a QString.
void tst_TextBuffer::randomEditsMatchModel() {
    QFETCH(quint32, seed);
    QFETCH(bool, fromFile);
    // The seed is fixed per row, so a failing sequence of edits comes back the same on the next
    // run.
    QRandomGenerator random(seed);
    TextBuffer buffer;
    QString model;
    if (fromFile) {
        const QByteArray bytes = mixedFile();
        buffer.loadBytes(bytes);
        model = logical(QString::fromUtf8(bytes));
    } else {
        buffer.setText(QStringLiteral("typed\ntext"));
        model = QStringLiteral("typed\r\ntext");
    }
    // Pieces are joined at random, so a "\r" can be followed by a "\n" within one text. The two
    // then count as one break, in the model as in the buffer.
    const QStringList pieces = {
        QStringLiteral("a"),       QStringLiteral("word "),  QStringLiteral("\r\n"),
        QStringLiteral("\n"),      QStringLiteral("\r"),     QStringLiteral("\U0001F600"),
        QStringLiteral("e\u0301"), QStringLiteral("\u2028"), QStringLiteral("\u00e9t\u00e9")};
    const auto randomText = [&] {
        QString text;
        // Gives 0 to 5 pieces, so empty insertions and replacements that only remove are tried
        // too.
        const int n = int(random.bounded(6));
        for (int i = 0; i < n; ++i)
            text += pieces.at(int(random.bounded(int(pieces.size()))));
        return text;
    };
    QList<QPair<TextContent, QString>> snapshots;
    for (int step = 0; step < 3000; ++step) {
        // The end of the text is a valid position, hence the + 1. Positions are not adjusted here,
        // so they also fall inside a CR LF or between the halves of an emoji.
        const qint64 pos = random.bounded(int(model.size()) + 1);
        // About one length in ten is drawn from 0 to 2999, to span many lines, the others from 0
        // to 11. The span may reach past the end of the text, where both sides have to cut it off.
        const qint64 len = random.bounded(random.bounded(10) == 0 ? 3000 : 12);
        const int op = int(random.bounded(8));
        switch (op) {
        case 0:
        case 1: {
            const QString text = randomText();
            buffer.insert(pos, text);
            modelReplace(model, pos, 0, text);
            // Typing on right after it.
            const qint64 after = snap(model, pos) + logical(text).size();
            buffer.insert(after, QStringLiteral("t"));
            modelReplace(model, after, 0, QStringLiteral("t"));
            break;
        }
        case 2:
        case 3:
            buffer.remove(pos, len);
            modelReplace(model, pos, len, QString());
            break;
        case 4: {
            const QString text = randomText();
            buffer.replace(pos, len, text);
            modelReplace(model, pos, len, text);
            break;
        }
        case 5: {
            // Non-overlapping ranges, replaced as one edit.
            QList<qint64> starts;
            // A length of 0 turns the ranges into plain insertion points. Starts ascend with at
            // least one character between the end of a range and the next start. The list stays
            // empty if not even the first range fits before the end.
            const qint64 rangeLen = random.bounded(4);
            for (qint64 at = pos; at + rangeLen <= model.size() && starts.size() < 30;
                 at += rangeLen + 1 + random.bounded(40))
                starts.append(at);
            const QString text = randomText();
            buffer.replaceRanges(starts, rangeLen, text);
            // All starts refer to the text before the edit, so the model works from the last range
            // to the first. With starts 0 and 5, replacing one character by four at 0 first would
            // move the second range to 8.
            for (auto it = starts.rbegin(); it != starts.rend(); ++it)
                modelReplace(model, *it, rangeLen, text);
            break;
        }
        case 6:
            snapshots.append({buffer.snapshot(), model});
            break;
        case 7:
            // Before the first snapshot this step does nothing. A restored snapshot stays in the
            // list, so later steps can jump to older and newer states alike.
            if (!snapshots.isEmpty()) {
                const auto& back = snapshots.at(int(random.bounded(int(snapshots.size()))));
                buffer.restore(back.first);
                model = back.second;
            }
            break;
        }
        // The length is cheap enough to check after each step. The full comparison runs every 25
        // steps, so an error that keeps the length may show up to 24 steps after its cause.
        QCOMPARE(buffer.content().length(), model.size());
        if (step % 25 == 0)
            compareAll(buffer.content(), model);
    }
    compareAll(buffer.content(), model);
    // None of the edits made since a snapshot was taken may show in it.
    for (const auto& [content, text] : snapshots)
        QCOMPARE(content.toString(), text);
}

void tst_TextBuffer::lineIndexAfterEdits() {
    TextBuffer buffer;
    buffer.loadBytes("one\ntwo\nthree\n");
    // Three breaks make four lines: the empty one after the last break counts.
    QCOMPARE(buffer.content().lineCount(), 4);
    // Positions refer to the text with CR LF, so "two" starts at 5, not 4, and 6 is behind its
    // "t".
    buffer.insert(6, QStringLiteral("\n")); // "t|wo"
    QCOMPARE(buffer.content().toString(), QStringLiteral("one\r\nt\r\nwo\r\nthree\r\n"));
    QCOMPARE(buffer.content().lineCount(), 5);
    QCOMPARE(buffer.content().lineStart(2), 8);
    QCOMPARE(buffer.content().lineText(2), QStringLiteral("wo"));
    QCOMPARE(buffer.content().lineOf(7), 1); // the break belongs to its line
    QCOMPARE(buffer.content().lineOf(8), 2);
    // Removing the CR LF at 3 and 4 takes one line out of the index and moves the later starts.
    // The last line is then empty and starts at 17, the length of the text.
    buffer.remove(3, 2); // joins "one" and "t"
    QCOMPARE(buffer.content().lineText(0), QStringLiteral("onet"));
    QCOMPARE(buffer.content().lineCount(), 4);
    QCOMPARE(buffer.content().lineStart(3), buffer.content().length());
    QCOMPARE(buffer.content().lineLength(3), 0);
    QCOMPARE(buffer.content().lineOf(buffer.content().length()), 3);
}

void tst_TextBuffer::positionsInsideBreakMeanItsStart() {
    TextBuffer buffer;
    buffer.loadBytes("ab\r\ncd");
    buffer.remove(2, 1); // a span ending inside the break stops before it
    QCOMPARE(buffer.content().toString(), QStringLiteral("ab\r\ncd"));
    // Position 3 lies between CR and LF, so the X goes in front of the break, at 2, and does not
    // split it.
    buffer.insert(3, QStringLiteral("X"));
    QCOMPARE(buffer.content().toString(), QStringLiteral("abX\r\ncd"));
    // The CR is now at 3 and the LF at 4. The start snaps from 4 to 3 and the end stays at 5, so a
    // length of one removes two characters.
    buffer.remove(4, 1); // from inside the break to its end: the break
    QCOMPARE(buffer.content().toString(), QStringLiteral("abXcd"));
    QCOMPARE(buffer.content().snapped(1), 1);
}

void tst_TextBuffer::snapshotsStayAsTaken() {
    TextBuffer buffer;
    buffer.loadBytes("alpha\nbeta\n");
    const TextContent before = buffer.snapshot();
    buffer.insert(2, QStringLiteral("ZZ"));
    // Goes in directly behind the "ZZ", as when typing on, while `before` still stands for the
    // text without either.
    buffer.insert(4, QStringLiteral("Y"));
    const TextContent typed = buffer.snapshot();
    buffer.restore(before);
    buffer.insert(0, QStringLiteral("Q")); // must not write over what `typed` holds
    QCOMPARE(typed.toString(), QStringLiteral("alZZYpha\r\nbeta\r\n"));
    QCOMPARE(before.toString(), QStringLiteral("alpha\r\nbeta\r\n"));
    QCOMPARE(buffer.content().toString(), QStringLiteral("Qalpha\r\nbeta\r\n"));
}

void tst_TextBuffer::find_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<qint64>>("hits");
    // "The cat scattered Cats.\r\ncat_dog CAT\r\n"
    QTest::newRow("any case") << "cat" << false << false << QList<qint64>{4, 9, 18, 25, 33};
    QTest::newRow("match case") << "cat" << true << false << QList<qint64>{4, 9, 25};
    // The hit at 9 is inside "scattered", the one at 18 is followed by an "s", and at 25 the
    // underscore counts as part of the word. That leaves 4 and 33.
    QTest::newRow("whole word") << "cat" << false << true << QList<qint64>{4, 33};
    QTest::newRow("across a break") << ".\r\ncat" << true << false << QList<qint64>{22};
    QTest::newRow("none") << "cat dog" << false << false << QList<qint64>{};
}

void tst_TextBuffer::find() {
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QList<qint64>, hits);
    TextBuffer buffer;
    buffer.loadBytes("The cat scattered Cats.\ncat_dog CAT\n");
    const auto cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const TextContent& text = buffer.content();
    QCOMPARE(ContentSearch::allApart(text, needle, 0, text.length(), cs, wholeWord), hits);
    // No hits in the table overlap, so the first and last of the list are also what a search from
    // either end must give.
    QCOMPARE(ContentSearch::next(text, needle, 0, cs, wholeWord),
             hits.isEmpty() ? -1 : hits.first());
    QCOMPARE(ContentSearch::previous(text, needle, text.length(), cs, wholeWord),
             hits.isEmpty() ? -1 : hits.last());
    for (const qint64 hit : hits)
        QVERIFY(ContentSearch::isHit(text, hit, needle, cs, wholeWord));
}

void tst_TextBuffer::findAcrossEditedPieces() {
    TextBuffer buffer;
    buffer.loadBytes("needle in a hay\nstack\n");
    buffer.insert(14, QStringLiteral("y")); // "hayy" spans file and typed text
    // The second "y" and the CR LF now end at 17, so "st" goes in front of "stack". The needle
    // "y\r\nst" then begins at 15 in the loaded text and ends in the typed one.
    buffer.insert(18, QStringLiteral("st"));
    const TextContent& text = buffer.content();
    // Guards the test itself: in a text held as one piece the searches below would cross no seam.
    QVERIFY(text.pieceCount() > 1);
    QCOMPARE(ContentSearch::next(text, QStringLiteral("HAYY"), 0, Qt::CaseInsensitive), 12);
    QCOMPARE(ContentSearch::previous(text, QStringLiteral("y\r\nst"), 100, Qt::CaseSensitive), 15);
}

void tst_TextBuffer::replaceAllIsOneEdit() {
    TextBuffer buffer;
    buffer.loadBytes("a cat, a Cat\nand concat\n");
    const TextContent before = buffer.snapshot();
    // With whole words on, "concat" is left alone and the count is 2. The "\n" of the replacement
    // is stored as CR LF, so two replacements raise the three lines to five.
    QCOMPARE(buffer.replaceAll(QStringLiteral("cat"), QStringLiteral("dog\n"), Qt::CaseInsensitive,
                               true),
             2);
    QCOMPARE(buffer.content().toString(), QStringLiteral("a dog\r\n, a dog\r\n\r\nand concat\r\n"));
    QCOMPARE(buffer.content().lineCount(), 5);
    buffer.restore(before);
    QCOMPARE(buffer.content().toString(), QStringLiteral("a cat, a Cat\r\nand concat\r\n"));
}

void tst_TextBuffer::unchangedFileWritesSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The format has room for one kind of line end, so the mixed file is brought to LF first. The
    // pair is replaced before the lone CR, otherwise each CR LF would become two breaks.
    QTest::newRow("utf8 lf")
        << mixedFile().replace("\r\n", "\n").replace('\r', '\n').replace("\xE2\x80\xA8", "\n");
    QTest::newRow("utf8 bom crlf") << QByteArray("\xEF\xBB\xBFon\xC3\xA9\r\ntwo\r\n");
    QTest::newRow("cr only") << QByteArray("one\rtwo\rthree");
    // The five bytes on the second line are unassigned in Windows-1252 and still have to survive
    // reading and writing.
    QTest::newRow("windows-1252") << QByteArray("caf\xE9\r\n\x81\x8D\x8F\x90\x9D\r\n");
    // The length is passed because the data contains zero bytes, at the first of which a plain C
    // string would end. The last four bytes are a surrogate pair.
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEo\0n\0\r\0\n\0=\xD8\0\xDE", 14);
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF\0o\0n\0\n", 8);
    QTest::newRow("no final break") << QByteArray("a\nb");
}

void tst_TextBuffer::unchangedFileWritesSameBytes() {
    QFETCH(QByteArray, bytes);
    TextBuffer buffer;
    buffer.loadBytes(bytes);
    QCOMPARE(written(buffer), bytes);
    // Also when pieces of it were edited and put back.
    buffer.insert(1, QStringLiteral("x"));
    buffer.remove(1, 1);
    QCOMPARE(written(buffer), bytes);
}

void tst_TextBuffer::editedFileWritesFormat() {
    TextBuffer buffer;
    buffer.loadBytes("caf\xE9\r\nend");
    buffer.insert(4, QStringLiteral("\u20ac\nZ\u4e2d"));
    // Windows-1252 with CR LF, no final break: the new break too, '?' for
    // what the code page cannot hold.
    QCOMPARE(written(buffer), QByteArray("caf\xE9\x80\r\nZ?\r\nend"));
    // A new format changes the bytes written, not the text held: "é" goes from one byte to two,
    // the Chinese character is written in full since the text still has it, and a break is added
    // at the end.
    TextFileFormat format = buffer.format();
    format.encoding = TextFileFormat::Encoding::Utf8;
    format.lineEnd = TextFileFormat::LineEnd::Lf;
    format.finalBreak = true;
    buffer.setFormat(format);
    QCOMPARE(written(buffer), QByteArray("caf\xC3\xA9\xE2\x82\xAC\nZ\xE4\xB8\xAD\nend\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(buffer.save(path));
    TextBuffer reread;
    QVERIFY(reread.load(path));
    // The final break was added while writing and is not in the buffer's own text. Once read back
    // it is part of the text, hence the extra CR LF.
    QCOMPARE(reread.content().toString(), buffer.content().toString() + QStringLiteral("\r\n"));
}

void tst_TextBuffer::loadReportsUnreadableFile() {
    TextBuffer buffer;
    buffer.setText(QStringLiteral("kept"));
    QString error;
    // A failed load has to fill in the message and leave the text as it was, so a caller can go on
    // with the old content.
    QVERIFY(!buffer.load(QStringLiteral("/nonexistent/file.txt"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(buffer.content().toString(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(tst_TextBuffer)
#include "tst_TextBuffer.moc"
