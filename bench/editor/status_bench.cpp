// Prints the per-keystroke cost of the main window's status panels
// (DocumentSelChange + UpdateFileStatus) while typing into the middle of a 5 MB
// document with word wrap on, plus the whole keystroke for comparison.
//   status_bench [--quick]
#include "BenchSupport.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Summary of one series of timings, in milliseconds.
struct Figures {
    double median, p95, max;
};

Figures figuresOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2],
            values[std::min(values.size() - 1, size_t(0.95 * double(values.size())))],
            values.back()};
}

// About `bytes` of text in lines of 40 to 120 characters, CR LF line ends, so
// that many lines wrap.
QByteArray makeText(qsizetype bytes) {
    QByteArray text;
    // The loop stops only after a whole line has passed the target, so the spare room takes that
    // overshoot without another allocation.
    text.reserve(bytes + 256);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    for (int i = 0; text.size() < bytes; ++i) {
        QByteArray line = "Line " + QByteArray::number(i);
        // Lengths run 40, 77, 114, 71 and so on; as 37 and 80 share no factor, 80 lines in a row
        // use each length from 40 to 119 once. Whole words are added, so a line can end a few
        // characters beyond its length.
        const int length = 40 + (i * 37) % 80;
        for (int w = 0; line.size() < length; ++w)
            line += ' ' + QByteArray(words[(i + w) % 8]);
        text += line + "\r\n";
    }
    return text;
}

// The key code stays Key_A for any character; the typed letter travels in the event's text.
// sendEvent returns only after the event has been handled, which lets the caller time the
// keystroke around this call.
void typeKey(QWidget* target, QChar character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void print(const char* what, const Figures& f) {
    std::printf("%-44s median %.3f ms  p95 %.3f ms  max %.3f ms\n", what, f.median, f.p95, f.max);
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is constructed, which picks the platform plugin. A platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int keystrokes = quick ? 300 : 2000;

    // The settings are stored before the main window is constructed and loaded.
    SettingsStore::write(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("0"));
    SettingsStore::write(QStringLiteral("Doc Defaults"), QStringLiteral("LineWrap"),
                         QStringLiteral("1"));
    for (const char* bar : {"ShowToolBar", "ShowStatusBar", "ShowDocumentTabs"})
        SettingsStore::write(QStringLiteral("Apperance"), QString::fromLatin1(bar),
                             QStringLiteral("1"));

    const QString path = home.filePath(QStringLiteral("five-megabytes.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(makeText(5 << 20)) < 0)
        return 1;
    // Closing flushes the buffered text to disk before the window opens the file.
    file.close();

    frmMDI mdi;
    mdi.endProgram = [] {};
    mdi.resize(1000, 700);
    mdi.Form_Load(nullptr, path);
    frmNotePad* document = mdi.activeDocument();
    // A caption equal to the path shows that the active document is the test file; otherwise the
    // figures would describe some other text.
    if (!document || document->caption() != path) {
        std::fprintf(stderr, "the document did not open\n");
        return 1;
    }
    RichTextBox* box = document->Text1;
    std::printf("document: %d characters, %d lines as the box counts them, word wrap %s\n",
                box->TextLen(), box->GetLineCount(), document->WordWrapOn ? "on" : "off");
    box->setSelStart(box->TextLen() / 2);
    QCoreApplication::processEvents();

    std::vector<double> status, keystroke;
    QElapsedTimer timer;
    for (int i = 0; i < keystrokes; ++i) {
        timer.start();
        // sendEvent does not follow the focus, so the key goes straight to the box's focus proxy.
        typeKey(box->focusProxy(), QChar(u'a' + i % 26));
        keystroke.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The status calls are repeated here on their own, since the keystroke's time already
        // contains its own.
        timer.start();
        mdi.DocumentSelChange(box);
        mdi.UpdateFileStatus();
        status.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Queued events run outside both timed stretches.
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("%d keystrokes in the middle of the document\n", keystrokes);
    print("DocumentSelChange + UpdateFileStatus:", figuresOf(status));
    print("whole keystroke (with its own status calls):", figuresOf(keystroke));

    // The caret near the end, where line lookups go deepest.
    status.clear();
    box->setSelStart(box->TextLen() - 10);
    // Nothing is typed here, so the text stays the same between samples.
    for (int i = 0; i < keystrokes / 4; ++i) {
        timer.start();
        mdi.DocumentSelChange(box);
        mdi.UpdateFileStatus();
        status.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    print("same, caret near the end:", figuresOf(status));
    return 0;
}
