// Prints load, typing and undo figures for the editor's text control, side by
// side with bare Qt text widgets loading the same text.
//   editor_bench [--quick]
#include "BenchSupport.h"
#include "DocumentRecovery.h"
#include "ProcessMemory.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "UndoHistory.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::timeMs;

// Bytes in use on the heap (freed memory that the allocator keeps does not count).
long heapKb() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// A text of `lines` lines of about 50 characters, CR LF line ends.
QByteArray makeText(int lines) {
    QByteArray text;
    text.reserve(qsizetype(lines) * 54);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    for (int i = 0; i < lines; ++i) {
        QByteArray line = "Line " + QByteArray::number(i);
        for (int w = 0; line.size() < 48; ++w)
            line += ' ' + QByteArray(words[(i + w) % 8]);
        text += line + "\r\n";
    }
    return text;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reading, decoding and showing the file in a bare QPlainTextEdit or
// QTextEdit: the toolkit's floor.
template <typename Edit> double loadBare(const QString& path) {
    return timeMs([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        Edit edit;
        edit.setLineWrapMode(Edit::NoWrap);
        edit.resize(900, 700);
        edit.setPlainText(QString::fromUtf8(file.readAll()));
        edit.show();
        QApplication::processEvents();
    });
}

double loadAdapter(const QString& path, bool wrap = false) {
    return timeMs([&] {
        RichTextBox box;
        box.resize(900, 700);
        box.setRightMargin(wrap ? 900 : RichTextBox::NoWrapMargin);
        QString error;
        if (!box.LoadFile(path, 0, &error))
            qFatal("load failed: %s", qPrintable(error));
        box.show();
        QApplication::processEvents();
    });
}

void sendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Shows the text in a bare QPlainTextEdit or QTextEdit, caret in the middle.
template <typename Edit> void showWithCaretInTheMiddle(Edit& edit, const QByteArray& text) {
    edit.setPlainText(QString::fromUtf8(text));
    edit.show();
    QApplication::processEvents();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(int(edit.document()->characterCount() / 2));
    edit.setTextCursor(cursor);
    QApplication::processEvents();
}

// The time of each of `keys` letters typed, a to z over and over.
std::vector<double> typeLetters(QWidget* target, int keys) {
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(timeMs([&] {
            sendKey(target, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            QApplication::processEvents();
        }));
    return times;
}

// The toolkit's floor for typing: a bare QPlainTextEdit, letters typed into
// the middle, then as many Backspaces (what undoing them costs Qt itself).
std::pair<double, double> typingBarePlain(const QByteArray& text, int keys) {
    QPlainTextEdit edit;
    edit.resize(900, 700);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    showWithCaretInTheMiddle(edit, text);
    const std::vector<double> typing = typeLetters(&edit, keys);
    std::vector<double> erasing;
    for (int i = 0; i < keys; ++i)
        erasing.push_back(timeMs([&] {
            sendKey(&edit, Qt::Key_Backspace, QString());
            QApplication::processEvents();
        }));
    return {median(typing), median(erasing)};
}

// Per keystroke in a bare QTextEdit holding the same text (widget choice).
double typingBareTextEdit(const QByteArray& text, int keys) {
    QTextEdit edit;
    edit.resize(900, 700);
    showWithCaretInTheMiddle(edit, text);
    return median(typeLetters(&edit, keys));
}

struct TypingFigures {
    double keyMedian = 0, keyP95 = 0, undoMedian = 0, redoMedian = 0;
    double keyHandling = 0, undoHandling = 0; // without the repaint that follows
    long memoryKb = 0;
    bool textRestored = false;
};

// Types into the middle of the text with the document window's Change
// handling: change tag, undo recording, edit state.
TypingFigures typingAdapter(const QString& path, int keys, bool wrap, bool lineBreaks) {
    TypingFigures figures;
    RichTextBox box;
    box.resize(900, 700);
    box.setRightMargin(wrap ? 900 : RichTextBox::NoWrapMargin);
    UndoHistory history;
    bool undoEnabled = false, redoEnabled = false;
    QObject::connect(&box, &RichTextBox::Change, &box, [&] {
        box.setTag(QStringLiteral("docChanged"));
        if (history.TrackChanges) {
            history.record(box.undoElement());
            undoEnabled = history.canUndo();
            redoEnabled = history.canRedo();
        }
    });
    QObject::connect(&box, &RichTextBox::SelChange, &box, [&] {
        if (history.TrackChanges) {
            undoEnabled = box.SendMessage(RichTextBox::EM_CANUNDO) == 1;
            redoEnabled = box.SendMessage(RichTextBox::EM_CANREDO) == 1;
        }
    });
    box.LoadFile(path, 0);
    box.show();
    QApplication::processEvents();
    box.setSelStart(box.TextLen() / 2);
    QApplication::processEvents();
    const QString before = box.Text();
    const long heapBefore = heapKb();
    std::vector<double> times;
    std::vector<double> handling;
    for (int i = 0; i < keys; ++i)
        times.push_back(timeMs([&] {
            handling.push_back(timeMs([&] {
                if (lineBreaks && i % 60 == 59)
                    sendKey(box.focusProxy(), Qt::Key_Return, QStringLiteral("\r"));
                else
                    sendKey(box.focusProxy(), Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            }));
            QApplication::processEvents();
        }));
    figures.memoryKb = heapKb() - heapBefore;
    figures.keyMedian = median(times);
    figures.keyHandling = median(handling);
    figures.keyP95 = percentile(times, 0.95);
    std::vector<double> undoTimes, redoTimes, undoHandling;
    while (history.canUndo())
        undoTimes.push_back(timeMs([&] {
            undoHandling.push_back(timeMs([&] { history.Undo(box); }));
            QApplication::processEvents();
        }));
    figures.textRestored = box.Text() == before;
    while (history.canRedo())
        redoTimes.push_back(timeMs([&] {
            history.Redo(box);
            QApplication::processEvents();
        }));
    figures.undoMedian = median(undoTimes);
    figures.undoHandling = median(undoHandling);
    figures.redoMedian = median(redoTimes);
    Q_UNUSED(undoEnabled);
    Q_UNUSED(redoEnabled);
    return figures;
}

// The same work through the editor's own windows: opening a file into a
// document window of the main window, typing with the window's Change and
// SelChange handling, and its Undo and Redo.
struct WindowFigures {
    double open = 0;
    TypingFigures typing;
};

// Recovery files while typing: none at all, or kept as the window keeps them
// with a write forced every `RecoveryEvery` keys (a few per second), as if the
// 30 seconds came round that often while typing goes on.
enum class Recovery { Off, On };
constexpr int RecoveryEvery = 250;

WindowFigures throughDocumentWindow(const QString& openPath, const QString& typePath, int keys,
                                    bool lineNumbers = false, Recovery recovery = Recovery::On) {
    WindowFigures figures;
    SettingsStore::write("Apperance", "ShowLineNumbers", lineNumbers ? "True" : "False");
    platform::ScriptedPrompt prompt; // any question is answered with its default button
    frmMDI mdi;
    bench::showMainWindow(mdi);
    figures.open = timeMs([&] {
        modFileIO::OpenDocumentFile(openPath);
        QApplication::processEvents();
    });
    modFileIO::OpenDocumentFile(typePath);
    QApplication::processEvents();
    frmNotePad* document = mdi.activeDocument();
    if (!document)
        qFatal("no document window");
    RichTextBox* box = document->Text1;
    if (recovery == Recovery::Off)
        document->recovery->setStore(nullptr);
    box->setSelStart(box->TextLen() / 2);
    QApplication::processEvents();
    const QString before = box->Text();
    const long heapBefore = heapKb();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(timeMs([&] {
            sendKey(box->focusProxy(), Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            if (recovery == Recovery::On && i % RecoveryEvery == RecoveryEvery - 1)
                document->recovery->writeNow();
            QApplication::processEvents();
        }));
    DocumentRecovery::waitForWrites();
    figures.typing.memoryKb = heapKb() - heapBefore;
    figures.typing.keyMedian = median(times);
    figures.typing.keyP95 = percentile(times, 0.95);
    std::vector<double> undoTimes, redoTimes;
    while (document->history.canUndo() && undoTimes.size() < size_t(keys))
        undoTimes.push_back(timeMs([&] {
            document->Undo();
            QApplication::processEvents();
        }));
    figures.typing.textRestored = box->Text() == before;
    while (document->history.canRedo())
        redoTimes.push_back(timeMs([&] {
            document->Redo();
            QApplication::processEvents();
        }));
    figures.typing.undoMedian = median(undoTimes);
    figures.typing.redoMedian = median(redoTimes);
    // Closing asks nothing: the documents count as unchanged.
    for (frmNotePad* open : mdi.openDocuments())
        open->Text1->setTag(QStringLiteral("docUnChanged"));
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    // --window: only the document window figures (for profiling that path).
    const bool windowOnly = app.arguments().contains(QStringLiteral("--window"));
    QTemporaryDir dir;
    const int bigLines = quick ? 40000 : 400000;
    const QByteArray big = makeText(bigLines);
    const QByteArray medium = big.left(big.indexOf("\r\n", quick ? 500000 : 5000000) + 2);
    const QString bigPath = writeFile(dir, "big.txt", big);
    const QString mediumPath = writeFile(dir, "medium.txt", medium);
    std::printf("Texts: %.1f MB in %d lines; %.1f MB for typing\n", big.size() / 1e6, bigLines,
                medium.size() / 1e6);

    // Open and show: best of three runs each, taken in turns.
    double barePlain = loadBare<QPlainTextEdit>(bigPath); // also warms up fonts and the allocator
    double bareTextEdit = 1e9, adapter = 1e9, adapterWrapped = 1e9;
    for (int run = 0; run < 3 && !windowOnly; ++run) {
        barePlain = std::min(barePlain, loadBare<QPlainTextEdit>(bigPath));
        adapter = std::min(adapter, loadAdapter(bigPath));
        bareTextEdit = std::min(bareTextEdit, loadBare<QTextEdit>(bigPath));
        adapterWrapped = std::min(adapterWrapped, loadAdapter(bigPath, true));
    }
    std::printf("Open and show the big text:\n");
    std::printf("  bare QPlainTextEdit    %8.0f ms\n", barePlain);
    std::printf("  bare QTextEdit         %8.0f ms\n", bareTextEdit);
    std::printf("  RichTextBox::LoadFile  %8.0f ms  (%.2f x the bare QPlainTextEdit; goal < 1.5)\n",
                adapter, adapter / barePlain);
    std::printf("  RichTextBox, wrapping  %8.0f ms\n", adapterWrapped);

    const int keys = 2000;
    // Letters only make one line of 2,000 characters more; Qt lays out a
    // changed line whole, so the cost per key grows with that line.
    struct Scenario {
        bool wrap, lineBreaks;
        const char* name;
    };
    const Scenario scenarios[] = {{false, false, "letters only, no wrapping"},
                                  {true, false, "letters only, wrapping"},
                                  {false, true, "a line break every 60 keys, no wrapping"}};
    for (const Scenario& scenario : scenarios) {
        if (windowOnly)
            break;
        const TypingFigures typing =
            typingAdapter(mediumPath, keys, scenario.wrap, scenario.lineBreaks);
        std::printf("Typing %d characters into the middle of the typing text (undo recording on, "
                    "%s):\n",
                    keys, scenario.name);
        std::printf("  per keystroke median   %8.3f ms  (95th percentile %.3f ms; goal < 2)\n",
                    typing.keyMedian, typing.keyP95);
        std::printf("  of which the key's handling %6.3f ms  (the rest is Qt repainting)\n",
                    typing.keyHandling);
        std::printf("  memory growth          %8.1f MB  (goal < 20)\n", typing.memoryKb / 1024.0);
        std::printf("  undo per step median   %8.3f ms  (goal < 1; Undo itself %.3f ms)\n",
                    typing.undoMedian, typing.undoHandling);
        std::printf("  redo per step median   %8.3f ms  (goal < 1)\n", typing.redoMedian);
        std::printf("  undoing everything restored the text: %s\n",
                    typing.textRestored ? "yes" : "NO");
        if (!typing.textRestored)
            return 1;
    }
    const auto [bareType, bareErase] = typingBarePlain(medium, keys);
    std::printf("Bare QPlainTextEdit, same text and keys (the toolkit's floor):\n");
    std::printf("  per keystroke median   %8.3f ms\n", bareType);
    std::printf("  per Backspace median   %8.3f ms  (what taking the letters out costs Qt)\n",
                bareErase);
    const WindowFigures window = throughDocumentWindow(bigPath, mediumPath, keys);
    std::printf("Through the document window (frmNotePad in frmMDI):\n");
    std::printf("  open and show the big text %8.0f ms  (%.2f x the bare QPlainTextEdit)\n",
                window.open, window.open / barePlain);
    std::printf("  per keystroke median   %8.3f ms  (95th percentile %.3f ms)\n",
                window.typing.keyMedian, window.typing.keyP95);
    std::printf("  memory growth          %8.1f MB\n", window.typing.memoryKb / 1024.0);
    std::printf("  undo per step median   %8.3f ms\n", window.typing.undoMedian);
    std::printf("  redo per step median   %8.3f ms\n", window.typing.redoMedian);
    std::printf("  undoing the typing restored the text: %s\n",
                window.typing.textRestored ? "yes" : "NO");
    const WindowFigures gutter = throughDocumentWindow(bigPath, mediumPath, keys, true);
    std::printf("The same with the line-number gutter shown:\n");
    std::printf("  per keystroke median   %8.3f ms  (95th percentile %.3f ms; goal < 2)\n",
                gutter.typing.keyMedian, gutter.typing.keyP95);
    // Taken in turns, best of two each: the machine's other work moves single runs.
    WindowFigures recoveryOff, recoveryOn;
    recoveryOff.typing.keyMedian = recoveryOn.typing.keyMedian = 1e9;
    for (int run = 0; run < 2; ++run) {
        const WindowFigures off =
            throughDocumentWindow(bigPath, mediumPath, keys, false, Recovery::Off);
        const WindowFigures on = throughDocumentWindow(bigPath, mediumPath, keys);
        if (off.typing.keyMedian < recoveryOff.typing.keyMedian)
            recoveryOff = off;
        if (on.typing.keyMedian < recoveryOn.typing.keyMedian)
            recoveryOn = on;
    }
    std::printf("Typing with recovery files (%.1f MB document, a write every %d keys):\n",
                medium.size() / 1e6, RecoveryEvery);
    std::printf("  per keystroke median   off %.3f ms, on %.3f ms  (%+.1f %%; goal within 10 %%)\n",
                recoveryOff.typing.keyMedian, recoveryOn.typing.keyMedian,
                100.0 * (recoveryOn.typing.keyMedian / recoveryOff.typing.keyMedian - 1));
    std::printf("  95th percentile        off %.3f ms, on %.3f ms\n", recoveryOff.typing.keyP95,
                recoveryOn.typing.keyP95);
    if (windowOnly)
        return 0;
    const double bareKey = typingBareTextEdit(medium, quick ? 20 : 50);
    std::printf(
        "  bare QTextEdit, per keystroke median (same text, for the widget choice) %.1f ms\n",
        bareKey);
    return 0;
}
