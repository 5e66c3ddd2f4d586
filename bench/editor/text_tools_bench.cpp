// Prints the cost of the Sort commands (beside `sort -f` on the same lines) and
// of drawing the line-number gutter on a large document.
//   text_tools_bench [--quick]
#include "BenchSupport.h"
#include "GutterPicture.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "TextTools.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Dividing nanoseconds by 1e6 keeps fractions of a millisecond, which the gutter figures need
// since their goal is below 1 ms.
double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Takes the values as a copy, so sorting leaves the caller's list in its order. With an even count
// it returns the upper of the two middle values: 200 times give index 100, the 101st smallest. An
// empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// `lines` lines of random words in mixed case, about `bytes` in all, CR LF ends.
QByteArray makeLines(int lines, int bytes) {
    // The fixed seed makes the same text on each run, so figures from different runs can be
    // compared.
    QRandomGenerator random(42);
    const char* words[] = {"alpha", "Beta", "GAMMA", "delta", "Epsilon",
                           "zeta",  "ETA",  "theta", "iota",  "Kappa"};
    // Two bytes are kept back for CR LF: 200000 lines in 10000000 bytes give 50 - 2 = 48
    // characters. `lines` must not be zero.
    const int lineLength = bytes / lines - 2;
    QByteArray text;
    text.reserve(bytes + lines * 8);
    for (int i = 0; i < lines; ++i) {
        QByteArray line;
        while (line.size() < lineLength)
            line += QByteArray(words[random.bounded(10)]) + ' ';
        text += line.left(lineLength).trimmed() + "\r\n";
    }
    return text;
}

// A failed open or a short write ends the program through qFatal, so no benchmark goes on without
// its input. The QFile closes as the function returns, which flushes it before the caller opens
// the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

frmNotePad* openDocument(const QString& path) {
    if (!modFileIO::OpenDocumentFile(path))
        qFatal("cannot open %s", qPrintable(path));
    // Handles pending events before asking for the active document, so that work queued by the
    // opening is not charged to the caller's first timing.
    QApplication::processEvents();
    return frmMDI::instance()->activeDocument();
}

void sortFigures(const QTemporaryDir& dir, int lines) {
    const QByteArray text = makeLines(lines, lines * 50);
    const QString path = writeFile(dir, "sort.txt", text);
    frmNotePad* document = openDocument(path);
    QAction* sortAsc = document->findChild<QAction*>(QStringLiteral("mnuSortAsc"));
    // Draining the event queue inside the timed work charges the command for the repaints and
    // other events it queued.
    const double ours = timeMs([&] {
        sortAsc->trigger();
        QApplication::processEvents();
    });
    QProcess sort;
    sort.setProcessChannelMode(QProcess::MergedChannels);
    // This time includes starting the process and writing sorted.txt. The -1 waits without a
    // limit, as the default of 30 seconds could cut off a slow sort.
    const double floor = timeMs([&] {
        sort.start(QStringLiteral("sort"),
                   {QStringLiteral("-f"), QStringLiteral("-o"), dir.filePath("sorted.txt"), path});
        sort.waitForFinished(-1);
    });
    const QString plain = document->Text1->Text();
    const double order = timeMs([&] { TextTools::sortedText(plain, false); });
    const double load = timeMs([&] {
        document->Text1->LoadFile(path, RichTextBox::rtfText);
        QApplication::processEvents();
    });
    // The toolkit's floor for showing the sorted text.
    const QString sorted = TextTools::sortedText(plain, false);
    // The widget is built, filled, shown and destroyed inside the timed work, so the figure covers
    // its whole life. The sorting was done beforehand and is not counted.
    const double bare = timeMs([&] {
        QPlainTextEdit edit;
        edit.resize(900, 700);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(sorted);
        edit.show();
        QApplication::processEvents();
    });
    std::printf("Sort Ascending, %d lines, %.1f MB, whole command:\n", lines, text.size() / 1e6);
    std::printf("  quillo                 %8.0f ms  (goal < 1000)\n", ours);
    std::printf("  sort -f (same lines)   %8.0f ms\n", floor);
    std::printf("  of which reading, trimming and ordering the lines %6.0f ms, loading the "
                "sorted text %6.0f ms\n",
                order, load);
    std::printf("  bare QPlainTextEdit showing the sorted text %6.0f ms (the toolkit's floor)\n",
                bare);
    document->Text1->setTag(QStringLiteral("docUnChanged"));
}

void gutterFigures(const QTemporaryDir& dir, int lines) {
    const QString path = writeFile(dir, "gutter.txt", makeLines(lines, lines * 50));
    frmNotePad* document = openDocument(path);
    document->findChild<QAction*>(QStringLiteral("mnuLineNumbers"))->trigger();
    QApplication::processEvents();
    QScrollBar* bar = nullptr; // the one a user drags
    for (QScrollBar* each : document->Text1->findChildren<QScrollBar*>())
        if (each->orientation() == Qt::Vertical)
            bar = each;
    std::printf("DrawLines, %d lines (median of 200 calls; goal < 1 ms):\n", lines);
    for (double where : {0.0, 0.5, 1.0}) {
        bar->setValue(int(bar->maximum() * where));
        QApplication::processEvents();
        std::vector<double> times;
        for (int i = 0; i < 200; ++i)
            times.push_back(timeMs([&] { document->DrawLines(); }));
        // repaint() paints at once, while update() would merge requests and leave the painting
        // outside the timing.
        std::vector<double> painted;
        for (int i = 0; i < 200; ++i)
            painted.push_back(timeMs([&] {
                document->DrawLines();
                document->picLines->repaint();
            }));
        std::printf("  at %3.0f %% (top line %7d) %8.3f ms; with painting the numbers %.3f ms\n",
                    where * 100, document->picLines->view().first + 1, median(times),
                    median(painted));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The private home is set up before the application and the main window exist, so it is in
    // place when they start. Being declared first, it is also destroyed last, after the window is
    // gone.
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    platform::ScriptedPrompt prompt;
    frmMDI mdi;
    bench::showMainWindow(mdi);
    QTemporaryDir dir;
    sortFigures(dir, quick ? 20000 : 200000);
    gutterFigures(dir, quick ? 40000 : 400000);
    return 0;
}
