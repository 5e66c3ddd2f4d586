/*
 * Feeds argument lists straight to ConverterCommandLine::parse and compares the mode, paths,
 * choices and error text it returns, without starting the converter as a process. The _data slots
 * fill tables, and Qt Test runs the slot of the matching name once per row, so a new case is
 * normally just a new row. Expected relative paths are made absolute from the start folder, which
 * initTestCase records before the other slots run. The last two tests check the help text and the
 * answer platform::defaultAnswer gives for a message request.
 */
#include "AppPaths.h"
#include "ConverterCommandLine.h"
#include "EchoPrompt.h"

#include <QtTest>

using Mode = ConverterCommandLine::Mode;
// Lets a QVariant hold a Mode, which addColumn<Mode> and QFETCH need to carry it through the test
// table.
Q_DECLARE_METATYPE(ConverterCommandLine::Mode)

class TestConverterCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modesAndPaths_data();
    void modesAndPaths();
    void options_data();
    void options();
    void usageErrors_data();
    void usageErrors();
    void helpNamesEveryOption();
    void echoAnswersWithTheDefaultButton();

private:
    QString start;
};

void TestConverterCommandLine::initTestCase() {
    // The folder has to be remembered before it is read back, and before the first parse, as
    // modesAndPaths resolves its expected paths against it.
    platform::AppPaths::rememberStartFolder();
    start = platform::AppPaths::startFolder();
}

void TestConverterCommandLine::modesAndPaths_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("input");  // relative ones are taken from the start folder
    QTest::addColumn<QString>("output"); // likewise
    QTest::newRow("nothing") << QStringList{} << Mode::Window << ""
                             << "";
    // Bare words are joined with one space into a single path, and the output takes its name from
    // the input.
    QTest::newRow("spaces without quotes")
        << QStringList{"Some", "File.txt"} << Mode::PlainFile << "Some File.txt"
        << "Some File.pdf";
    QTest::newRow("one quoted argument")
        << QStringList{"\"/tmp/My Notes.TXT\""} << Mode::PlainFile << "/tmp/My Notes.TXT"
        << "/tmp/My Notes.pdf";
    // The quotes can only be taken off after joining: neither word here is quoted on both sides.
    QTest::newRow("quotes split by the shell")
        << QStringList{"\"/tmp/My", "Notes.txt\""} << Mode::PlainFile << "/tmp/My Notes.txt"
        << "/tmp/My Notes.pdf";
    QTest::newRow("capitals kept")
        << QStringList{"/Data/README.TXT"} << Mode::PlainFile << "/Data/README.TXT"
        << "/Data/README.pdf";
    QTest::newRow("after --") << QStringList{"--", "-dash.txt"} << Mode::PlainFile << "-dash.txt"
                              << "-dash.pdf";
    // An option before the path turns PlainFile into Convert; the default output name is formed
    // the same way.
    QTest::newRow("options make a conversion")
        << QStringList{"--size", "12", "in put.txt"} << Mode::Convert << "in put.txt"
        << "in put.pdf";
    QTest::newRow("output named") << QStringList{"-o", "out/x.pdf", "in.txt"} << Mode::Convert
                                  << "in.txt"
                                  << "out/x.pdf";
    QTest::newRow("long output, absolute")
        << QStringList{"--output=/tmp/y.pdf", "in.txt"} << Mode::Convert << "in.txt"
        << "/tmp/y.pdf";
    // Without --help these arguments would be the "no input file" error of usageErrors.
    QTest::newRow("help wins") << QStringList{"--font", "Courier", "--help"} << Mode::Help << ""
                               << "";
    QTest::newRow("version") << QStringList{"-V"} << Mode::Version << ""
                             << "";
    // Once the path has begun, later words belong to it, even those that look like options. The
    // default output swaps the last four characters for .pdf, whatever they are: "Arial" loses
    // "rial" and leaves "A.pdf".
    QTest::newRow("options end at the path")
        << QStringList{"in.txt", "--font", "Arial"} << Mode::PlainFile << "in.txt --font Arial"
        << "in.txt --font A.pdf";
}

void TestConverterCommandLine::modesAndPaths() {
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const ConverterCommandLine line = ConverterCommandLine::parse(arguments, "2.0");
    QCOMPARE(line.mode, mode);
    const QDir folder(start);
    // An empty input stays empty, since absoluteFilePath would turn it into the folder itself.
    // Absolute paths pass through unchanged.
    QCOMPARE(line.inputPath, input.isEmpty() ? input : folder.absoluteFilePath(input));
    if (mode == Mode::PlainFile || mode == Mode::Convert) {
        QCOMPARE(line.choices.inputFile, line.inputPath);
        QCOMPARE(line.choices.outputFile, folder.absoluteFilePath(output));
    }
}

