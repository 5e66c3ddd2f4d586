// Prints what a large plain text file costs through the editor's own windows:
// opening it into a document window of the main window, moving and typing
// with real keys, Find Next and Replace All from the Find window, one Undo of
// the Replace All, and File > Save; beside floors measured in the same run
// (reading and decoding the file, a bare QPlainTextEdit, `cp`).
//   large_document_bench [--mb N] [--with-recovery]   (default 100; 1024 for 1 GB)
// The documents opened here write no recovery copies unless --with-recovery:
// the copy of a changed document, written in the background, would take a
// processor from the steps measured.
// Each memory figure is the peak of a run of this program of its own
// (--memory-of editor|bare [FILE]), so that the peaks of other steps do not mix.
#include "BenchSupport.h"
#include "DocumentRecovery.h"
#include "ProcessMemory.h"
#include "UserInput.h"

#include "ContentSearch.h"
#include "PlainTextView.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "TextContent.h"
#include "frmFind.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::msSince;
using bench::pressKey;
using bench::timeMs;

const QString ReplaceWord = QStringLiteral("zanzibar");    // 100,000 times
const QString Replacement = QStringLiteral("Kilimanjaro"); // what Replace All puts in
const QString FarWord = QStringLiteral("quetzalcoatl");    // once, near the very end
constexpr int ReplaceHits = 100000;
constexpr int KeysTyped = 200;
constexpr int PagesDown = 100;

// ---------------------------------------------------------------- the file

// One line of about 52 bytes on average: log lines and CSV rows by turns,
// with numbers, a few accented letters and words of varying length.
QByteArray makeLine(qint64 n) {
    static const char* const levels[] = {"INFO", "DEBUG", "WARN", "ERROR", "INFO"};
    static const char* const places[] = {"Z\xC3\xBCrich", "M\xC3\xA1laga", "Krak\xC3\xB3w",
                                         "Lyon",          "Porto",         "Troms\xC3\xB8",
                                         "Graz",          "Ume\xC3\xA5"};
    static const char* const words[] = {"request", "served",  "cache",  "miss",  "retry",
                                        "user",    "session", "closed", "queue", "flush",
                                        "ok",      "timeout", "disk",   "sync",  "id"};
    const qint64 target = 36 + (n * 7) % 25; // 36 to 60 bytes, a few more to end a word
    QByteArray line;
    if (n % 3 == 2) {
        line = QByteArray::number(n) + ',' + places[n % 8] + ',' +
               QByteArray::number(40 + double(n % 1000) / 37, 'f', 4) + ',' +
               QByteArray::number(n % 97);
        for (int w = 0; line.size() < target; ++w)
            line += ',' + QByteArray(words[(n + w * 4) % 15]);
    } else {
        const qint64 s = n % 86400;
        line = QByteArray::number(s / 3600).rightJustified(2, '0') + ':' +
               QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
               QByteArray::number(s % 60).rightJustified(2, '0') + ' ' + levels[n % 5] + " [w" +
               QByteArray::number(n % 16) + "]";
        for (int w = 0; line.size() < target; ++w)
            line += ' ' + QByteArray(words[(n * 3 + w) % 15]);
    }
    return line;
}

struct Generated {
    QString path;
    qint64 bytes = 0;
    qint64 lines = 0;
    QByteArray sha1;
};

// Writes a file of about `bytes` bytes: ReplaceHits occurrences of
// ReplaceWord spread evenly, FarWord once in the third line from the end.
Generated makeFile(const QString& path, qint64 bytes) {
    Generated made;
    made.path = path;
    QByteArray text;
    text.reserve(bytes + 256);
    int hits = 0;
    for (qint64 n = 0; text.size() < bytes - 120; ++n) {
        QByteArray line = makeLine(n);
        while (hits < ReplaceHits && text.size() >= qint64(hits) * (bytes - 200) / ReplaceHits) {
            line += ' ' + ReplaceWord.toLatin1();
            ++hits;
        }
        text += line + '\n';
        ++made.lines;
    }
    text += "23:59:58 INFO [w1] the far word " + FarWord.toLatin1() + " is here\n";
    text += makeLine(1) + '\n' + makeLine(2) + '\n';
    made.lines += 3;
    if (hits != ReplaceHits || text.count(ReplaceWord.toLatin1()) != ReplaceHits ||
        text.count(FarWord.toLatin1()) != 1)
        qFatal("the generated text does not hold the words as planned");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    made.bytes = text.size();
    made.sha1 = QCryptographicHash::hash(text, QCryptographicHash::Sha1);
    return made;
}

