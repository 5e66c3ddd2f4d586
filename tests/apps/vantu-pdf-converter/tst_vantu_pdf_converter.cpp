// Runs the converter program as a process, the way scripts and users start it.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The defaults describe a program that never started: not finished, and an exit code of -1 that no
// test expects.
struct Run {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString out, err;
};

// A file that cannot be opened gives the same empty array as an empty one; badInput relies on this
// when it takes its snapshot.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, and counts a short write as a failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the program to its end or to the time limit and collects its result. A test has to check
// finished or the exit code itself, as nothing fails in here.
Run runProgram(const QString& program, const QStringList& arguments, const QString& folder,
               const QProcessEnvironment& environment, int timeoutMs = 120000) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // After the kill the second wait lets the process end before its status and output are
        // read. The finished flag stays false, so the caller still sees the timeout.
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Empty when qpdf finds nothing wrong, else what it said. Lines end in a lone
// carriage return, also after "stream"; qpdf warns about that and nothing else.
QString qpdfProblems(const QString& pdf) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    if (!qpdf.waitForFinished(120000))
        return QStringLiteral("qpdf did not finish");
    const QString said =
        QString::fromLocal8Bit(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    // qpdf exits with 0 when it has nothing to report and with 3 when there were warnings but no
    // errors; other codes return its whole output.
    if (qpdf.exitCode() == 0)
        return QString();
    if (qpdf.exitCode() != 3)
        return said;
    // With warnings alone, one that is not about the carriage return after "stream" is enough to
    // return everything qpdf said.
    for (const QString& line : said.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("WARNING")) &&
            !line.endsWith(QLatin1String("stream keyword followed by carriage return only")))
            return said;
    return QString();
}

// The lone dash sends the extracted text to standard output. If pdftotext fails the result lacks
// the expected words, so the caller's contains checks fail.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// A test writes its input into a new work folder, starts the real program there through run or
// runProgram, then looks at the exit code, the standard error text and the bytes of the PDF. The
// environment is built once in initTestCase and shared by all runs; the work folder is replaced by
// init before each test row.
class TestVantuPdfConverter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pathWithCapitalsAndSpaces_data();
    void pathWithCapitalsAndSpaces();
    void existingOutputIsReplaced();
    void options_data();
    void options();
    void outputOption();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void noDisplayNoWindow_data();
    void noDisplayNoWindow();
    void badInput_data();
    void badInput();

private:
    // The work folder is also the working directory, so relative names in the arguments mean the
    // files that path() names.
    Run run(const QStringList& arguments) { return runProgram(program, arguments, work, env); }
    QString path(const QString& name) const { return QDir(work).filePath(name); }

    // VANTU_BIN_DIR must be defined by the build as a string literal, because it is joined to the
    // program name at compile time.
    QString program = QStringLiteral(VANTU_BIN_DIR "/vantu-pdf-converter");
    QTemporaryDir home;
    // Resetting the pointer deletes the former QTemporaryDir, which removes its folder and files.
    QScopedPointer<QTemporaryDir> folder;
    QString work;
    QProcessEnvironment env;
};

void TestVantuPdfConverter::initTestCase() {
    QVERIFY(QFileInfo(program).isExecutable());
    QVERIFY(home.isValid());
    env = QProcessEnvironment::systemEnvironment();
    // A server: no display at all, the program must find its own way.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Home and the XDG folders point into a temporary folder, so settings of the user running the
    // tests neither influence the program nor get changed by it.
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString sub = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(sub);
        env.insert(QString::fromLatin1(name), sub);
    }
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The XDG rules want the runtime folder open to its owner alone. Qt can warn on standard error
    // otherwise, and pathWithCapitalsAndSpaces expects that to be empty.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
}

void TestVantuPdfConverter::init() {
    folder.reset(new QTemporaryDir);
    QVERIFY(folder->isValid());
    work = folder->path();
}

void TestVantuPdfConverter::pathWithCapitalsAndSpaces_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("split by the shell")
        << "Some File.txt" << QStringList{"Some", "File.txt"} << "Some File.pdf";
    // The quotes are part of the argument itself, as no shell is involved; the program has to take
    // them off.
    QTest::newRow("one quoted argument")
        << "Some File.txt" << QStringList{"\"Some File.txt\""} << "Some File.pdf";
    QTest::newRow("capital extension") << "NOTES.TXT" << QStringList{"NOTES.TXT"} << "NOTES.pdf";
    QTest::newRow("folder with capitals")
        << "My Docs/Read Me.txt" << QStringList{"My Docs/Read Me.txt"} << "My Docs/Read Me.pdf";
}

