/*
 * Checks how modPrint puts together the text for the printer and how it maps paper sizes. The
 * tests are table-driven: a function ending in _data fills rows, and Qt Test runs the function of
 * the same name once per row, where QFETCH reads the columns by name. Date, locale and caption go
 * in as arguments, so the expected strings depend neither on the clock nor on the language of the
 * machine. Paper is covered in two directions, from a code to a display name and from a QPageSize
 * to a code.
 */
#include "modPrint.h"

#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <QtTest>

// The header and footer macros, the composed print text, paper codes and names.
class tst_modPrint : public QObject {
    Q_OBJECT

private slots:
    // Rows with a macro inside the caption pin the order of replacement: name first, then path,
    // then date and time. Text put in by one macro is scanned again by the later ones, but not by
    // its own or an earlier one.
    void macros_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        const QString path = "/home/ann/notes.txt";
        QTest::newRow("name and path") << "^N|^P" << path << "notes.txt|" + path;
        QTest::newRow("lower case")
            << "^n|^p|^d|^t" << path << "notes.txt|" + path + "|05 March 2026|09:07";
        QTest::newRow("date and time")
            << "Printed on ^D ^T" << path << "Printed on 05 March 2026 09:07";
        // A caret followed by anything but the four letters is plain text, and a doubled caret is
        // not an escape for a single one.
        QTest::newRow("others stay") << "^x ^ ^^ N^" << path << "^x ^ ^^ N^";
        QTest::newRow("lone caret at end") << "a^" << path << "a^";
        // A caption without a slash is its own name, so both macros give the same text.
        QTest::newRow("untitled") << "^N / ^P"
                                  << "Untitled: 3"
                                  << "Untitled: 3 / Untitled: 3";
        // ^N first yields "^D.txt", and the later date replacement then works on that result.
        QTest::newRow("caption brings ^D") << "^N"
                                           << "/tmp/^D.txt"
                                           << "05 March 2026.txt";
        QTest::newRow("caption brings ^T") << "[^P]"
                                           << "/tmp/^T"
                                           << "[/tmp/09:07]";
        // The name brings ^p, which step 4 then expands to the whole caption.
        QTest::newRow("caption brings ^p") << "^N"
                                           << "/x/^p"
                                           << "/x/^p";
        QTest::newRow("caption brings ^N after its step") << "^P"
                                                          << "/x/^N"
                                                          << "/x/^N";
        QTest::newRow("empty") << "" << path << "";
    }
    void macros() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        // The 42 seconds must not show up, and day 5 and hour 9 must be padded to 05 and 09. The C
        // locale supplies the English month name.
        const QDateTime now(QDate(2026, 3, 5), QTime(9, 7, 42));
        QCOMPARE(modPrint::ExpandPrintMacros(text, caption, now, QLocale::c()), expected);
    }

    // German changes the month name, while the order day, month, year and the 24-hour time stay as
    // they are.
    void monthNamesFollowTheLocale() {
        const QDateTime now(QDate(2026, 3, 5), QTime(23, 59));
        QCOMPARE(modPrint::ExpandPrintMacros("^D ^T", "x", now, QLocale(QLocale::German)),
                 QString("05 März 2026 23:59"));
    }

    // The parts are joined by two line breaks on either side of the text. An empty part does not
    // take its separators with it.
    void composition_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "H"
                             << "a\r\nb"
                             << "F"
                             << "H\r\n\r\na\r\nb\r\n\r\nF";
        // Both separators remain around the empty text, which makes four line breaks between H and
        // F.
        QTest::newRow("empty document") << "H"
                                        << ""
                                        << "F"
                                        << "H\r\n\r\n\r\n\r\nF";
        QTest::newRow("empty header") << ""
                                      << "t"
                                      << "F"
                                      << "\r\n\r\nt\r\n\r\nF";
        QTest::newRow("empty footer") << "H"
                                      << "t"
                                      << ""
                                      << "H\r\n\r\nt\r\n\r\n";
    }
    void composition() {
        QFETCH(QString, header);
        QFETCH(QString, text);
        QFETCH(QString, footer);
        QFETCH(QString, expected);
        QCOMPARE(modPrint::composePrintText(header, text, footer), expected);
    }

    // Three kinds of result occur: a name, "Unknown format", and the code handed back unchanged,
    // as for 0, 52 and 268. Strings are compared exactly, down to the double space in the Foolscap
    // row and the comma in Legal Small.
    void paperNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << "1"
                           << "Letter, 8 1/2 x 11 in.";
        QTest::newRow("9") << "9"
                           << "A4, 210 x 297 mm";
        QTest::newRow("28") << "28"
                            << "Envelope C3, 324 x 458 mm";
        QTest::newRow("41") << "41"
                            << "German Legal Fanfold, 8 1/2 x 13 in.";
        QTest::newRow("42") << "42"
                            << "Unknown format";
        QTest::newRow("49") << "49"
                            << "Unknown format";
        QTest::newRow("50") << "50"
                            << "Letter Extra";
        QTest::newRow("52") << "52"
                            << "52";
        QTest::newRow("53") << "53"
                            << "A4 Extra";
        QTest::newRow("54") << "54"
                            << "Unknown format";
        QTest::newRow("64") << "64"
                            << "A5 Extra";
        QTest::newRow("66") << "66"
                            << "Unknown format";
        QTest::newRow("255") << "255"
                             << "Unknown format";
        QTest::newRow("256") << "256"
                             << "User-defined";
        QTest::newRow("258") << "258"
                             << "Foolscap, 203 x  330 mm";
        QTest::newRow("259") << "259"
                             << "Legal Small, 8,5 x 13 in.";
        QTest::newRow("264") << "264"
                             << "Unknown format";
        QTest::newRow("267") << "267"
                             << "Large";
        QTest::newRow("268") << "268"
                             << "268";
        QTest::newRow("0") << "0"
                           << "0";
    }
    void paperNames() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(modPrint::PaperSizeName(code), name);
    }

    // The page size travels through the table as an int and is cast back to PageSizeId in the
    // test, so no metatype is needed for the enum.
    void paperCodes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("code");
        QTest::newRow("Letter") << int(QPageSize::Letter) << 1;
        QTest::newRow("Legal") << int(QPageSize::Legal) << 5;
        QTest::newRow("A3") << int(QPageSize::A3) << 8;
        QTest::newRow("A4") << int(QPageSize::A4) << 9;
        QTest::newRow("A5") << int(QPageSize::A5) << 11;
        QTest::newRow("DL") << int(QPageSize::EnvelopeDL) << 27;
        QTest::newRow("C3") << int(QPageSize::EnvelopeC3) << 28;
        QTest::newRow("C4") << int(QPageSize::EnvelopeC4) << 29;
        QTest::newRow("C5") << int(QPageSize::EnvelopeC5) << 30;
        QTest::newRow("C6") << int(QPageSize::EnvelopeC6) << 31;
    }
    void paperCodes() {
        QFETCH(int, id);
        QFETCH(int, code);
        QCOMPARE(modPrint::paperCode(QPageSize(QPageSize::PageSizeId(id))), code);
    }

    // A valid size that matches no standard paper gives 256, the code that PaperSizeName shows as
    // "User-defined". A default-constructed QPageSize is invalid and gives 0.
    void userDefinedPaper() {
        const QPageSize odd(QSizeF(123.4, 77.7), QPageSize::Millimeter);
        QCOMPARE(modPrint::paperCode(odd), 256);
        QCOMPARE(modPrint::paperCode(QPageSize()), 0);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it, or the
// meta-object would be undefined at link time.
QTEST_MAIN(tst_modPrint)
#include "tst_modPrint.moc"