QByteArray fileSha1(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

void progress(const char* step) {
    std::fprintf(stderr, "... %s\n", step);
}

// ---------------------------------------------------------------- the windows

// Notes the first painting of a plain-text view that holds more than one line.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            auto* view = qobject_cast<PlainTextView*>(watched->parent());
            painted = view && view->viewport() == watched && view->content().lineCount() > 1;
        }
        return false;
    }
};

// Opens `path` as the program does, and lets events run until the text has
// been painted; milliseconds from the command to the painted text.
double openShown(const QString& path) {
    PaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    if (!modFileIO::OpenDocumentFile(path))
        qFatal("cannot open %s", qPrintable(path));
    while (!watch.painted && timer.elapsed() < 30 * 60 * 1000)
        QApplication::processEvents();
    if (!watch.painted)
        qFatal("the opened text was never painted");
    return msSince(timer);
}

// The document counts as unchanged, so closing it asks nothing.
void closeDocument(frmNotePad* document) {
    document->Text1->setTag(QStringLiteral("docUnChanged"));
    document->closeDocument();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

PlainTextView* textView(frmNotePad* document) {
    auto* view = document->Text1->findChild<PlainTextView*>();
    if (!view)
        qFatal("the document shows no plain-text view");
    return view;
}

// A left click in the middle of `widget`, after its window came to the front
// as a click brings it: the click gives the focus as a user's does.
void click(QWidget* widget) {
    widget->window()->activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QApplication::processEvents();
}

// A click in the middle of the text, as a user puts the focus there.
void focusText(frmNotePad* document) {
    QWidget* viewport = textView(document)->viewport();
    click(viewport);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !document->Text1->isAncestorOf(focused))
        qFatal("a click in the text did not give it the focus");
}

