// Prints what opening, scrolling and typing in a large plain text file cost
// in PlainTextView, beside a floor measured in the same run (reading the file
// and decoding it to a QString) and the toolkit's QPlainTextEdit.
//   view_bench [--size MB] [--no-bare]   (default 100 MB; --no-bare skips QPlainTextEdit)
// Runs on any platform; QT_QPA_PLATFORM=offscreen needs no display.
#include "ProcessMemory.h"
#include "UserInput.h"

#include "PlainTextView.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::pressKey;
using bench::resetPeak;
using bench::statusKb;
using bench::timeMs;

// The best of three runs of `work`, after `reset` before each.
double bestOfThreeMs(const std::function<void()>& reset, const std::function<void()>& work) {
    // The starting 0 would beat any real time, so the first run replaces it and later runs take
    // the minimum. `reset` runs outside the timing.
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        reset();
        const double ms = timeMs(work);
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// A UTF-8 text of about `bytes` bytes in LF lines of about 52 characters
// (1.9 million lines per 100 MB): words, numbers, a tab, an accented letter.
QByteArray makeText(qint64 bytes) {
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit",   "amet",
                                        "elit",  "sed",   "magna", "aliqua"};
    QByteArray text;
    // The last line may start just below `bytes`, so the extra 100 leaves room for it without a
    // reallocation.
    text.reserve(bytes + 100);
    for (qint64 n = 0; text.size() < bytes; ++n) {
        const qsizetype lineStart = text.size();
        text += QByteArray::number(n) + "\tcaf\xC3\xA9";
        for (int w = 0; text.size() - lineStart < 52; ++w)
            text += ' ' + QByteArray(words[(n * 7 + w) % 9]);
        text += '\n';
    }
    return text;
}

// Gives the widget focus and its first paint before any measurement, so these one-time costs stay
// out of the figures.
void shown(QWidget* widget) {
    widget->show();
    widget->activateWindow();
    widget->setFocus();
    widget->repaint();
    QApplication::processEvents();
}

// Results for one widget, in milliseconds except memoryMb. A negative value means not measured,
// and printRow shows it as "-".
struct Figures {
    double openMs = 0;
    double memoryMb = 0;
    double typeEndMs = 0;
    double typeMiddleMs = 0;
    double ctrlEndMs = 0;
    double ctrlHomeMs = 0;
    double pageMs = 0;
    double wrappedOpenMs = 0;
};

// Median per key of `keys` characters typed at the caret.
double typingMs(QWidget* view, int keys) {
    // Each key is timed alone and the median taken, so a few slow keys do not move the result.
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(timeMs([&] { pressKey(view, Qt::Key_X, {}, QStringLiteral("x")); }));
    return bench::median(times);
}

// Returns the mean per page, total time over `pages`, so here a single slow page does count.
// `pages` must not be zero.
double pagesMs(QWidget* view, int pages) {
    return timeMs([&] {
               for (int i = 0; i < pages; ++i)
                   pressKey(view, Qt::Key_PageDown, {});
           }) /
           pages;
}

