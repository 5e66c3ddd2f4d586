// Prints the speed of two editor tools (best of several runs):
// - Compare Files, document mode: a first file of 100,000 distinct lines
//   against a 10 MB second file, beside the search of the whole second text
//   per line in the same run (cut off after 60 s, with its projected time);
// - the multi-clipboard holding 1,000 entries: one copy (collect + KillDupes
//   + keeping the list sorted).
//   tools_bench [--quick]   (--quick: 10,000 lines, 1 MB, naive cut off at 10 s)
#include "BenchSupport.h"
#include "CompareFiles.h"
#include "frmMultiClip.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QByteArray randomWord(QRandomGenerator& random, int length) {
    QByteArray word(length, 'a');
    for (char& c : word)
        c = char('a' + random.bounded(26));
    return word;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

void benchCompare(bool quick) {
    const int lineCount = quick ? 10000 : 100000;
    const qsizetype secondSize = quick ? 1 << 20 : 10 << 20;
    const double naiveLimitMs = quick ? 10000 : 60000;
    QRandomGenerator random(42);
    QTemporaryDir dir;
    QByteArray first;
    QList<QByteArray> present;
    for (int i = 0; i < lineCount; ++i) {
        const QByteArray line = "record " + QByteArray::number(i) + ' ' + randomWord(random, 16);
        first += line + "\r\n";
        if (i % 2 == 0)
            present << line;
    }
    // Half of the first file's lines, scattered through filler text.
    QByteArray second;
    second.reserve(secondSize + 100);
    int next = 0;
    while (second.size() < secondSize) {
        if (next < present.size() && random.bounded(4) == 0)
            second += present[next++] + "\r\n";
        else
            second += randomWord(random, 40) + "\r\n";
    }
    const QString firstPath = dir.filePath("first.txt");
    const QString secondPath = dir.filePath("second.txt");
    const QString output = dir.filePath("CompareResults.txt");
    write(firstPath, first);
    write(secondPath, second);

    qsizetype missing = 0;
    const double onePass = bench::bestMs(3, [&] {
        QFile::remove(output);
        CompareFiles::WriteMissingLines(secondPath, firstPath, output);
        missing = QFile(output).size();
    });
    std::printf("compare %d lines against %.1f MB, one pass (WriteMissingLines): %.0f ms "
                "(%lld bytes written)\n",
                lineCount, double(second.size()) / (1 << 20), onePass, qlonglong(missing));

    // The search of the whole second text per line, on the same bytes.
    const QList<QByteArray> lines = CompareFiles::splitLines(first);
    QElapsedTimer timer;
    timer.start();
    int done = 0;
    for (const QByteArray& line : lines) {
        volatile bool found = second.contains(line);
        (void)found;
        ++done;
        if (timer.elapsed() > naiveLimitMs)
            break;
    }
    const double naiveMs = double(timer.nsecsElapsed()) / 1e6;
    if (done < lines.size())
        std::printf("compare, search per line: cut off after %.0f s at line %d of %lld "
                    "(projected %.0f s)\n",
                    naiveMs / 1000, done, qlonglong(lines.size()),
                    naiveMs / 1000 * double(lines.size()) / done);
    else
        std::printf("compare, search per line: %.0f ms\n", naiveMs);
}

void benchMultiClip() {
    QRandomGenerator random(5);
    frmMultiClip* window = frmMultiClip::load(nullptr);
    while (window->entries().count() < 1000)
        window->addText(randomWord(random, 10) + ' ' + randomWord(random, 30));
    window->KillDupes();
    QClipboard* clipboard = QApplication::clipboard();
    double worst = 0;
    const double best = bench::bestMs(50, [&] {
        clipboard->setText(QString::fromLatin1(randomWord(random, 40)));
        QElapsedTimer timer;
        timer.start();
        frmMultiClip::collect(nullptr);
        worst = std::max(worst, double(timer.nsecsElapsed()) / 1e6);
    });
    std::printf("multi-clipboard copy with %d entries (collect + KillDupes + sort): "
                "%.2f ms best, %.2f ms worst of 50\n",
                window->lstClip->count(), best, worst);
    delete window;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    benchMultiClip();
    benchCompare(quick);
    return 0;
}
