/*
 * Checks the step between the texts a user picks or types and the settings the converter takes.
 * List items such as "10pt" carry their value as text; leadingNumber and the page size functions
 * read it back, and toConversionSettings gathers everything into one structure. The two rules that
 * propose an output name are checked side by side, since they treat names without an extension
 * differently.
 */
#include "ConvertToPDF.h"
#include "ConverterChoices.h"

#include <QtTest>

class TestConverterChoices : public QObject {
    Q_OBJECT
private slots:
    void defaultsAreListItems();
    void leadingNumber_data();
    void leadingNumber();
    void pageSize_data();
    void pageSize();
    void settingsFromChoices_data();
    void settingsFromChoices();
    void textsGoAsUtf8();
    void outputNames_data();
    void outputNames();
};

void TestConverterChoices::defaultsAreListItems() {
    const ConverterChoices choices = ConverterChoices::defaults(QStringLiteral("2.0"));
    QCOMPARE(choices.creator, QStringLiteral("Vantu PDF Converter v2.0"));
    // The defaults are tied to list positions: the second font and size, the first rotation and
    // page. Reordering a list without changing the defaults fails here.
    QCOMPARE(choices.font, ConverterChoices::fontItems().at(1));
    QCOMPARE(choices.fontSize, ConverterChoices::fontSizeItems().at(1));
    QCOMPARE(choices.rotation, ConverterChoices::rotationItems().at(0));
    QCOMPARE(choices.pageSize, ConverterChoices::pageSizeItems().at(0));
    QVERIFY(choices.author.isEmpty() && choices.inputFile.isEmpty());
}

void TestConverterChoices::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Reading stops at the first character that cannot belong to the number, so the quote ends it
    // and the 11 is not seen.
    QTest::newRow("page item") << "8.5\" x 11\"" << 8.5;
    QTest::newRow("points") << "10pt" << 10.0;
    QTest::newRow("degrees") << "360°" << 360.0;
    QTest::newRow("zero degrees") << "0°" << 0.0;
    // A number holds one period; the second ends it and leaves 1.2.
    QTest::newRow("second period ends") << "1.2.3" << 1.2;
    QTest::newRow("leading period") << ".5in" << 0.5;
    // Text without a number gives 0, the same as a real "0°", so a caller cannot tell the two
    // apart by the result.
    QTest::newRow("no number") << "pt" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestConverterChoices::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(ConverterChoices::leadingNumber(text), number);
}

void TestConverterChoices::pageSize_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    const QStringList items = ConverterChoices::pageSizeItems();
    // Checked before the list is indexed: on a mismatch QCOMPARE returns at once, and items[2] is
    // not read from a shorter list.
    QCOMPARE(items.size(), 3);
    QTest::newRow("letter") << items[0] << 8.5 << 11.0;
    QTest::newRow("legal") << items[1] << 8.5 << 14.0;
    // The wide page is the one where the width exceeds the height, so mixing up the two numbers of
    // an item shows in the results.
    QTest::newRow("landscape") << items[2] << 14.0 << 11.0;
}

void TestConverterChoices::pageSize() {
    QFETCH(QString, item);
    QFETCH(double, width);
    QFETCH(double, height);
    QCOMPARE(ConverterChoices::pageWidth(item), width);
    QCOMPARE(ConverterChoices::pageHeight(item), height);
}

// The numbers are written out beside the texts instead of being computed, so a mistake in the
// parsing cannot hide in the expected values.
void TestConverterChoices::settingsFromChoices_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::newRow("defaults") << "Times-Roman"
                              << "10pt"
                              << "0°"
                              << "8.5\" x 11\"" << 10 << 0 << 8.5f << 11.0f;
    QTest::newRow("smallest") << "Courier"
                              << "8pt"
                              << "90°"
                              << "8.5\" x 14\"" << 8 << 90 << 8.5f << 14.0f;
    // 360 degrees stays 360 and is not reduced to 0.
    QTest::newRow("largest") << "Arial"
                             << "20pt"
                             << "360°"
                             << "14\" x 11\"" << 20 << 360 << 14.0f << 11.0f;
    QTest::newRow("middle") << "Arial"
                            << "16pt"
                            << "180°"
                            << "8.5\" x 11\"" << 16 << 180 << 8.5f << 11.0f;
}