void TestVantuPdfConverter::pathWithCapitalsAndSpaces() {
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QFETCH(QString, pdf);
    // Creates "My Docs" for the row that needs it; for the other rows this is the work folder,
    // which already exists.
    QDir(work).mkpath(QFileInfo(path(file)).path());
    // Parentheses and backslashes have a meaning inside PDF strings, so this line comes back from
    // pdftotext intact only if they were escaped.
    QVERIFY(writeFile(path(file), "Hello World\r\nSecond (line) with \\ backslash\r\n"));
    const Run result = run(arguments);
    QVERIFY(result.finished && !result.crashed);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    QVERIFY(QFile::exists(path(pdf)));
    const QString problems = qpdfProblems(path(pdf));
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QString text = pdfText(path(pdf));
    QVERIFY2(text.contains(QStringLiteral("Hello World")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Second (line) with \\ backslash")));
    // Default choices.
    const QByteArray bytes = readAll(path(pdf));
    // The carriage return ends the line in the PDF, so including it pins the whole value: a longer
    // font name would not match.
    QVERIFY(bytes.contains("/BaseFont /Times-Roman\r"));
    QVERIFY(bytes.contains("/F1 10 Tf\r"));
    QVERIFY(bytes.contains("/Creator (Vantu PDF Converter v2.0)\r"));
}

void TestVantuPdfConverter::existingOutputIsReplaced() {
    QVERIFY(writeFile(path("in.txt"), "new text\n"));
    // The old file is far longer than the new PDF, so writing over it without cutting it off would
    // leave a tail of x characters.
    QVERIFY(writeFile(path("in.pdf"), QByteArray(50000, 'x')));
    const Run result = run({"in.txt"});
    QCOMPARE(result.exitCode, 0);
    const QByteArray bytes = readAll(path("in.pdf"));
    QVERIFY(bytes.startsWith("%PDF-1.2\r"));
    QVERIFY(!bytes.contains("xxxx"));
}

void TestVantuPdfConverter::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("expected");
    // The line spacing is 1.2 times the font size: 12 gives 14.4. The page is in points, 72 to the
    // inch: 14 x 11 inches become 1008 x 792.
    QTest::newRow("lists") << QStringList{"--font",     "Courier", "--size", "12",
                                          "--rotation", "90",      "--page", "14x11"}
                           << QByteArrayList{"/BaseFont /Courier\r", "/F1 12 Tf\r", "14.4 TL\r",
                                             "/Rotate 90\r", "/MediaBox [ 0 0 1008 792 ]\r"};
    // 8.5 x 14 inches give 612 x 1008 points. A rotation of 360 is written as it stands, not
    // reduced to 0.
    QTest::newRow("arial legal 360")
        << QStringList{"--font=Arial", "--page=8.5x14", "--rotation=360", "--size=20"}
        << QByteArrayList{"/BaseFont /Arial\r", "/Rotate 360\r", "/MediaBox [ 0 0 612 1008 ]\r",
                          "/F1 20 Tf\r"};
    // Parentheses and backslashes get a backslash in front, and the ë is written as the single
    // Latin-1 byte EB, not as two UTF-8 bytes.
    QTest::newRow("texts") << QStringList{"--author",   "Ann (A)", "--creator", "Me\\You",
                                          "--keywords", "k1 k2",   "--subject", "Zoë",
                                          "--title",    "T"}
                           << QByteArrayList{"/Author (Ann \\(A\\))\r", "/Creator (Me\\\\You)\r",
                                             "/Keywords (k1 k2)\r", "/Subject (Zo\xEB)\r",
                                             "/Title (T)\r"};
}

void TestVantuPdfConverter::options() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, expected);
    QVERIFY(writeFile(path("Input File.txt"), "one\ntwo\n"));
    // The path is split in two words after the options, so joining must work in a conversion too,
    // not just for a plain file.
    const Run result = run(arguments + QStringList{"Input", "File.txt"});
    QCOMPARE(result.exitCode, 0);
    const QByteArray bytes = readAll(path("Input File.pdf"));
    for (const QByteArray& piece : expected)
        QVERIFY2(bytes.contains(piece), piece.constData());
    QVERIFY(qpdfProblems(path("Input File.pdf")).isEmpty());
}

