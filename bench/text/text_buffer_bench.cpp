// Prints what opening, reading, searching, replacing and saving a large plain
// text file costs in the text buffer, beside a floor measured in the same run
// (reading the file and decoding it to a QString) and `cp` of the same file.
//   text_buffer_bench [--size MB]     (default 100; --size 1024 for 1 GB)
#include "ProcessMemory.h"

#include "ContentSearch.h"
#include "TextBuffer.h"
#include "TextContent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::msSince;
using bench::resetPeak;
using bench::statusKb;

// Processor time of this thread, in milliseconds: on a busy machine it shows
// the work done, where the wall clock shows the waiting too.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double lastCpuMs = 0; // processor time of the best run of bestMs

double bestMs(int runs, const std::function<void()>& work) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        work();
        if (i == 0 || msSince(timer) < best) {
            best = msSince(timer);
            lastCpuMs = cpuMs() - cpu;
        }
    }
    return best;
}

// A UTF-8 log-like file of about `bytes` bytes, LF line ends, lines of about
// 52 characters (1.9 million lines per 100 MB). Every 18th line holds "kappa"
// once, 100,000 times at most; only the last line holds "FARNEEDLE".
QByteArray makeFile(qint64 bytes, qint64& kappas) {
    QByteArray text;
    text.reserve(bytes + 200);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    kappas = 0;
    for (qint64 i = 0; text.size() < bytes; ++i) {
        QByteArray line = "Line " + QByteArray::number(i) + " \xC3\xA9t\xC3\xA9";
        if (i % 18 == 0 && kappas < 100000) {
            line += " kappa";
            ++kappas;
        }
        for (int w = 0; line.size() < 50; ++w)
            line += ' ' + QByteArray(words[(i + w) % 8]);
        text += line + '\n';
    }
    text += "the end FARNEEDLE here\n";
    return text;
}

void row(const char* what, double value, const char* unit, const char* note = "") {
    std::printf("%-44s %12.3f %-4s %s\n", what, value, unit, note);
}

