/*
 * Decodes bytes of known encoding and line ends, checks what was recognised, and encodes the text
 * again to compare it with the original bytes. decode() returns the line breaks as they stood in
 * the file, while encode() is given the editor's CR LF text, so logical() converts between the two
 * steps. Further tests cover the defaults of a new document and which characters Windows-1252 can
 * hold.
 */
#include "TextFileFormat.h"

#include <QRegularExpression>
#include <QtTest>

using Encoding = TextFileFormat::Encoding;
using LineEnd = TextFileFormat::LineEnd;
// Lets the enums be used as column types in the test data and in QFETCH.
Q_DECLARE_METATYPE(TextFileFormat::Encoding)
Q_DECLARE_METATYPE(TextFileFormat::LineEnd)

// Reading remembers how a file was written, and writing the text back in that
// format gives the same bytes.
class tst_TextFileFormat : public QObject {
    Q_OBJECT

    // The text as the editor holds it: every line break is CR LF.
    static QString logical(QString text) {
        // The pair comes first in the pattern so that CR LF matches as one break. With "\r" first
        // it would count as two and be doubled.
        return text.replace(QRegularExpression("\r\n|\r|\n"), "\r\n");
    }

    // Puts the byte order mark first, then each unit in the order asked for: U+6771 becomes 71 67
    // in little endian and 67 71 in big endian. It stops at a zero unit, so the text cannot
    // contain one.
    static QByteArray utf16(const char16_t* text, bool bigEndian) {
        QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
        for (; *text; ++text) {
            const char hi = char(*text >> 8), lo = char(*text & 0xFF);
            out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return out;
    }

private slots:
    void roundTripGivesTheSameBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << LineEnd::CrLf
                               << "a\r\nb\r\n";
        QTest::newRow("LF") << QByteArray("#!/bin/sh\necho hi\n") << Encoding::Utf8 << LineEnd::Lf
                            << "#!/bin/sh\necho hi\n";
        QTest::newRow("CR") << QByteArray("a\rb\r") << Encoding::Utf8 << LineEnd::Cr << "a\rb\r";
        QTest::newRow("no final break")
            << QByteArray("a\nb") << Encoding::Utf8 << LineEnd::Lf << "a\nb";
        // Without a break to go by, LF is taken; the empty file below gets the same.
        QTest::newRow("one line without break")
            << QByteArray("a") << Encoding::Utf8 << LineEnd::Lf << "a";
        QTest::newRow("empty lines at the end")
            << QByteArray("a\r\n\r\n") << Encoding::Utf8 << LineEnd::CrLf << "a\r\n\r\n";
        QTest::newRow("empty file") << QByteArray() << Encoding::Utf8 << LineEnd::Lf << "";
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE6\x9D\xB1\n") << Encoding::Utf8
                               << LineEnd::Lf << QString::fromUtf8("café 東\n");
        // The literal is split after the mark because a hex escape runs on as long as hex digits
        // follow, and the "c" of "caf" is one.
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF"
                          "caf\xC3\xA9\r\n")
            << Encoding::Utf8Bom << LineEnd::CrLf << QString::fromUtf8("café\r\n");
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xE9 \x80 \x93q\x94\r\n") << Encoding::Windows1252 << LineEnd::CrLf
            << QString::fromUtf8("café € “q”\r\n");
        // FF cannot occur in UTF-8, so the whole file is read as Windows-1252. The valid pair C3
        // A9 then turns into two characters, Ã and ©, instead of é.
        QTest::newRow("UTF-8 with one stray byte is Windows-1252")
            << QByteArray("caf\xC3\xA9 \xFF\n") << Encoding::Windows1252 << LineEnd::Lf
            << QString::fromUtf8("cafÃ© ÿ\n");
        // These bytes have no printable character and are read as the control codes of the same
        // number, which lets them be written back unchanged.
        QTest::newRow("the five unassigned Windows-1252 bytes")
            << QByteArray("\x81\x8D\x8F\x90\x9D\n") << Encoding::Windows1252 << LineEnd::Lf
            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D\n");
        QTest::newRow("UTF-16 LE") << utf16(u"a\u6771\r\nb\r\n", false) << Encoding::Utf16LE
                                   << LineEnd::CrLf << QString::fromUtf16(u"a\u6771\r\nb\r\n");
        QTest::newRow("UTF-16 BE") << utf16(u"a\u6771\nb", true) << Encoding::Utf16BE << LineEnd::Lf
                                   << QString::fromUtf16(u"a\u6771\nb");
        // utf16() adds its own mark, so the bytes are FF FE FF FE 61 00. Only the first mark is
        // removed, and the second stays in the text.
        QTest::newRow("UTF-16 LE: a second mark is text")
            << utf16(u"\uFEFFa", false) << Encoding::Utf16LE << LineEnd::Lf
            << QChar(0xFEFF) + QStringLiteral("a");
        QTest::newRow("UTF-16 BE: a second mark is text")
            << utf16(u"\uFEFF\uFEFF\n", true) << Encoding::Utf16BE << LineEnd::Lf
            << QString(2, QChar(0xFEFF)) + QStringLiteral("\n");
        QTest::newRow("UTF-8: a second mark is text")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "a")
            << Encoding::Utf8Bom << LineEnd::Lf << QChar(0xFEFF) + QStringLiteral("a");
        // The first break is LF, so the CR LF after "b" is also written as LF. This row does not
        // get its own bytes back.
        QTest::newRow("mixed ends: the first decides")
            << QByteArray("a\nb\r\nc\n") << Encoding::Utf8 << LineEnd::Lf << "a\nb\r\nc\n";
    }

    void roundTripGivesTheSameBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(LineEnd, lineEnd);
        QFETCH(QString, text);
        TextFileFormat format;
        QCOMPARE(TextFileFormat::decode(bytes, &format), text);
        QCOMPARE(format.encoding, encoding);
        QCOMPARE(format.lineEnd, lineEnd);
        const QByteArray written = format.encode(logical(text));
        // The row is picked by the start of its name, so renaming it changes which result is
        // expected.
        if (QByteArray(QTest::currentDataTag()).startsWith("mixed"))
            QCOMPARE(written, QByteArray("a\nb\nc\n"));
        else
            QCOMPARE(written, bytes);
    }

    void newDocumentIsUtf8WithLfAndAFinalBreak() {
        const TextFileFormat format = TextFileFormat::newDocument();
        // A new document gets its missing final break, unlike a decoded file such as "a\nb", which
        // keeps its open end. A break already there is not doubled, and empty text stays empty.
        QCOMPARE(format.encode(QString::fromUtf8("a\r\n東")), QByteArray("a\n\xE6\x9D\xB1\n"));
        QCOMPARE(format.encode("a\r\n"), QByteArray("a\n"));
        QCOMPARE(format.encode(""), QByteArray());
    }

    void windows1252CannotHoldEveryCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("Latin and the euro") << QString::fromUtf8("café €") << true;
        // U+0081 and U+009D belong to the five codes that keep a byte of their own. U+0080 in the
        // last row has none, because byte 80 stands for the euro sign.
        QTest::newRow("C1 controls") << QString::fromUtf16(u"\u0081\u009D") << true;
        QTest::newRow("CJK") << QString::fromUtf8("東") << false;
        // This character lies above U+FFFF and takes two UTF-16 units in a QString.
        QTest::newRow("emoji") << QString::fromUtf8("a \U0001F600") << false;
        QTest::newRow("C1 control without a byte") << QString::fromUtf16(u"\u0080") << false;
    }

    void windows1252CannotHoldEveryCharacter() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        TextFileFormat format;
        format.encoding = Encoding::Windows1252;
        QCOMPARE(format.canEncode(text), fits);
        // A format left at its defaults must accept each row's text, including what Windows-1252
        // refuses.
        TextFileFormat utf8;
        QVERIFY(utf8.canEncode(text));
    }
};

QTEST_APPLESS_MAIN(tst_TextFileFormat)
#include "tst_TextFileFormat.moc"