void TestVantuPdfConverter::outputOption() {
    QVERIFY(writeFile(path("in.txt"), "text\n"));
    // The folder is made first because the program does not create it: badInput expects a missing
    // output folder to fail.
    QDir(work).mkpath("Out Dir");
    const Run result = run({"-o", "Out Dir/Result.PDF", "in.txt"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(readAll(path("Out Dir/Result.PDF")).startsWith("%PDF-1.2\r"));
    // With -o the default name beside the input must not appear as well.
    QVERIFY(!QFile::exists(path("in.pdf")));
}

void TestVantuPdfConverter::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("font") << QStringList{"--font", "Helvetica", "in.txt"} << "--font takes one of";
    QTest::newRow("size") << QStringList{"--size", "9", "in.txt"} << "--size takes one of";
    QTest::newRow("rotation") << QStringList{"--rotation", "270", "in.txt"}
                              << "--rotation takes one of";
    QTest::newRow("page") << QStringList{"--page", "A4", "in.txt"} << "--page takes one of";
    QTest::newRow("unknown") << QStringList{"--quiet", "in.txt"} << "unknown option";
    QTest::newRow("no value") << QStringList{"-o"} << "-o needs a value";
    QTest::newRow("no input") << QStringList{"--title", "T"} << "no input file";
}

void TestVantuPdfConverter::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The input exists, so the failure can come only from the arguments, and a PDF found
    // afterwards would mean the program converted despite the error.
    QVERIFY(writeFile(path("in.txt"), "text\n"));
    const Run result = run(arguments);
    // Exit code 2 stands for wrong usage, 1 for a run that failed, as in badInput, and 0 for
    // success.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.err.contains(QStringLiteral("--help")));
    QVERIFY(!QFile::exists(path("in.pdf")));
}

void TestVantuPdfConverter::helpAndVersion() {
    Run result = run({"--help"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith(QStringLiteral("Usage: vantu-pdf-converter")));
    QVERIFY(result.out.contains(QStringLiteral("Exit status")));
    result = run({"--version"});
    QCOMPARE(result.exitCode, 0);
    // Compared whole, so extra output or a missing line end fails the test.
    QCOMPARE(result.out, QStringLiteral("vantu-pdf-converter 2.0\n"));
}

void TestVantuPdfConverter::noDisplayNoWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Without arguments the program would show its window; with no display it has to say so and
    // end.
    QTest::newRow("no arguments") << QStringList{} << "no display";
    QTest::newRow("no such file") << QStringList{"missing.txt"} << "does not exist.";
}

void TestVantuPdfConverter::noDisplayNoWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Calls runProgram directly for a limit of 30 seconds, since a window waiting for a user would
    // hang until the time ran out.
    const Run result = runProgram(program, arguments, work, env, 30000);
    QVERIFY2(result.finished, "the window opened where nobody can see it");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestVantuPdfConverter::badInput_data() {
    // Names the files that badInput prepares; an empty setup prepares none.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pdf"); // the file a success must leave
    // In a message, %1 stands for the work folder, which is not known until the row runs.
    QTest::newRow("missing input") << "" << QStringList{"--size", "12", "missing.txt"} << 1
                                   << "File '%1/missing.txt' does not exist."
                                   << "";
    // An empty input file is reported in the same words as a missing one.
    QTest::newRow("empty input") << "empty" << QStringList{"--font", "Courier", "empty.txt"} << 1
                                 << "File '%1/empty.txt' does not exist."
                                 << "";
    QTest::newRow("empty input alone")
        << "empty" << QStringList{"empty.txt"} << 1 << "does not exist."
        << "";
    QTest::newRow("input is a folder")
        << "folder" << QStringList{"-o", "f.pdf", "folder.txt"} << 1 << "does not exist."
        << "";
    QTest::newRow("unreadable input")
        << "unreadable" << QStringList{"-o", "u.pdf", "in.txt"} << 1 << "in.txt"
        << "";
    QTest::newRow("output folder missing")
        << "text" << QStringList{"-o", "nowhere/out.pdf", "in.txt"} << 1 << "out.pdf"
        << "";
    QTest::newRow("output folder is a file")
        << "text" << QStringList{"-o", "in.txt/out.pdf", "in.txt"} << 1 << "out.pdf"
        << "";
    QTest::newRow("output folder not writable")
        << "locked" << QStringList{"-o", "locked/out.pdf", "in.txt"} << 1 << "out.pdf"
        << "";
    QTest::newRow("output equals input")
        << "text" << QStringList{"-o", "in.txt", "in.txt"} << 1 << "is the input file"
        << "";
    // The link has another name but leads to the same file, so comparing the path texts alone
    // would not notice it.
    QTest::newRow("output equals input through a link")
        << "link" << QStringList{"-o", "link.txt", "in.txt"} << 1 << "is the input file"
        << "";
    // The default output of notes.pdf is notes.pdf again, so the program must refuse or it would
    // overwrite its own input.
    QTest::newRow("text named .pdf")
        << "pdfname" << QStringList{"notes.pdf"} << 1 << "is the input file"
        << "";
    QTest::newRow("binary input") << "binary" << QStringList{"-o", "b.pdf", "in.txt"} << 0 << ""
                                  << "b.pdf";
    QTest::newRow("only form feeds")
        << "formfeeds" << QStringList{"-o", "ff.pdf", "in.txt"} << 0 << ""
        << "ff.pdf";
    QTest::newRow("very long line") << "longline" << QStringList{"-o", "l.pdf", "in.txt"} << 0 << ""
                                    << "l.pdf";
    // No message text is given here, but badInput still demands that something is written to
    // standard error.
    QTest::newRow("more pages than the limit")
        << "toolong" << QStringList{"-o", "t.pdf", "in.txt"} << 1 << ""
        << "";
}