// The steps depend on each other: memory is read after the first open, before repeated loads can
// raise the peak, and each caret move sets up the typing or paging that follows it.
Figures measureView(const QString& path, qint64 fileSize) {
    Figures figures;
    auto* view = new PlainTextView;
    view->resize(800, 600);
    shown(view);
    // The baseline is taken with the empty view already shown, and the peak is then reset, so the
    // difference leaves out the widget itself and the input text built earlier.
    const long baseKb = statusKb("VmRSS:");
    resetPeak();
    figures.openMs = timeMs([&] {
        view->load(path);
        view->repaint();
    });
    figures.memoryMb = double(statusKb("VmHWM:") - baseKb) / 1024;
    const auto empty = [view] { view->setPlainText(QString()); };
    const auto open = [&] {
        view->load(path);
        view->repaint();
    };
    // Three more opens, each from an emptied view, compete with the first one, and the smallest
    // time is kept.
    figures.openMs = std::min(figures.openMs, bestOfThreeMs(empty, open));
    std::printf("  ours: %lld lines, %.0f MB peak over an empty view (%.2f x file)\n",
                view->content().lineCount(), figures.memoryMb,
                figures.memoryMb * 1024 * 1024 / double(fileSize));
    // Ctrl+End leaves the caret where the typing at the end must happen. Ctrl+Home then brings it
    // back to the top, so that the 100 pages down have text to move through.
    figures.ctrlEndMs = timeMs([&] { pressKey(view, Qt::Key_End, Qt::ControlModifier); });
    figures.typeEndMs = typingMs(view, 200);
    figures.ctrlHomeMs = timeMs([&] { pressKey(view, Qt::Key_Home, Qt::ControlModifier); });
    figures.pageMs = pagesMs(view, 100);
    // Puts the caret five characters into the middle line, so that the keys land inside existing
    // text: with 1,900,000 lines that is line index 950,000.
    view->setSelection(view->content().lineStart(view->content().lineCount() / 2) + 5, 0);
    figures.typeMiddleMs = typingMs(view, 200);
    delete view;

    auto* wrapped = new PlainTextView;
    // The wrap mode is set before the file is loaded, so the timed open includes the work of
    // wrapping.
    wrapped->setWrapMode(PlainTextView::WrapMode::WidgetWidth);
    wrapped->resize(800, 600);
    shown(wrapped);
    figures.wrappedOpenMs = bestOfThreeMs([wrapped] { wrapped->setPlainText(QString()); },
                                          [&] {
                                              wrapped->load(path);
                                              wrapped->repaint();
                                          });
    delete wrapped;
    return figures;
}

// Follows the steps of measureView with fewer keys and pages. The results stay comparable because
// they are per key and per page.
Figures measureBare(const QString& path, qint64 fileSize) {
    Figures figures;
    auto* edit = new QPlainTextEdit;
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->resize(800, 600);
    shown(edit);
    const long baseKb = statusKb("VmRSS:");
    resetPeak();
    // QPlainTextEdit takes a QString, so reading and decoding the file belong to its opening time.
    figures.openMs = timeMs([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        edit->setPlainText(QString::fromUtf8(file.readAll()));
        edit->repaint();
    });
    figures.memoryMb = double(statusKb("VmHWM:") - baseKb) / 1024;
    std::printf("  bare: %.0f MB peak over an empty widget (%.2f x file)\n", figures.memoryMb,
                figures.memoryMb * 1024 * 1024 / double(fileSize));
    figures.ctrlEndMs = timeMs([&] { pressKey(edit, Qt::Key_End, Qt::ControlModifier); });
    figures.typeEndMs = typingMs(edit, 50);
    figures.ctrlHomeMs = timeMs([&] { pressKey(edit, Qt::Key_Home, Qt::ControlModifier); });
    figures.pageMs = pagesMs(edit, 20);
    QTextCursor middle(edit->document()->findBlockByNumber(edit->blockCount() / 2));
    edit->setTextCursor(middle);
    figures.typeMiddleMs = typingMs(edit, 50);
    delete edit;
    return figures;
}

void printRow(const char* what, double floor, double bare, double ours, const char* unit,
              const QString& goal) {
    auto cell = [](double value) {
        return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', 2);
    };
    std::printf("%-30s %10s %12s %10s  %-3s %s\n", what, qPrintable(cell(floor)),
                qPrintable(cell(bare)), qPrintable(cell(ours)), unit, qPrintable(goal));
}