void TestConverterChoices::settingsFromChoices() {
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(QString, rotation);
    QFETCH(QString, page);
    QFETCH(int, points);
    QFETCH(int, degrees);
    QFETCH(float, width);
    QFETCH(float, height);
    // Every item of the test table is one the window offers.
    QVERIFY(ConverterChoices::fontItems().contains(font));
    QVERIFY(ConverterChoices::fontSizeItems().contains(size));
    QVERIFY(ConverterChoices::rotationItems().contains(rotation));
    QVERIFY(ConverterChoices::pageSizeItems().contains(page));

    // Starting from the defaults gives the fields a row does not set, such as the creator, known
    // values.
    ConverterChoices choices = ConverterChoices::defaults(QStringLiteral("2.0"));
    choices.font = font;
    choices.fontSize = size;
    choices.rotation = rotation;
    choices.pageSize = page;
    // The month, day and time parts all have one digit, so a missing leading zero would shorten
    // the expected 20260304050607.
    const QDateTime creation(QDate(2026, 3, 4), QTime(5, 6, 7));
    const pdf::ConversionSettings settings = choices.toConversionSettings(creation);
    QCOMPARE(QString::fromStdString(settings.fontName), font);
    QCOMPARE(settings.fontSize, points);
    QCOMPARE(settings.rotation, degrees);
    QCOMPARE(settings.pageWidth, width);
    QCOMPARE(settings.pageHeight, height);
    QCOMPARE(settings.creationDate, std::string("20260304050607"));
    QCOMPARE(settings.creator, std::string("Vantu PDF Converter v2.0"));
}

void TestConverterChoices::textsGoAsUtf8() {
    ConverterChoices choices = ConverterChoices::defaults(QStringLiteral("2.0"));
    choices.author = QStringLiteral("Zoë (Ω)");
    choices.title = QStringLiteral("C:\\Notes € 5");
    // The creation date is not looked at here, so a null one will do.
    const pdf::ConversionSettings settings = choices.toConversionSettings(QDateTime());
    // Only the encoding happens at this stage: ë and Ω become two bytes each and € becomes three.
    // Parentheses and backslashes stay as typed, without PDF escapes.
    QCOMPARE(settings.author, std::string("Zo\xC3\xAB (\xCE\xA9)"));
    QCOMPARE(settings.title, std::string("C:\\Notes \xE2\x82\xAC 5"));
}

void TestConverterChoices::outputNames_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("browsed");
    QTest::addColumn<QString>("commandLine");
    // The browsed name replaces the last three characters with "pdf", the command line name the
    // last four with ".pdf". After a three-letter extension both give the same path.
    QTest::newRow("txt") << "/home/a/Some File.txt"
                         << "/home/a/Some File.pdf"
                         << "/home/a/Some File.pdf";
    QTest::newRow("capitals kept") << "/A/NOTES.TXT"
                                   << "/A/NOTES.pdf"
                                   << "/A/NOTES.pdf";
    // Neither rule looks for a period. README loses "DME" in the first case and "ADME" in the
    // second.
    QTest::newRow("no extension") << "/a/README"
                                  << "/a/REApdf"
                                  << "/a/RE.pdf";
    // A name shorter than the part to replace is dropped whole, leaving just the new ending.
    QTest::newRow("short") << "ab"
                           << "pdf"
                           << ".pdf";
}

void TestConverterChoices::outputNames() {
    QFETCH(QString, input);
    QFETCH(QString, browsed);
    QFETCH(QString, commandLine);
    QCOMPARE(ConverterChoices::browsedOutputName(input), browsed);
    QCOMPARE(ConverterChoices::commandLineOutputName(input), commandLine);
}

// The choices are plain data and need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestConverterChoices)
#include "tst_ConverterChoices.moc"
