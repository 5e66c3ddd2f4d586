/*
 * Drives the converter window through its controls, found by object name, and checks what it
 * shows, asks, opens and writes. ScriptedPrompt takes the place of the dialogs: answers are queued
 * before the action and the requests are read from its records afterwards. RecordingShell notes
 * the files the window wants opened, and FixedClock sets the creation date. Tests that use these
 * helpers create them before the form. Input and output files share one temporary folder.
 */
#include "Clock.h"
#include "ScriptedPrompt.h"
#include "Shell.h"
#include "formConvertToPDF.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

const QString questionText =
    QStringLiteral("PDF file is done.\n\nDo you want to open the generated PDF file?");

// A file that cannot be opened gives an empty array, so a missing PDF fails the caller's content
// checks without a separate test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper; the test is marked as failed, but its caller runs on.
// The bytes reach the disk when the local QFile is destroyed on return.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Both the type and the object name must match. A missing control stops the whole program, because
// the callers use the result without a null check. The form owns the control, so the pointer must
// not outlive it.
template <typename T> T* child(const QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

// One object runs all the slots, so files in dir last from test to test. A test that needs its
// output to be absent must remove it first.
class TestFormConvertToPDF : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadPresetsCreatorAndLists();
    void listContents_data();
    void listContents();
    void titleBand();
    void textBoxesSelectAllOnFocus();
    void browseInputProposesOutput_data();
    void browseInputProposesOutput();
    void browseOutput();
    void emptyNamesAreRefused_data();
    void emptyNamesAreRefused();
    void outputEqualToInputIsRefused();
    void successAsksWithDefaultNo();
    void yesOpensThePdf();
    void failureAsksNothing();
    void choicesReachThePdf_data();
    void choicesReachThePdf();
    void unicodeTextsAndPaths();
    void commandFileConvertsAndCloses();
    void missingCommandFileIsIgnored();
    void enterProducesEverywhere_data();
    void enterProducesEverywhere();
    void escapeCloses();
    void modelessAndCentredOnOwner();

private:
    QString inputFile(const QString& name = QStringLiteral("in.txt"));
    QTemporaryDir dir;
};

// Qt Test calls this before each test function and each data row. If the folder could not be made,
// the test stops here with a clear cause.
void TestFormConvertToPDF::init() {
    QVERIFY(dir.isValid());
}

// The file is written anew on each call, so earlier tests cannot affect its text. A folder named
// in the argument must already exist, since opening a file does not create it.
QString TestFormConvertToPDF::inputFile(const QString& name) {
    const QString path = dir.filePath(name);
    writeFile(path, "Hello (PDF) world\nsecond line\n");
    return path;
}