void TestConverterCommandLine::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // font, size, rotation, page, author, creator,
                                               // keywords, subject, title
    const QString creator = QStringLiteral("Vantu PDF Converter v2.0");
    // The -o makes this a Convert without setting any of the compared values, so all nine are the
    // defaults.
    QTest::newRow("defaults")
        << QStringList{"-o", "x.pdf", "in.txt"}
        << QStringList{"Times-Roman", "10pt", "0°", "8.5\" x 11\"", "", creator, "", "", ""};
    QTest::newRow("every list") << QStringList{"--font", "Courier", "--size", "8",     "--rotation",
                                               "90",     "--page",  "8.5x14", "in.txt"}
                                << QStringList{"Courier", "8pt", "90°", "8.5\" x 14\"", "", creator,
                                               "",        "",    ""};
    // List values match whatever their case and come back in the list's own spelling; a size may
    // carry its unit. Options also take their value after an equals sign.
    QTest::newRow("other words") << QStringList{"--font=arial", "--size=20pt", "--rotation=360",
                                                "--page=14X11", "in.txt"}
                                 << QStringList{"Arial", "20pt", "360°", "14\" x 11\"", "", creator,
                                                "",      "",     ""};
    // An empty --creator replaces the default instead of falling back to it, and a value may start
    // with a dash. Parentheses are still unescaped at this stage.
    QTest::newRow("texts") << QStringList{"--author",   "Ann (A)", "--creator", "",
                                          "--keywords", "k1 k2",   "--subject", "-s-",
                                          "--title",    "Tïtle",   "in.txt"}
                           << QStringList{"Times-Roman",  "10pt",    "0°",
                                          "8.5\" x 11\"", "Ann (A)", "",
                                          "k1 k2",        "-s-",     "Tïtle"};
}

void TestConverterCommandLine::options() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const ConverterCommandLine line = ConverterCommandLine::parse(arguments, "2.0");
    QCOMPARE(line.mode, Mode::Convert);
    const ConverterChoices& c = line.choices;
    // The order must match the column comment in options_data, as the two lists are compared
    // position by position.
    QCOMPARE((QStringList{c.font, c.fontSize, c.rotation, c.pageSize, c.author, c.creator,
                          c.keywords, c.subject, c.title}),
             expected);
}

void TestConverterCommandLine::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("font outside the list") << QStringList{"--font", "Helvetica", "a.txt"}
                                           << "--font takes one of Courier, Times-Roman, Arial";
    QTest::newRow("size outside the list")
        << QStringList{"--size", "11", "a.txt"} << "--size takes one of 8, 10, 12, 14, 16, 18, 20";
    QTest::newRow("rotation outside the list")
        << QStringList{"--rotation", "45", "a.txt"} << "--rotation takes one of 0, 90, 180, 360";
    QTest::newRow("page outside the list")
        << QStringList{"--page", "A4", "a.txt"} << "--page takes one of 8.5x11, 8.5x14, 14x11";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "red", "a.txt"} << "unknown option '--colour'";
    QTest::newRow("missing value") << QStringList{"--title"} << "--title needs a value";
    // Options without a path are an error, while no arguments at all mean Mode::Window.
    QTest::newRow("options without input") << QStringList{"--font", "Courier"} << "no input file";
    QTest::newRow("empty output") << QStringList{"-o", "", "a.txt"}
                                  << "the output file name is empty";
    QTest::newRow("value on a flag") << QStringList{"--help=yes"} << "--help takes no value";
}

void TestConverterCommandLine::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const ConverterCommandLine line = ConverterCommandLine::parse(arguments, "2.0");
    QCOMPARE(line.mode, Mode::UsageError);
    // Compares the beginning only, so the message may go on after the text in the table.
    QVERIFY2(line.error.startsWith(error), qPrintable(line.error));
}

void TestConverterCommandLine::helpNamesEveryOption() {
    const QString help = ConverterCommandLine::helpText("2.0");
    // The word doubles as the failure message, so a failing run names the option missing from the
    // help.
    for (const char* word : {"--font", "--size", "--rotation", "--page", "--author", "--creator",
                             "--keywords", "--subject", "--title", "-o, --output", "--help",
                             "--version", "Exit status", "Vantu PDF Converter v2.0"})
        QVERIFY2(help.contains(QLatin1String(word)), word);
}

void TestConverterCommandLine::echoAnswersWithTheDefaultButton() {
    using namespace platform;
    MessageRequest request;
    request.buttons = MsgButtons::YesNo;
    // Buttons count from 0, so 1 is the second button of YesNo, which is No.
    request.defaultButton = 1;
    QCOMPARE(platform::defaultAnswer(request), MsgAnswer::No);
    request.buttons = MsgButtons::Ok;
    request.defaultButton = 0;
    QCOMPARE(platform::defaultAnswer(request), MsgAnswer::Ok);
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestConverterCommandLine)
#include "tst_ConverterCommandLine.moc"