void TestVantuPdfConverter::badInput() {
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, pdf);
    // Permissions do not stop root, so the two rows built on them would not fail as expected and
    // are skipped.
    const bool root = geteuid() == 0;
    const QByteArray text = "some text (with parentheses)\n";
    if (setup == "empty")
        QVERIFY(writeFile(path("empty.txt"), QByteArray()));
    if (setup == "folder")
        QVERIFY(QDir(work).mkdir("folder.txt"));
    if (setup == "text" || setup == "unreadable" || setup == "locked" || setup == "link")
        QVERIFY(writeFile(path("in.txt"), text));
    if (setup == "link")
        QVERIFY(QFile::link(path("in.txt"), path("link.txt")));
    if (setup == "unreadable") {
        if (root)
            QSKIP("root reads every file");
        // The file exists but its owner may not read it, so opening it fails rather than finding
        // it.
        QVERIFY(QFile::setPermissions(path("in.txt"), QFile::WriteOwner));
    }
    if (setup == "locked") {
        if (root)
            QSKIP("root writes in every folder");
        QVERIFY(QDir(work).mkdir("locked"));
        // The folder can be listed and entered, but no file can be created in it.
        QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    }
    if (setup == "pdfname")
        QVERIFY(writeFile(path("notes.pdf"), text));
    if (setup == "binary") {
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes.append(char((i * 7919 + i / 13) % 256));
        QVERIFY(writeFile(path("in.txt"), bytes));
    }
    // Page breaks mixed with both kinds of line end and no visible character; the result must
    // still be a valid PDF.
    if (setup == "formfeeds")
        QVERIFY(writeFile(path("in.txt"), "\f\n\f\n\f\r\n\f\f\f"));
    // One line without a space to break at, then one of backslashes, whose length doubles once
    // they are escaped.
    if (setup == "longline")
        QVERIFY(writeFile(path("in.txt"),
                          QByteArray(200000, 'w') + "\n" + QByteArray(100000, '\\') + "(" + "\n"));
    if (setup == "toolong") // 1665 pages of 60 lines at the default choices
        QVERIFY(writeFile(path("in.txt"), QByteArray("x\n").repeated(1665 * 60)));
    // Taken after the setup and before the run. Files that are missing or unreadable are stored as
    // empty and skipped in the last loop.
    const QMap<QString, QByteArray> before{{"in.txt", readAll(path("in.txt"))},
                                           {"notes.pdf", readAll(path("notes.pdf"))}};

    const Run result = run(arguments);
    QVERIFY2(result.finished, "the program did not end");
    QVERIFY2(!result.crashed, qPrintable(result.err));
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY2(!result.err.isEmpty(), "a failure without a message");
        // The folder is filled in only where %1 occurs, as QString::arg warns about a text without
        // a place marker.
        const QString expected =
            message.contains(QLatin1String("%1")) ? message.arg(work) : message;
        QVERIFY2(result.err.contains(expected), qPrintable(result.err));
    } else {
        const QString problems = qpdfProblems(path(pdf));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    // Whatever happened, a PDF left behind is well formed and the input is intact.
    for (const QString& left : QDir(work).entryList({"*.pdf"}, QDir::Files))
        if (left != "notes.pdf")
            QVERIFY2(qpdfProblems(path(left)).isEmpty(), qPrintable(left));
    // Catches an input overwritten directly or through the link, in failed and successful runs
    // alike.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!it.value().isEmpty())
            QCOMPARE(readAll(path(it.key())), it.value());
}

// The test itself needs no display either, just as the program it starts is given none.
QTEST_GUILESS_MAIN(TestVantuPdfConverter)
#include "tst_vantu_pdf_converter.moc"