void TestFormConvertToPDF::loadPresetsCreatorAndLists() {
    formConvertToPDF form(nullptr, QStringLiteral("3.7"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vantu PDF Converter v3.7"));
    // The version given to the constructor must reach both the window title and the creator text.
    QCOMPARE(child<QLineEdit>(form, "txtCreator")->text(),
             QStringLiteral("Vantu PDF Converter v3.7"));
    for (const char* name :
         {"txtAuthor", "txtKeywords", "txtSubject", "txtTitle", "txtFilename", "txtOutputFile"})
        QVERIFY2(child<QLineEdit>(form, name)->text().isEmpty(), name);
    // The default button is the one that Enter triggers in a dialog.
    QVERIFY(child<QPushButton>(form, "btnConvert")->isDefault());
    QCOMPARE(child<QPushButton>(form, "btnConvert")->text(), QStringLiteral("&Produce PDF"));
    QCOMPARE(child<QPushButton>(form, "btnClose")->text(), QStringLiteral("Close"));
    // The two browse buttons have different shortcut letters, B here and O below, so Alt with a
    // letter reaches exactly one of them.
    QCOMPARE(child<QPushButton>(form, "btnOpen")->text(), QStringLiteral("&Browse.."));
    QCOMPARE(child<QPushButton>(form, "btnSave")->text(), QStringLiteral("Br&owse.."));
    QCOMPARE(child<QLabel>(form, "lblAuthor")->text(), QStringLiteral("Author Name:"));
    QCOMPARE(child<QLabel>(form, "lblTitle")->text(), QStringLiteral("Title"));
    QCOMPARE(child<QLabel>(form, "lblTitle")->buddy(), child<QLineEdit>(form, "txtTitle"));
}

// The order of the items matters as well as their texts: choicesReachThePdf selects them by index.
void TestFormConvertToPDF::listContents_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("current");
    QTest::newRow("font") << "cmbFont" << QStringList{"Courier", "Times-Roman", "Arial"}
                          << "Times-Roman";
    QTest::newRow("size") << "cmbFontSize"
                          << QStringList{"8pt", "10pt", "12pt", "14pt", "16pt", "18pt", "20pt"}
                          << "10pt";
    QTest::newRow("rotation") << "cmbRotation" << QStringList{"0°", "90°", "180°", "360°"} << "0°";
    QTest::newRow("page") << "cmbPageSize"
                          << QStringList{"8.5\" x 11\"", "8.5\" x 14\"", "14\" x 11\""}
                          << "8.5\" x 11\"";
}

void TestFormConvertToPDF::listContents() {
    QFETCH(QString, list);
    QFETCH(QStringList, items);
    QFETCH(QString, current);
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    // The temporary byte array lives until the end of the full expression, so the name stays valid
    // during the call.
    auto* combo = child<QComboBox>(form, list.toLatin1().constData());
    // A list that cannot be edited keeps the user from typing a font or size the converter does
    // not offer.
    QVERIFY(!combo->isEditable());
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(combo->currentText(), current);
    // The list has no text of its own that names it, so a screen reader needs this.
    QVERIFY(!combo->accessibleName().isEmpty());
}

void TestFormConvertToPDF::titleBand() {
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    auto* caption = child<QLabel>(form, "lblCaption");
    QCOMPARE(caption->text(), QStringLiteral("Vantu PDF Converter 2"));
    // The size must be set in points: for a font set in pixels, pointSize() returns -1.
    QCOMPARE(caption->font().pointSize(), 18);
    QVERIFY(caption->font().bold());
    // A null pixmap here means the icon could not be loaded.
    QVERIFY(!child<QLabel>(form, "imgIcon")->pixmap().isNull());
}

void TestFormConvertToPDF::textBoxesSelectAllOnFocus() {
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    form.show();
    form.activateWindow();
    // Focus goes to a control only in an active window, so the clicks below would prove nothing
    // before this.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    for (const char* name : {"txtAuthor", "txtCreator", "txtKeywords", "txtSubject", "txtTitle",
                             "txtFilename", "txtOutputFile"}) {
        auto* box = child<QLineEdit>(form, name);
        box->setText(QStringLiteral("some text in ") + QLatin1String(name));
        // Clears any selection first, so the one found later must come from the click.
        box->deselect();
        // A click gives the focus and then places the caret.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        // The selection may be made after the click has been handled, so the comparison is retried
        // while events are processed.
        QTRY_COMPARE(box->selectedText(), box->text());
        child<QPushButton>(form, "btnClose")->setFocus(); // leave before the next
    }
}

void TestFormConvertToPDF::browseInputProposesOutput_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("txt") << "/home/a/Some File.txt"
                         << "/home/a/Some File.txt"
                         << "/home/a/Some File.pdf";
    QTest::newRow("capitals") << "/A/NOTES.TXT"
                              << "/A/NOTES.TXT"
                              << "/A/NOTES.pdf";
    QTest::newRow("no extension") << "/a/README"
                                  << "/a/README"
                                  << "/a/REApdf";
    // An empty answer stands for a cancelled dialog, which must leave both old names as they were.
    QTest::newRow("cancelled") << ""
                               << "/old/in.txt"
                               << "/old/out.pdf";
}

