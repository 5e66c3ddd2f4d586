// Prints the speed of the editor's search (each figure the best of several
// runs): Find Next through a large document,
// Mark, Replace All (each through a real document window), and the file search
// over a generated tree beside `find -iname` on the same tree in the same run.
//   find_bench [--quick] [--files-only]
#include "BenchSupport.h"
#include "ContentSearch.h"
#include "DocumentSearch.h"
#include "FileSearch.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SearchState.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// About `bytes` characters of text in lines of about 60, CR LF line ends.
QString makeText(qint64 bytes) {
    QString text;
    text.reserve(bytes + 64);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    // The loop ends on size, not on a line count, so the text is at least `bytes` long and its
    // last line is whole.
    for (int i = 0; text.size() < bytes; ++i) {
        QString line = QStringLiteral("Line ") + QString::number(i);
        for (int w = 0; line.size() < 58; ++w)
            line += QLatin1Char(' ') + QLatin1String(words[(i + w) % 8]);
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

// Events run before returning, so that work still pending from the new text is not charged to the
// timing that follows.
void putText(frmNotePad* document, const QString& text) {
    document->Text1->setText(text);
    document->Text1->setSelStart(0);
    QApplication::processEvents();
}

// The generated text has no "needle" in it, so the one appended at the end makes a downward search
// cross the whole document.
void benchFindNext(frmNotePad* document, qint64 bytes) {
    QString text = makeText(bytes);
    text += QStringLiteral("Needle");
    putText(document, text);
    RichTextBox& box = *document->Text1;
    SearchState state;
    state.FindText = QStringLiteral("needle");
    state.FindDirection = 1;
    // The caret goes back to 0 and FindTextChanged is set again in every run. Without that, a
    // later run would start from the hit of the run before.
    const double down = bench::bestMs(5, [&] {
        box.setSelStart(0);
        state.FindTextChanged = true;
        DocumentSearch::findNext(box, state, nullptr);
    });
    // Must be read here, before the next searches move the selection. The capital N shows that the
    // document's own word is selected, found by a lower-case search.
    const bool found = box.SelText() == QStringLiteral("Needle");
    state.MatchCase = 1;
    state.FindText = QStringLiteral("Needle");
    const double downCase = bench::bestMs(5, [&] {
        box.setSelStart(0);
        state.FindTextChanged = true;
        DocumentSearch::findNext(box, state, nullptr);
    });
    // Up from the end to a hit at the very start.
    state.FindText = QStringLiteral("Line 0 ");
    state.FindDirection = 0;
    const double up = bench::bestMs(5, [&] {
        box.setSelStart(box.TextLen());
        state.FindTextChanged = true;
        DocumentSearch::findNext(box, state, nullptr);
    });
    std::printf("Find Next, %.0f MB, hit at the far end: %.1f ms (case ignored), %.1f ms "
                "(match case); Find Previous to the start: %.1f ms%s\n",
                double(box.TextLen()) / 1e6, down, downCase, up, found ? "" : "  [NOT FOUND]");
}

// The letter is chosen for its density: the eight words hold nine of them in all, so hits are
// spread over every part of the text. Events run inside the timed part, which adds the repaint to
// the figure.
void benchMark(frmNotePad* document, qint64 bytes) {
    putText(document, makeText(bytes));
    int count = 0;
    const double ms = bench::bestMs(3, [&] {
        count = DocumentSearch::mark(*document->Text1, QStringLiteral("a"));
        QApplication::processEvents();
    });
    std::printf("Mark \"a\" in %.1f MB: %d hits, %.0f ms (one undo step, one repaint)\n",
                double(document->Text1->TextLen()) / 1e6, count, ms);
}

void benchReplaceAll(frmNotePad* document, qint64 bytes, int hits) {
    QString text = makeText(bytes);
    // Six characters are overwritten by a six-letter word, so the length and the later positions
    // stay as computed. With 5,000,000 characters and 10,000 hits the step is 500, and the words
    // land at 3, 503, 1003 and so on.
    const qsizetype step = text.size() / hits;
    for (int i = 0; i < hits; ++i)
        text.replace(qsizetype(i) * step + 3, 6, QStringLiteral("NEEDLE"));
    RichTextBox& box = *document->Text1;
    double best = 0;
    int replaced = 0;
    for (int run = 0; run < 3; ++run) {
        // The run before has replaced the words, so each run needs the text afresh. This and the
        // counting stay outside the timer.
        putText(document, text);
        const int found = int(
            ContentSearch::all(box.snapshot(), QStringLiteral("NEEDLE"), Qt::CaseSensitive).size());
        box.Find(QStringLiteral("NEEDLE"));
        // Taken after the text is put in, so that only what the replacing itself adds to the undo
        // stack is compared below.
        const qsizetype steps = document->history.UndoStack.size();
        QElapsedTimer timer;
        timer.start();
        document->editAsOneStep([&] {
            DocumentSearch::replaceAll(box, QStringLiteral("NEEDLE"), QStringLiteral("pin"),
                                       RichTextBox::rtfMatchCase, -1);
        });
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The first run seeds the minimum, since the initial 0 would beat any real time.
        best = run == 0 ? ms : std::min(best, ms);
        // Counted as the hits that have gone: 10,000 before and 0 after gives 10,000, and any left
        // over lower the figure.
        replaced = found - int(ContentSearch::all(box.snapshot(), QStringLiteral("NEEDLE"),
                                                  Qt::CaseSensitive)
                                   .size());
        if (document->history.UndoStack.size() != steps + 1)
            std::printf("  [more than one undo step]\n");
    }
    std::printf("Replace All, %d hits in %.1f MB: %d replaced, %.0f ms\n", hits,
                double(text.size()) / 1e6, replaced, best);
}

// folders x files: "dNN/eNNN/fileN.txt" and ".dat" files, one of four a .txt.
void makeTree(const QString& root, int topFolders, int subFolders, int files) {
    for (int d = 0; d < topFolders; ++d)
        for (int e = 0; e < subFolders; ++e) {
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(d).arg(e);
            QDir().mkpath(folder);
            for (int f = 0; f < files; ++f) {
                // Numbers divisible by 4 get the upper-case ending, 5 files of every 20, so
                // "*.txt" finds them only if case is ignored, as `find -iname` does. Opening for
                // writing is enough to create the empty file.
                QFile file(folder + QStringLiteral("/file%1.%2").arg(f).arg(f % 4 ? "dat" : "TXT"));
                file.open(QIODevice::WriteOnly);
            }
        }
}

void benchFileSearch(const QString& root, int folders, int files) {
    for (const char* pattern : {"*.txt", "*"}) {
        int count = 0;
        FileSearch search;
        // Root and filter are set again after each Reset, so no run relies on what Reset keeps.
        const double walk = bench::bestMs(3, [&] {
            search.Reset();
            search.StartSearchHere = root;
            search.Filters = QString::fromLatin1(pattern);
            search.Start();
            count = search.FileCount();
        });
        // What the dialog does next: every result's size and attributes.
        qint64 bytes = 0;
        // Reads the results left by the last walk above, so it has to come after it.
        const double read = bench::bestMs(3, [&] {
            for (int i = 0; i < search.FileCount(); ++i) {
                search.setListIndex(i);
                bytes += search.FileLenght();
            }
        });
        int findCount = 0;
        // The time includes starting the process and collecting its output. Each file found is one
        // line, so counting line ends counts files.
        const double find = bench::bestMs(3, [&] {
            QProcess process;
            process.start(QStringLiteral("find"),
                          {root, QStringLiteral("-type"), QStringLiteral("f"),
                           QStringLiteral("-iname"), QString::fromLatin1(pattern)});
            process.waitForFinished(-1);
            findCount = int(process.readAllStandardOutput().count('\n'));
        });
        // A ratio above 1 means slower than find: 150 ms against 100 ms prints 1.50.
        std::printf("File search \"%s\", %d files in %d folders: %d found in %.0f ms "
                    "(+ %.0f ms to read every result's size and attributes); "
                    "find -iname: %d found in %.0f ms; ratio %.2f (%.2f with the reading)\n",
                    pattern, files, folders, count, walk, read, findCount, find, walk / find,
                    (walk + read) / find);
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Runs before the application object is made and before the setting is written, so both
    // already see the private home.
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    SettingsStore::write("Apperance", "ShowStatusBar", "1");
    platform::ScriptedPrompt prompt;
    frmMDI mdi;
    bench::loadMainWindow(mdi);
    frmNotePad* document = mdi.activeDocument();

    if (!app.arguments().contains(QStringLiteral("--files-only"))) {
        benchFindNext(document, quick ? 2000000 : 20000000);
        benchMark(document, 1000000);
        benchReplaceAll(document, quick ? 1000000 : 5000000, quick ? 2000 : 10000);
        document->Text1->setText(QString());
    }

    QTemporaryDir tree;
    const int top = quick ? 10 : 50;
    std::printf("Generating the file tree...\n");
    makeTree(tree.path(), top, 100, 20);
    // The full tree has 50 top folders with 100 subfolders each, 5,050 folders without the root,
    // and 100,000 files, of which "*.txt" should match 25,000.
    benchFileSearch(tree.path(), top * 100 + top, top * 100 * 20);
    return 0;
}