// Types `text` (letters) key by key into the focused widget.
void typeText(const QString& text) {
    for (const QChar c : text)
        pressKey(nullptr, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0,
                 c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
}

// Clears the focused box (select all) and types `text` into it.
void retype(const QString& text) {
    pressKey(nullptr, Qt::Key_A, Qt::ControlModifier);
    typeText(text);
}

// ---------------------------------------------------------------- measured steps

struct Keys {
    double ctrlEnd = 1e9, ctrlHome = 1e9, page = 0, typeEnd = 0, typeMiddle = 0;
    bool movedAndTyped = true; // each key did what it should
};

Keys measureKeys(frmNotePad* document) {
    Keys keys;
    focusText(document);
    QWidget* view = textView(document);
    RichTextBox* box = document->Text1;
    const int length = box->TextLen();
    for (int run = 0; run < 3; ++run) {
        keys.ctrlEnd = std::min(keys.ctrlEnd,
                                timeMs([&] { pressKey(view, Qt::Key_End, Qt::ControlModifier); }));
        keys.movedAndTyped = keys.movedAndTyped && box->SelStart() == length;
        keys.ctrlHome = std::min(
            keys.ctrlHome, timeMs([&] { pressKey(view, Qt::Key_Home, Qt::ControlModifier); }));
        keys.movedAndTyped = keys.movedAndTyped && box->SelStart() == 0;
    }
    keys.page = timeMs([&] {
                    for (int i = 0; i < PagesDown; ++i)
                        pressKey(view, Qt::Key_PageDown, Qt::NoModifier);
                }) /
                PagesDown;
    keys.movedAndTyped = keys.movedAndTyped && box->SelStart() > 0;
    const auto typing = [&] {
        std::vector<double> times;
        for (int i = 0; i < KeysTyped; ++i)
            times.push_back(timeMs([&] {
                pressKey(view, Qt::Key_A + i % 26, Qt::NoModifier, QString(QChar(u'a' + i % 26)));
            }));
        return median(times);
    };
    pressKey(view, Qt::Key_End, Qt::ControlModifier);
    keys.typeEnd = typing();
    document->Text1->setSelStart(document->Text1->TextLen() / 2);
    QApplication::processEvents();
    keys.typeMiddle = typing();
    keys.movedAndTyped = keys.movedAndTyped && box->TextLen() == length + 2 * KeysTyped;
    return keys;
}

struct Search {
    double findMs = 1e9;
    bool found = false;
    double replaceMs = 1e9;
    int replaced = 0, left = 0;
    bool oneStep = true, undoRestored = true;
    double undoMs = 1e9;
    double replacePeakMb = 0, undoPeakMb = 0; // resident size each took above what was there
};

// Runs `step`; raises `peakMb` to the resident megabytes it took at its peak
// above what was resident before it.
void notePeak(double& peakMb, const std::function<void()>& step) {
    const long before = bench::statusKb("VmRSS:");
    bench::resetPeak();
    step();
    peakMb = std::max(peakMb, double(bench::statusKb("VmHWM:") - before) / 1024);
}

// Runs a Search menu command of `document` and returns the Find window it
// opened, with the focus in its Find box.
frmFind* openFindWindow(frmNotePad* document, void (frmNotePad::*command)()) {
    (document->*command)();
    QApplication::processEvents();
    frmFind* find = frmFind::loaded();
    if (!find || QApplication::focusWidget() != find->cboFind)
        qFatal("the Search menu did not put the focus in the Find box");
    return find;
}

// Search > Find, the word typed into the Find box, then the Find button, from
// the top each time.
void measureFind(frmNotePad* document, int runs, Search& search) {
    RichTextBox* box = document->Text1;
    focusText(document);
    pressKey(nullptr, Qt::Key_Home, Qt::ControlModifier);
    frmFind* find = openFindWindow(document, &frmNotePad::SearchFind);
    typeText(FarWord);
    search.found = true;
    for (int run = 0; run < runs; ++run) {
        box->setSelStart(0);
        QApplication::processEvents();
        search.findMs = std::min(search.findMs, timeMs([&] {
                                     find->cmdFind->click();
                                     QApplication::processEvents();
                                 }));
        search.found =
            search.found && box->SelText() == FarWord && box->SelStart() > box->TextLen() - 400;
    }
}

// The whole text's length and hash, so that no second copy of it is kept.
QByteArray textPrint(const RichTextBox& box) {
    const QString text = box.Text();
    const QByteArrayView bytes(reinterpret_cast<const char*>(text.constData()),
                               text.size() * qsizetype(sizeof(QChar)));
    return QByteArray::number(text.size()) + ':' +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

int count(const RichTextBox& box, const QString& word) {
    return int(ContentSearch::all(box.snapshot(), word, Qt::CaseSensitive).size());
}

// Search > Replace, both boxes typed in, Replace All; then a click back in the
// text and Ctrl+Z, which must give back exactly the text before.
void measureReplaceAll(frmNotePad* document, int runs, Search& search) {
    RichTextBox* box = document->Text1;
    for (int run = 0; run < runs; ++run) {
        frmFind* find = openFindWindow(document, &frmNotePad::SearchReplace);
        retype(ReplaceWord);
        click(find->cboReplace->lineEdit());
        if (QApplication::focusWidget() != find->cboReplace)
            qFatal("a click in the Replace box did not give it the focus");
        retype(Replacement);
        const QByteArray before = textPrint(*box);
        const qsizetype steps = document->history.UndoStack.size();
        notePeak(search.replacePeakMb, [&] {
            search.replaceMs = std::min(search.replaceMs, timeMs([&] {
                                            find->cmdReplaceAll->click();
                                            QApplication::processEvents();
                                        }));
        });
        search.replaced = count(*box, Replacement);
        search.left = count(*box, ReplaceWord);
        search.oneStep = search.oneStep && document->history.UndoStack.size() == steps + 1;
        focusText(document);
        notePeak(search.undoPeakMb, [&] {
            search.undoMs = std::min(
                search.undoMs, timeMs([&] { pressKey(nullptr, Qt::Key_Z, Qt::ControlModifier); }));
        });
        search.undoRestored = search.undoRestored && textPrint(*box) == before;
    }
}

struct Save {
    double saveMs = 1e9, cpMs = 1e9;
    bool bytesKept = false;
    int prompts = 0;
};

// File > Save of the unedited document, and /bin/cp of the same file; each a
// warm-up run first, then the best of three.
Save measureSave(frmNotePad* document, const Generated& file, const QString& docPath,
                 const QString& copyPath, const platform::ScriptedPrompt& prompt) {
    Save save;
    QAction* saveItem = document->findChild<QAction*>(QStringLiteral("mnuFileSave"));
    if (!saveItem)
        qFatal("no File > Save item");
    const qsizetype promptsBefore = prompt.records.size();
    for (int run = 0; run < 4; ++run) {
        const double ms = timeMs([&] {
            saveItem->trigger();
            QApplication::processEvents();
        });
        if (run > 0)
            save.saveMs = std::min(save.saveMs, ms);
        if (run == 0)
            save.bytesKept = fileSha1(docPath) == file.sha1;
    }
    save.prompts = int(prompt.records.size() - promptsBefore);
    for (int run = 0; run < 4; ++run) {
        QFile::remove(copyPath);
        const double ms = timeMs([&] {
            QProcess::execute(QStringLiteral("/bin/cp"), {file.path, copyPath});
        });
        if (run > 0)
            save.cpMs = std::min(save.cpMs, ms);
    }
    return save;
}

// ---------------------------------------------------------------- memory runs

struct ChildFigures {
    double peakMb = -1;
    double ms = -1;
};

// Runs this program with --memory-of `kind` [path]: the peak resident size of
// that whole run, and the milliseconds its opening took.
ChildFigures runChild(const QString& kind, const QString& path = QString()) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--memory-of"), kind};
    if (!path.isEmpty())
        args << path;
    child.start(QCoreApplication::applicationFilePath(), args);
    ChildFigures figures;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return figures;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    figures.peakMb = words.value(0).toDouble() / 1024;
    figures.ms = words.value(1).toDouble();
    return figures;
}

// The child's side: the main window loaded as the program loads it (or a bare
// QPlainTextEdit), shown, and with `path` opened and painted when given;
// prints the peak resident kilobytes and the opening's milliseconds.
int memoryChild(const QString& kind, const QString& path) {
    double ms = 0;
    if (kind == QStringLiteral("bare")) {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(1000, 800);
        edit.show();
        QApplication::processEvents();
        if (!path.isEmpty())
            ms = timeMs([&] {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                edit.setPlainText(QString::fromUtf8(file.readAll()));
                edit.repaint();
                QApplication::processEvents();
            });
        std::printf("%ld %.1f\n", bench::statusKb("VmHWM:"), ms);
        return 0;
    }
    platform::ScriptedPrompt prompt;
    frmMDI mdi;
    bench::showMainWindow(mdi);
    if (!path.isEmpty())
        ms = openShown(path);
    std::printf("%ld %.1f\n", bench::statusKb("VmHWM:"), ms);
    for (frmNotePad* open : mdi.openDocuments())
        open->Text1->setTag(QStringLiteral("docUnChanged"));
    return 0;
}

// ---------------------------------------------------------------- the table

// A figure with a note beside it.
void row(const QString& what, const QString& figure, const QString& note = QString()) {
    std::printf("%-62s %14s   %s\n", qPrintable(what), qPrintable(figure), qPrintable(note));
}

// A figure with its goal, and whether it was met.
void row(const QString& what, const QString& figure, const QString& goal, bool met) {
    row(what, figure, (met ? QStringLiteral("ok      ") : QStringLiteral("MISSED  ")) + goal);
}

QString ms(double value) {
    return value < 0 ? QStringLiteral("skipped") : QString::number(value, 'f', 1) + " ms";
}

QString mb(double value) {
    return value < 0 ? QStringLiteral("skipped") : QString::number(value, 'f', 0) + " MB";
}

QString times(double ratio) {
    return QString::number(ratio, 'f', 2) + QStringLiteral(" x");
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const int child = int(args.indexOf(QStringLiteral("--memory-of")));
    if (child > 0)
        return memoryChild(args.value(child + 1), args.value(child + 2));
    qint64 sizeMb = 100;
    const int at = int(args.indexOf(QStringLiteral("--mb")));
    if (at > 0 && at + 1 < args.size())
        sizeMb = args.at(at + 1).toLongLong();
    const bool large = sizeMb > 200;
    const int runs = large ? 1 : 3; // of the steps that take seconds at 1 GB
    const bool withRecovery = args.contains(QStringLiteral("--with-recovery"));

    QTemporaryDir dir;
    progress("writing the file");
    const Generated file = makeFile(dir.filePath(QStringLiteral("big.txt")), sizeMb * 1000 * 1000);
    const double fileMb = double(file.bytes) / 1024 / 1024;

    progress("floor");
    const double floorMs = bench::bestMs(3, [&] {
        QFile in(file.path);
        in.open(QIODevice::ReadOnly);
        if (QString::fromUtf8(in.readAll()).isEmpty())
            std::abort();
    });

    ChildFigures bareEmpty, bareOpen;
    if (!large) {
        progress("bare QPlainTextEdit (two runs of their own)");
        bareEmpty = runChild(QStringLiteral("bare"));
        bareOpen = runChild(QStringLiteral("bare"), file.path);
    }
    progress("memory of the editor, empty and with the file (two runs of their own)");
    const ChildFigures editorEmpty = runChild(QStringLiteral("editor"));
    const ChildFigures editorOpen = runChild(QStringLiteral("editor"), file.path);

    SettingsStore::write("Apperance", "ShowLineNumbers", "False");
    platform::ScriptedPrompt prompt; // any question is answered with its default button
    frmMDI mdi;
    bench::showMainWindow(mdi);
    const auto open = [&](const QString& path) {
        const double ms = openShown(path);
        if (!withRecovery)
            mdi.activeDocument()->recovery->setStore(nullptr);
        return ms;
    };

    progress("open through the main window");
    // The run that measured the memory opened the file too: one run more.
    double openMs = editorOpen.ms > 0 ? editorOpen.ms : 1e9;
    for (int run = 0; run < runs; ++run) {
        openMs = std::min(openMs, open(file.path));
        if (run + 1 < runs)
            closeDocument(mdi.activeDocument());
    }
    progress("keys");
    const Keys keys = measureKeys(mdi.activeDocument());
    closeDocument(mdi.activeDocument());

    progress("Find Next and Replace All");
    open(file.path);
    Search search;
    measureFind(mdi.activeDocument(), runs, search);
    measureReplaceAll(mdi.activeDocument(), runs, search);
    closeDocument(mdi.activeDocument());

    progress("Save and cp");
    const QString docPath = dir.filePath(QStringLiteral("document.txt"));
    if (!QFile::copy(file.path, docPath))
        qFatal("cannot copy the file");
    open(docPath);
    const Save save = measureSave(mdi.activeDocument(), file, docPath,
                                  dir.filePath(QStringLiteral("copy.txt")), prompt);
    closeDocument(mdi.activeDocument());

    std::printf(
        "\nfile: %.1f MB (%.0f MiB), %lld lines; \"%s\" %d times, \"%s\" once near the end\n",
        double(file.bytes) / 1e6, fileMb, file.lines, qPrintable(ReplaceWord), ReplaceHits,
        qPrintable(FarWord));
    row(QString(), QStringLiteral("figure"), QStringLiteral("goal"));
    row("recovery copies of the documents measured", withRecovery ? "on" : "off");
    row("1 floor: QFile::readAll + QString::fromUtf8, best of 3", ms(floorMs));
    row("2 bare QPlainTextEdit: setPlainText + first paint", ms(bareOpen.ms),
        bareOpen.ms < 0 ? QString()
                        : QStringLiteral("(%1 floor)").arg(times(bareOpen.ms / floorMs)));
    const double bareMb = large ? -1 : bareOpen.peakMb - bareEmpty.peakMb;
    row("  bare QPlainTextEdit: peak over an empty one", mb(bareMb),
        large ? QString() : QStringLiteral("(%1 file)").arg(times(bareMb / fileMb)));
    row(QStringLiteral("3 open through the main window, to the painted text, best of %1")
            .arg(runs + 1),
        ms(openMs), QStringLiteral("<= 5 x floor: %1").arg(times(openMs / floorMs)),
        openMs <= 5 * floorMs);
    const double editorMb = editorOpen.peakMb - editorEmpty.peakMb;
    row("4 peak memory, document open minus empty editor", mb(editorMb),
        QStringLiteral("<= 2.5 x file: %1 (peaks %2 and %3)")
            .arg(times(editorMb / fileMb), mb(editorOpen.peakMb), mb(editorEmpty.peakMb)),
        editorMb <= 2.5 * fileMb);
    row("5 Ctrl+End, best of 3", ms(keys.ctrlEnd), QStringLiteral("< 50 ms"), keys.ctrlEnd < 50);
    row("  Ctrl+Home, best of 3", ms(keys.ctrlHome), QStringLiteral("< 50 ms"), keys.ctrlHome < 50);
    row("  Page Down, per page (100 pages)", ms(keys.page), QStringLiteral("< 16 ms"),
        keys.page < 16);
    row("  typing at the end, median of 200 keys", ms(keys.typeEnd), QStringLiteral("< 2 ms"),
        keys.typeEnd < 2);
    row("  typing in the middle, median of 200 keys", ms(keys.typeMiddle), QStringLiteral("< 2 ms"),
        keys.typeMiddle < 2);
    row("  the caret went where the keys said, the letters were typed",
        keys.movedAndTyped ? QStringLiteral("yes") : QStringLiteral("NO"));
    row((QStringLiteral("6 Find Next from the top to the far word%1")
             .arg(runs > 1 ? ", best of 3" : "")),
        ms(search.findMs), QStringLiteral("< 150 ms"), search.findMs < 150);
    row("  the far word selected", search.found ? QStringLiteral("yes") : QStringLiteral("NO"));
    row((QStringLiteral("7 Replace All of %1 occurrences%2")
             .arg(ReplaceHits)
             .arg(runs > 1 ? ", best of 3" : "")),
        ms(search.replaceMs), QStringLiteral("< 2000 ms"), search.replaceMs < 2000);
    row("  replaced / left", QStringLiteral("%1 / %2").arg(search.replaced).arg(search.left));
    row("  one undo step: Ctrl+Z gives back the exact text",
        search.oneStep && search.undoRestored ? QStringLiteral("yes") : QStringLiteral("NO"));
    row("  that Ctrl+Z, to the painted text", ms(search.undoMs));
    row("  memory taken at the peak: Replace All, Ctrl+Z",
        mb(search.replacePeakMb) + QStringLiteral(", ") + mb(search.undoPeakMb));
    row("8 File > Save, unedited, best of 3 after a warm-up", ms(save.saveMs),
        QStringLiteral("<= 2 x cp: %1").arg(times(save.saveMs / save.cpMs)),
        save.saveMs <= 2 * save.cpMs);
    row("  /bin/cp of the same file, best of 3 after a warm-up", ms(save.cpMs));
    row("  bytes kept", save.bytesKept ? QStringLiteral("yes") : QStringLiteral("NO"));
    row("  questions asked by the saves", QString::number(save.prompts));
    row("this run's own peak (the steps 3 and 5 to 8 with their checks)",
        mb(double(bench::statusKb("VmHWM:")) / 1024));
    return 0;
}