void TestFormConvertToPDF::browseInputProposesOutput() {
    QFETCH(QString, chosen);
    QFETCH(QString, input);
    QFETCH(QString, output);
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    // Old names in both boxes let each row show whether a text was replaced or kept.
    child<QLineEdit>(form, "txtFilename")->setText(QStringLiteral("/old/in.txt"));
    child<QLineEdit>(form, "txtOutputFile")->setText(QStringLiteral("/old/out.pdf"));
    // The answer must be queued before the click, because the dialog is asked for while click()
    // runs.
    script.queue(chosen);
    child<QPushButton>(form, "btnOpen")->click();
    QCOMPARE(script.records.size(), 1);
    QCOMPARE(script.last().kind, ScriptedPrompt::Kind::OpenFile);
    QCOMPARE(script.last().title, QStringLiteral("Select a text file"));
    // The filter lists pairs of a label and a pattern, all separated by bars.
    QCOMPARE(script.last().text, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    QVERIFY(script.last().initialDir.isEmpty());
    QCOMPARE(child<QLineEdit>(form, "txtFilename")->text(), input);
    QCOMPARE(child<QLineEdit>(form, "txtOutputFile")->text(), output);
}

void TestFormConvertToPDF::browseOutput() {
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    auto* output = child<QLineEdit>(form, "txtOutputFile");
    output->setText(QStringLiteral("/old/out.pdf"));
    // Answers are used in the order they were queued: the first click gets the cancel and keeps
    // the old name, the second gets the new path.
    script.queue(QString()); // cancelled
    script.queue("/new/Report.pdf");
    child<QPushButton>(form, "btnSave")->click();
    QCOMPARE(output->text(), QStringLiteral("/old/out.pdf"));
    child<QPushButton>(form, "btnSave")->click();
    QCOMPARE(output->text(), QStringLiteral("/new/Report.pdf"));
    // By now last() is the request of the second click.
    QCOMPARE(script.last().kind, ScriptedPrompt::Kind::SaveFile);
    QCOMPARE(script.last().title, QStringLiteral("Save PDF As"));
    QCOMPARE(script.last().text, QStringLiteral("Portable Document Format files (*.pdf)|*.pdf"));
    QVERIFY(script.last().defaultName.isEmpty());
    QVERIFY(script.last().initialDir.isEmpty());
}

// The table covers the three ways a name can be missing; both names present is the case of
// successAsksWithDefaultNo.
void TestFormConvertToPDF::emptyNamesAreRefused_data() {
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<bool>("withOutput");
    QTest::newRow("neither") << false << false;
    QTest::newRow("no output") << true << false;
    QTest::newRow("no input") << false << true;
}

void TestFormConvertToPDF::emptyNamesAreRefused() {
    QFETCH(bool, withInput);
    QFETCH(bool, withOutput);
    ScriptedPrompt script;
    RecordingShell shell;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    const QString output = dir.filePath(QStringLiteral("out.pdf"));
    // An output left by an earlier row or test would make the later check for its absence fail.
    QFile::remove(output);
    if (withInput)
        child<QLineEdit>(form, "txtFilename")->setText(inputFile());
    if (withOutput)
        child<QLineEdit>(form, "txtOutputFile")->setText(output);
    QVERIFY(!form.produce());
    // The message is the same whichever name is missing, and it comes once even when both are.
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Please specify file names.")});
    QCOMPARE(script.last().buttons, MsgButtons::Ok);
    QVERIFY(!QFile::exists(output));
    QVERIFY(shell.opened.isEmpty());
}

void TestFormConvertToPDF::outputEqualToInputIsRefused() {
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    const QString input = inputFile();
    // The bytes are kept to show that the refusal comes before the output is opened: opening it
    // for writing would already have emptied the input.
    const QByteArray before = readAll(input);
    child<QLineEdit>(form, "txtFilename")->setText(input);
    child<QLineEdit>(form, "txtOutputFile")->setText(input);
    QVERIFY(!form.produce());
    QCOMPARE(script.messages().size(), 1);
    // Only a part of the message is compared, because the rest of it is not what this test is
    // about.
    QVERIFY(script.messages().at(0).contains(QStringLiteral("is the input file")));
    QCOMPARE(readAll(input), before);
}

// No answer is queued, so the question gets its default one, and the test sees what happens when
// the user just presses Enter.
void TestFormConvertToPDF::successAsksWithDefaultNo() {
    ScriptedPrompt script;
    RecordingShell shell;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    const QString output = dir.filePath(QStringLiteral("out.pdf"));
    child<QLineEdit>(form, "txtFilename")->setText(inputFile());
    child<QLineEdit>(form, "txtOutputFile")->setText(output);
    QVERIFY(form.produce());
    QVERIFY(readAll(output).startsWith("%PDF-1.2\r"));
    QCOMPARE(script.messages(), QStringList{questionText});
    QCOMPARE(script.last().buttons, MsgButtons::YesNo);
    // Buttons count from 0, so in a Yes and No question the index 1 is No.
    QCOMPARE(script.last().defaultButton, 1); // No
    QCOMPARE(script.last().icon, MsgIcon::Question);
    QVERIFY(shell.opened.isEmpty()); // the default answer is No
    // The window keeps its texts between conversions.
    QCOMPARE(child<QLineEdit>(form, "txtOutputFile")->text(), output);
}

// Goes through the button and not through produce(), so the connection between the click and the
// conversion is covered too.
void TestFormConvertToPDF::yesOpensThePdf() {
    ScriptedPrompt script;
    RecordingShell shell;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    const QString output = dir.filePath(QStringLiteral("opened.pdf"));
    child<QLineEdit>(form, "txtFilename")->setText(inputFile());
    child<QLineEdit>(form, "txtOutputFile")->setText(output);
    script.queue(MsgAnswer::Yes);
    child<QPushButton>(form, "btnConvert")->click();
    QCOMPARE(shell.opened, QStringList{output});
    // value(0) gives a default for an empty list, where indexing would stop the test program.
    QCOMPARE(shell.modes.value(0), Shell::WindowMode::Normal);
}

void TestFormConvertToPDF::failureAsksNothing() {
    ScriptedPrompt script;
    RecordingShell shell;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    // The path lies in the temporary folder but no file is made there, so the conversion fails on
    // its input.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    child<QLineEdit>(form, "txtFilename")->setText(missing);
    child<QLineEdit>(form, "txtOutputFile")->setText(dir.filePath(QStringLiteral("m.pdf")));
    script.queue(MsgAnswer::Yes); // would open the PDF if a question came
    QVERIFY(!form.produce());
    // This exact list also proves that no question followed the error.
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("File '%1' does not exist.").arg(missing)});
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(!form.lastConversionSucceeded());
}