// A timed row: wall clock, and processor time beside it.
void timed(const char* what, double ms, const char* note = "") {
    std::printf("%-44s %12.3f ms   (cpu %9.3f ms) %s\n", what, ms, lastCpuMs, note);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    qint64 sizeMb = 100;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--size")));
    if (at > 0 && at + 1 < args.size())
        sizeMb = args.at(at + 1).toLongLong();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    qint64 kappas = 0;
    qint64 fileSize = 0;
    {
        const QByteArray text = makeFile(sizeMb * 1000 * 1000, kappas);
        fileSize = text.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
    }
    std::printf("file: %.1f MB, %lld hits of \"kappa\"\n\n", double(fileSize) / 1e6, kappas);

    const double floorMs = bestMs(3, [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        if (text.isEmpty())
            std::abort();
    });
    timed("floor: QFile::readAll + QString::fromUtf8", floorMs);

    const long baseKb = statusKb("VmRSS:");
    resetPeak();
    TextBuffer buffer;
    bool loaded = false;
    const double openMs = bestMs(1, [&] { loaded = buffer.load(path); });
    if (!loaded)
        return 1;
    const long openPeakKb = statusKb("VmHWM:") - baseKb;
    timed("open (read + line index)", openMs,
          qPrintable(QStringLiteral("%1 x floor").arg(openMs / floorMs, 0, 'f', 2)));
    const TextContent& text = buffer.content();
    std::printf("%-44s %12lld\n", "lines", text.lineCount());
    row("peak RSS over baseline after open", double(openPeakKb) / 1024, "MB",
        qPrintable(QStringLiteral("%1 x file")
                       .arg(double(openPeakKb) * 1024 / double(fileSize), 0, 'f', 2)));

    QRandomGenerator random(1);
    const int lookups = 100000;
    qint64 sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lookups; ++i)
        sink += text.lineText(random.bounded(int(text.lineCount()))).size();
    row("text of a random line", msSince(timer) * 1000 / lookups, "us");
    timer.restart();
    for (int i = 0; i < lookups; ++i)
        sink += text.lineOf(qint64(random.bounded(1.0) * double(text.length())));
    row("line of a random position", msSince(timer) * 1000 / lookups, "us");
    timer.restart();
    for (int i = 0; i < lookups; ++i)
        sink += text.lineStart(random.bounded(int(text.lineCount())));
    row("start of a random line", msSince(timer) * 1000 / lookups, "us");

    qint64 hit = -1;
    timed("find at the far end, match case", bestMs(3, [&] {
              hit = ContentSearch::next(text, QStringLiteral("FARNEEDLE"), 0, Qt::CaseSensitive);
          }));
    timed("find at the far end, any case", bestMs(3, [&] {
              hit = ContentSearch::next(text, QStringLiteral("farneedle"), 0, Qt::CaseInsensitive);
          }));
    timed("find previous to the start, whole word", bestMs(3, [&] {
              sink += ContentSearch::previous(text, QStringLiteral("0"), text.length(),
                                              Qt::CaseSensitive, true);
          }));
    if (hit < 0)
        std::printf("far needle not found!\n");

    // Typing: one character at a time in the middle and at the end.
    std::vector<double> keys;
    const qint64 middle = text.lineStart(text.lineCount() / 2) + 3;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer key;
        key.start();
        buffer.insert(i % 2 ? middle + i / 2 : buffer.content().length(), QStringLiteral("x"));
        keys.push_back(msSince(key));
    }
    row("typing, median per key (middle and end)", median(keys) * 1000, "us");
    const TextContent beforeReplace = buffer.snapshot();

    qint64 replaced = 0;
    const double replaceMs = bestMs(1, [&] {
        replaced = buffer.replaceAll(QStringLiteral("kappa"), QStringLiteral("KAPPA!"),
                                     Qt::CaseSensitive, true);
    });
    timed(
        "replace all (one edit)", replaceMs,
        qPrintable(
            QStringLiteral("%1 hits, %2 pieces").arg(replaced).arg(buffer.content().pieceCount())));
    timer.restart();
    buffer.restore(beforeReplace);
    row("undo it (restore the snapshot; frees the edit)", msSince(timer), "ms");
    const long peakKb = statusKb("VmHWM:") - baseKb;
    row("peak RSS over baseline, all of the above", double(peakKb) / 1024, "MB",
        qPrintable(
            QStringLiteral("%1 x file").arg(double(peakKb) * 1024 / double(fileSize), 0, 'f', 2)));

    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    const double cpMs = bestMs(3, [&] {
        QFile::remove(copy);
        QProcess::execute(QStringLiteral("cp"), {path, copy});
    });
    row("cp of the file", cpMs, "ms");
    TextBuffer unedited;
    unedited.load(path);
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    // Written as cp writes: a new file, no sync to the disk.
    const auto save = [&] {
        QFile::remove(saved);
        QFile out(saved);
        if (!out.open(QIODevice::WriteOnly) || !unedited.write(out))
            std::printf("save failed!\n");
    };
    const double saveMs = bestMs(3, save);
    timed("save, unedited", saveMs,
          qPrintable(QStringLiteral("%1 x cp").arg(saveMs / cpMs, 0, 'f', 2)));
    QFile a(path), b(saved);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    if (a.readAll() != b.readAll())
        std::printf("saved bytes differ!\n");
    unedited.replaceAll(QStringLiteral("kappa"), QStringLiteral("KAPPA!"), Qt::CaseSensitive, true);
    const double editedMs = bestMs(3, save);
    timed("save after replace all", editedMs,
          qPrintable(QStringLiteral("%1 x cp").arg(editedMs / cpMs, 0, 'f', 2)));
    return sink == 42 ? 1 : 0;
}
