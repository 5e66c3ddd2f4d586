/*
 * Converts generated texts and stored corpus files to PDF through convertText and judges each
 * result in three steps: the conversion reports success, PdfLayoutCheck finds no problem in the
 * bytes, and qpdfErrors has nothing to say about the written file. The generated half draws
 * settings, title and input from one generator with a fixed seed, so a reported run number can be
 * reached again. The corpus half is data-driven: one row per file, with settings derived from the
 * file's own bytes.
 */
#include "PdfCheck.h"
#include "PdfCorpusSettings.h"
#include "PdfTestSupport.h"

#include <QDirIterator>

#include <QRandomGenerator>
#include <QtTest>

// Generated inputs of every awkward kind, with every choice of font, size,
// rotation and page: each conversion must finish, keep its cross-references
// right and pass qpdf's check.
class TestPdfFuzz : public QObject {
    Q_OBJECT
private slots:
    void generatedCorpus();
    void fuzzCorpus_data();
    void fuzzCorpus();

private:
    QByteArray generate(QRandomGenerator& random);
};

// The kind is drawn before the length because it sets the limit: up to 19999 steps for kind 3, up
// to 1999 for the others. Kinds 2 and 3 share the last branch and differ in length alone.
QByteArray TestPdfFuzz::generate(QRandomGenerator& random) {
    // The lone E9 byte is not valid UTF-8, unlike the two entries before it. The NUL entry needs
    // an explicit length, since a plain literal would end at the NUL and give an empty piece.
    static const QByteArray pieces[] = {
        "(",  ")",  "\\",   " ",     "  ",       "\f",           "\t",   "\r\n",
        "\r", "\n", "word", "a,b.c", "\xC3\xA9", "\xE2\x88\x9E", "\xE9", QByteArray(1, '\0'),
        "\"", "]",  "}"};
    QByteArray text;
    const int kind = random.bounded(4);
    const int length = random.bounded(kind == 3 ? 20000 : 2000);
    for (int i = 0; i < length; ++i) {
        if (kind == 0) // raw bytes
            text += char(random.bounded(256));
        else if (kind == 1) // pieces of text
            text += pieces[random.bounded(int(std::size(pieces)))];
        else // long words with the odd escape and break
            text += random.bounded(30) == 0 ? pieces[random.bounded(int(std::size(pieces)))]
                                            : QByteArray(1, char('a' + random.bounded(26)));
    }
    // The drawn length may be 0; the single letter keeps the result from being empty.
    return text.isEmpty() ? QByteArray("x") : text;
}

void TestPdfFuzz::generatedCorpus() {
    QTemporaryDir dir;
    // Adding, removing or reordering a draw changes the inputs of the later runs, so old run
    // numbers then mean other texts.
    QRandomGenerator random(20261215);
    const char* fonts[] = {"Courier", "Times-Roman", "Arial"};
    const int sizes[] = {8, 10, 12, 14, 16, 18, 20};
    const int rotations[] = {0, 90, 180, 360};
    const float pages[][2] = {{8.5f, 11.f}, {8.5f, 14.f}, {14.f, 11.f}};
    for (int run = 0; run < 250; ++run) {
        pdf::ConversionSettings settings = defaultSettings();
        settings.fontName = fonts[random.bounded(3)];
        settings.fontSize = sizes[random.bounded(7)];
        settings.rotation = rotations[random.bounded(4)];
        const auto& page = pages[random.bounded(3)];
        settings.pageWidth = page[0];
        settings.pageHeight = page[1];
        // The cut counts bytes, so it can split a multi-byte character and leave a broken one at
        // the end of the title.
        settings.title = generate(random).left(50).toStdString();
        const QByteArray input = generate(random);
        const Conversion c = convertText(dir, input, settings);
        QVERIFY2(c.ok, qPrintable(c.messages.join('\n')));
        PdfLayoutCheck check(c.pdf);
        const QString problem = check.verify();
        QVERIFY2(problem.isEmpty(), qPrintable(QString("run %1: %2").arg(run).arg(problem)));
        const QString errors = qpdfErrors(c.outputPath);
        if (!errors.isEmpty()) {
            // Only the input is saved. The settings and title come back by repeating the loop up
            // to the reported run.
            writeFile(QDir::temp().filePath("pdf-fuzz-failure.txt"), input);
            QFAIL(qPrintable(QString("run %1: %2").arg(run).arg(errors)));
        }
    }
}

// The fuzz target's seeds and every input it once failed on, converted with
// the settings the fuzz target picks for them: each PDF passes qpdf's check.
void TestPdfFuzz::fuzzCorpus_data() {
    QTest::addColumn<QString>("path");
    // Both macros must expand to string literals, because the folder is joined to them at compile
    // time.
    for (const char* folder : {VANTU_FUZZ_SEEDS "/pdf", VANTU_TEST_DATA "/pdf"}) {
        QDirIterator files(QString::fromUtf8(folder), QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }
}

void TestPdfFuzz::fuzzCorpus() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    QTemporaryDir dir;
    const Conversion c = convertText(dir, input, corpusSettings(input));
    QVERIFY2(c.ok, qPrintable(c.messages.join('\n')));
    const QString problem = PdfLayoutCheck(c.pdf).verify();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString errors = qpdfErrors(c.outputPath);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestPdfFuzz)
#include "tst_PdfFuzz.moc"