// The first four columns are list positions, not values: 0, 0, 1, 1 selects Courier, 8pt, 90° and
// the 14 inch page. That gives a leading of 8 * 1.2 = 9.6 and a page height of 14 * 72 = 1008.
void TestFormConvertToPDF::choicesReachThePdf_data() {
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArrayList>("expected");
    // The carriage return closes each piece, so a longer value that merely starts the same way
    // does not match.
    QTest::newRow("defaults") << 1 << 1 << 0 << 0
                              << QByteArrayList{"/BaseFont /Times-Roman\r", "/F1 10 Tf\r",
                                                "/Rotate 0\r", "/MediaBox [ 0 0 612 792 ]\r"};
    QTest::newRow("courier 8 90 legal")
        << 0 << 0 << 1 << 1
        << QByteArrayList{"/BaseFont /Courier\r", "/F1 8 Tf\r", "9.6 TL\r", "/Rotate 90\r",
                          "/MediaBox [ 0 0 612 1008 ]\r"};
    QTest::newRow("arial 20 360 landscape")
        << 2 << 6 << 3 << 2
        << QByteArrayList{"/BaseFont /Arial\r", "/F1 20 Tf\r", "/Rotate 360\r",
                          "/MediaBox [ 0 0 1008 792 ]\r"};
    QTest::newRow("16 points 180")
        << 1 << 4 << 2 << 0 << QByteArrayList{"/F1 16 Tf\r", "19.2 TL\r", "/Rotate 180\r"};
}

