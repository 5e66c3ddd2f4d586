/*
 * Checks the prompt layer from both sides: the conversion of file filters to Qt's form, the
 * scripted prompt that answers in place of a user, and the real Qt message box. While a
 * ScriptedPrompt exists, messageBox() and prompt() are answered by it, so no window opens and each
 * request can be read from its records. The last test uses QtPrompt directly and closes the real
 * box from a timer.
 */
#include "Prompt.h"
#include "QtPrompt.h"
#include "ScriptedPrompt.h"

#include <QMessageBox>
#include <QPushButton>

#include <QtTest>

using namespace platform;

class TestPrompt : public QObject {
    Q_OBJECT
private slots:
    void qtFilter_data();
    void qtFilter();
    void scriptedRecordsAndAnswers();
    void scriptedDefaultsWhenQueueEmpty();
    void messagesShowValuesAsPlainText();
};

void TestPrompt::qtFilter_data() {
    QTest::addColumn<QString>("pipe");
    QTest::addColumn<QString>("qt");
    QTest::newRow("shown patterns") << "Text files (*.txt)|*.txt|All files (*.*)|*.*"
                                    << "Text files (*.txt);;All files (*.*)";
    // A label that does not show its patterns gets them added in brackets, and the closing bar
    // adds no further entry.
    QTest::newRow("hidden patterns") << "Agenda|*.adr|"
                                     << "Agenda (*.adr)";
    // Semicolons between patterns become spaces, the separator Qt expects inside the brackets.
    QTest::newRow("several patterns") << "Text|*.txt;*.ini"
                                      << "Text (*.txt *.ini)";
    QTest::newRow("shown with semicolons") << "Sound (*.mp3;*.wav;*.mid)|*.mp3;*.wav;*.mid"
                                           << "Sound (*.mp3 *.wav *.mid)";
}

void TestPrompt::qtFilter() {
    QFETCH(QString, pipe);
    QFETCH(QString, qt);
    QCOMPARE(platform::qtFilter(pipe), qt);
}

void TestPrompt::scriptedRecordsAndAnswers() {
    ScriptedPrompt script;
    // Answers are queued before the questions, which then take them without waiting.
    script.queue(MsgAnswer::No);
    script.queue("/tmp/a.txt");
    QCOMPARE(messageBox(nullptr, "Save?", MsgButtons::YesNoCancel, MsgIcon::Question, "T"),
             MsgAnswer::No);
    QCOMPARE(prompt().openFile(nullptr, FileRequest{"Open", "Text|*.txt"}), QString("/tmp/a.txt"));
    QCOMPARE(script.records.size(), 2);
    QCOMPARE(script.records[0].title, QString("T"));
    QCOMPARE(script.records[0].icon, MsgIcon::Question);
    QCOMPARE(script.records[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(script.records[1].kind, ScriptedPrompt::Kind::OpenFile);
    // For a file request the record's text holds the filter in its original bar form, not the
    // converted one.
    QCOMPARE(script.records[1].text, QString("Text|*.txt"));
}

void TestPrompt::scriptedDefaultsWhenQueueEmpty() {
    ScriptedPrompt script;
    // With nothing queued, the closing argument 1 leads to No, the second of the two buttons.
    QCOMPARE(messageBox(nullptr, "Q", MsgButtons::YesNo, MsgIcon::Question, {}, 1), MsgAnswer::No);
    // A file request without an answer looks like a cancelled one: the path is empty. The input
    // below likewise returns false.
    QVERIFY(prompt().saveFile(nullptr, FileRequest{}).isEmpty());
    QString answer;
    QVERIFY(!prompt().input(nullptr, InputRequest{"t", "l", "d"}, answer));
}

// A value in a message is shown as it is, whatever markup it holds.
void TestPrompt::messagesShowValuesAsPlainText() {
    const QString text = QStringLiteral("\"data:text/html,<b>x</b>\" is not a web address.");
    QString shown;
    // Starts at a value other than the expected one, so the test fails if the timer never reads
    // the box.
    Qt::TextFormat format = Qt::AutoText;
    // message() blocks until the box closes, so the timer is set beforehand and fires inside the
    // box's own event loop. The click at its end is what lets message() return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompt qt;
    MessageRequest request;
    request.text = text;
    request.buttons = MsgButtons::Ok;
    QCOMPARE(qt.message(nullptr, request), MsgAnswer::Ok);
    // text() returns the string as it was set, tags included, whatever the format. Only the format
    // shows that the tags are not rendered.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestPrompt)
#include "tst_Prompt.moc"