QString verdict(bool met, const QString& goal) {
    return (met ? QStringLiteral("ok   ") : QStringLiteral("MISSED ")) + goal;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Line buffering shows each row as soon as it is printed, even when the output goes to a pipe
    // or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    qint64 sizeMb = 100;
    const int at = int(args.indexOf(QStringLiteral("--size")));
    // Index 0 is the program name, hence at > 0. A trailing --size without a value leaves the
    // default of 100.
    if (at > 0 && at + 1 < args.size())
        sizeMb = args.at(at + 1).toLongLong();
    const bool bare = !args.contains(QStringLiteral("--no-bare"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    qint64 fileSize = 0;
    {
        // The inner block frees this text before the views are measured, so it does not sit in
        // memory beside the documents under test.
        const QByteArray text = makeText(sizeMb * 1000 * 1000);
        fileSize = text.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
    }
    std::printf("file: %.1f MB\n", double(fileSize) / 1e6);

    double floorMs = 0;
    for (int run = 0; run < 3; ++run) {
        // Testing the decoded string uses the result, and a failed or empty read aborts instead of
        // giving a floor that is far too low.
        const double ms = timeMs([&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            if (QString::fromUtf8(file.readAll()).isEmpty())
                std::abort();
        });
        floorMs = run == 0 ? ms : std::min(floorMs, ms);
    }
    // Ours first: the toolkit widget leaves the heap larger than it found it.
    const Figures ours = measureView(path, fileSize);
    Figures toolkit;
    // Marks the toolkit figures as not measured, so with --no-bare its column shows "-" instead of
    // zeros.
    toolkit.openMs = toolkit.memoryMb = toolkit.typeEndMs = toolkit.typeMiddleMs = -1;
    toolkit.ctrlEndMs = toolkit.ctrlHomeMs = toolkit.pageMs = toolkit.wrappedOpenMs = -1;
    if (bare)
        toolkit = measureBare(path, fileSize);

    // Divides by 1024 twice to match memoryMb, unlike the size printed above, which uses 1e6. A
    // file of 100,000,000 bytes counts as 95.4 here, so the memory goal is about 238 MB.
    const double fileMb = double(fileSize) / 1024 / 1024;
    std::printf("\n%-30s %10s %12s %10s  %-3s %s\n", "", "floor", "QPlainTextEdit", "ours", "",
                "goal");
    // The goal scales with this machine's own floor: with a floor of 40 ms the limit is 200 ms,
    // and an open of 100 ms prints as 2.50 x.
    printRow("open (+ first paint), best of 3", floorMs, toolkit.openMs, ours.openMs, "ms",
             verdict(ours.openMs <= 5 * floorMs,
                     QStringLiteral("<= 5 x floor (%1 x)").arg(ours.openMs / floorMs, 0, 'f', 2)));
    printRow(
        "peak memory over empty", fileMb, toolkit.memoryMb, ours.memoryMb, "MB",
        verdict(ours.memoryMb <= 2.5 * fileMb,
                QStringLiteral("<= 2.5 x file (%1 x)").arg(ours.memoryMb / fileMb, 0, 'f', 2)));
    printRow("typing at the end, median", -1, toolkit.typeEndMs, ours.typeEndMs, "ms",
             verdict(ours.typeEndMs < 2, QStringLiteral("< 2 ms per key")));
    printRow("typing in the middle, median", -1, toolkit.typeMiddleMs, ours.typeMiddleMs, "ms",
             verdict(ours.typeMiddleMs < 2, QStringLiteral("< 2 ms per key")));
    printRow("Ctrl+End", -1, toolkit.ctrlEndMs, ours.ctrlEndMs, "ms",
             verdict(ours.ctrlEndMs < 50, QStringLiteral("< 50 ms")));
    printRow("Ctrl+Home", -1, toolkit.ctrlHomeMs, ours.ctrlHomeMs, "ms",
             verdict(ours.ctrlHomeMs < 50, QStringLiteral("< 50 ms")));
    printRow("PageDown, per page", -1, toolkit.pageMs, ours.pageMs, "ms",
             verdict(ours.pageMs < 16, QStringLiteral("< 16 ms")));
    // Measured against our own unwrapped open, not the floor, so it shows what wrapping adds. The
    // toolkit is not timed in this mode.
    printRow("open wrapped at the width", -1, -1, ours.wrappedOpenMs, "ms",
             verdict(ours.wrappedOpenMs <= 2 * ours.openMs,
                     QStringLiteral("<= 2 x unwrapped open (%1 x)")
                         .arg(ours.wrappedOpenMs / ours.openMs, 0, 'f', 2)));
    // A missed goal shows in the table but does not change the exit status, so a script has to
    // look for MISSED in the output.
    return 0;
}