void TestFormConvertToPDF::choicesReachThePdf() {
    QFETCH(int, font);
    QFETCH(int, size);
    QFETCH(int, rotation);
    QFETCH(int, page);
    QFETCH(QByteArrayList, expected);
    ScriptedPrompt script;
    RecordingShell shell;
    // Without a fixed clock the creation date would differ from run to run. 15 December 2026,
    // 9:08:07 must appear as 20261215090807, with leading zeros.
    FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7)));
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    const QString output = dir.filePath(QStringLiteral("choices.pdf"));
    child<QLineEdit>(form, "txtFilename")->setText(inputFile());
    child<QLineEdit>(form, "txtOutputFile")->setText(output);
    child<QComboBox>(form, "cmbFont")->setCurrentIndex(font);
    child<QComboBox>(form, "cmbFontSize")->setCurrentIndex(size);
    child<QComboBox>(form, "cmbRotation")->setCurrentIndex(rotation);
    child<QComboBox>(form, "cmbPageSize")->setCurrentIndex(page);
    QVERIFY(form.produce());
    const QByteArray bytes = readAll(output);
    for (const QByteArray& piece : expected)
        QVERIFY2(bytes.contains(piece), piece.constData());
    QVERIFY(bytes.contains("/CreationDate (D:20261215090807)\r"));
    QVERIFY(bytes.contains("/Creator (Vantu PDF Converter v2.0)\r"));
}

void TestFormConvertToPDF::unicodeTextsAndPaths() {
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    // The folder must exist before inputFile writes into it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Ünïcode Folder")));
    const QString input = inputFile(QStringLiteral("Ünïcode Folder/Café Notes.txt"));
    const QString output = dir.filePath(QStringLiteral("Ünïcode Folder/Café Notes.pdf"));
    child<QLineEdit>(form, "txtFilename")->setText(input);
    child<QLineEdit>(form, "txtOutputFile")->setText(output);
    // In the PDF the ë becomes the single byte EB, the Ω has no place in the code page and turns
    // into "?", and both parentheses gain a backslash.
    child<QLineEdit>(form, "txtAuthor")->setText(QStringLiteral("Zoë (Ω)"));
    child<QLineEdit>(form, "txtTitle")->setText(QStringLiteral("Price: 5 €"));
    QVERIFY(form.produce());
    const QByteArray bytes = readAll(output);
    // Windows-1252 bytes; a character without one becomes "?".
    QVERIFY(bytes.contains("/Author (Zo\xEB \\(?\\))\r"));
    QVERIFY(bytes.contains("/Title (Price: 5 \x80)\r"));
}

// The constructor only fills in the two names; the conversion waits for convertCommandFile. That
// lets the form be shown first, so the test can see it close.
void TestFormConvertToPDF::commandFileConvertsAndCloses() {
    ScriptedPrompt script;
    RecordingShell shell;
    const QString input = inputFile(QStringLiteral("Some File.TXT"));
    const QString output = dir.filePath(QStringLiteral("Some File.pdf"));
    QFile::remove(output);
    formConvertToPDF form(nullptr, QStringLiteral("2.0"), input);
    QCOMPARE(child<QLineEdit>(form, "txtFilename")->text(), input);
    QCOMPARE(child<QLineEdit>(form, "txtOutputFile")->text(), output);
    form.show();
    QVERIFY(form.convertCommandFile());
    QVERIFY(form.lastConversionSucceeded());
    // Success closes the window by itself, with no question and nothing opened, unlike a
    // conversion started with the button.
    QVERIFY(!form.isVisible());
    QVERIFY(script.records.isEmpty()); // no question
    QVERIFY(shell.opened.isEmpty());
    const QByteArray bytes = readAll(output);
    // Nobody picked from the lists, so the PDF must show the default items: Times-Roman, 10
    // points, no rotation and the letter page.
    QVERIFY(bytes.contains("/BaseFont /Times-Roman\r"));
    QVERIFY(bytes.contains("/F1 10 Tf\r"));
    QVERIFY(bytes.contains("/Rotate 0\r"));
    QVERIFY(bytes.contains("/MediaBox [ 0 0 612 792 ]\r"));
}

void TestFormConvertToPDF::missingCommandFileIsIgnored() {
    ScriptedPrompt script;
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, QByteArray());
    // A path without a file and a file without bytes are treated alike: the name is not taken
    // over, convertCommandFile returns false and no message appears.
    for (const QString& commandfile : {dir.filePath(QStringLiteral("nothing.txt")), empty}) {
        formConvertToPDF form(nullptr, QStringLiteral("2.0"), commandfile);
        QVERIFY(child<QLineEdit>(form, "txtFilename")->text().isEmpty());
        QVERIFY(!form.convertCommandFile());
    }
    QVERIFY(script.records.isEmpty());
}

void TestFormConvertToPDF::enterProducesEverywhere_data() {
    // The row name doubles as the object name of the control that gets the focus. Text boxes,
    // lists and buttons are all included, since each kind handles keys in its own way.
    QTest::addColumn<QString>("focused");
    for (const char* name :
         {"txtAuthor", "txtOutputFile", "cmbFont", "cmbPageSize", "btnOpen", "btnSave", "btnClose"})
        QTest::newRow(name) << name;
}

void TestFormConvertToPDF::enterProducesEverywhere() {
    QFETCH(QString, focused);
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The rows mix several control types, so the search uses the common base class and not the
    // child helper.
    auto* target = form.findChild<QWidget*>(focused);
    QVERIFY(target);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // With empty names the Produce step answers with its message and nothing else.
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Please specify file names.")});
    // A record beyond the one message would mean that Enter had also pressed a focused browse
    // button.
    QCOMPARE(script.records.size(), 1);
    // The Enter key of the keypad has its own key code, so it is tried separately; the second
    // message shows that it produces as well.
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(script.messages().size(), 2);
    // With the focus on Close, this shows that Enter did not press it.
    QVERIFY(form.isVisible());
}

void TestFormConvertToPDF::escapeCloses() {
    ScriptedPrompt script;
    formConvertToPDF form(nullptr, QStringLiteral("2.0"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* author = child<QLineEdit>(form, "txtAuthor");
    author->setFocus();
    // The key is sent to a text box, so it has to find its way from there to the window.
    QTest::keyClick(author, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // Closing asks for no confirmation.
    QVERIFY(script.records.isEmpty());
}

void TestFormConvertToPDF::modelessAndCentredOnOwner() {
    QWidget owner;
    owner.setGeometry(40, 60, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // As the editor shows it: on top of the owner, the owner still usable.
    auto* form = new formConvertToPDF(&owner, QStringLiteral("1.4"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(!form->isModal());
    // A widget with a parent is normally embedded in it; this one must stay a window of its own.
    QVERIFY(form->isWindow());
    // Frame rectangles include the title bar and borders, which are known only once the windows
    // are on screen, hence the two waits above.
    const QPoint offset = form->frameGeometry().center() - owner.frameGeometry().center();
    // The limit applies to |x| + |y|, so 2 and -2 pass while 3 and 2 fail. It leaves room for
    // halves lost when sizes are odd.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(form->windowTitle(), QStringLiteral("Vantu PDF Converter v1.4"));
}

// Real widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestFormConvertToPDF)
#include "tst_formConvertToPDF.moc"
