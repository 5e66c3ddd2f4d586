// Prints the speed of printing and the preview on a document of about 500
// pages (A4, 25 mm margins, 10 pt monospaced): opening the preview and then
// showing its last page, printing it to a PDF file, and the memory the
// preview holds while page after page is shown; then the preview's opening
// on a document of about 6,800 pages (28 MB) and on one long paragraph.
//   print_bench [--quick]
#include "BenchSupport.h"
#include "FormatRange.h"
#include "PrintPages.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "frmDocPreview.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of the process in milliseconds.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Resident memory of the process in MB.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

QString makeText(int lines) {
    QString text;
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    for (int i = 0; i < lines; ++i) {
        QString line = QStringLiteral("Line ") + QString::number(i);
        for (int w = 0; line.size() < 64; ++w)
            line += QLatin1Char(' ') + QLatin1String(words[(i + w) % 8]);
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::usePrivateHome(home);
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    platform::ScriptedPrompt prompt;
    frmMDI mdi;
    bench::loadMainWindow(mdi);
    frmNotePad* document = mdi.activeDocument();
    const QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    document->Text1->setFont(font);
    document->rtfTmp->setFont(font);
    document->Text1->setText(makeText(quick ? 6000 : 29500));

    QPrinter& printer = modPrint::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = home.filePath(QStringLiteral("bench.pdf"));
    printer.setOutputFileName(pdf);
    prompt.onPrinterChosen = [&](QPrinter& chosen) { chosen.setOutputFileName(pdf); };

    // Preview: load (compose, count, draw page 1), then show the last page.
    QElapsedTimer timer;
    timer.start();
    auto preview = std::make_unique<frmDocPreview>(document);
    preview->resize(800, 700);
    preview->Form_Load();
    const double loadMs = elapsedMs(timer);
    const int pages = preview->TotalPages;
    timer.restart();
    preview->cboPageNo->setCurrentIndex(pages - 1);
    preview->cboPageNo_Click();
    const double lastMs = elapsedMs(timer);
    std::printf("Preview of %d pages: open %.0f ms, then last page %.0f ms, together %.0f ms "
                "(goal under 2000 ms)\n",
                pages, loadMs, lastMs, loadMs + lastMs);

    // Memory while pages are shown one after the other.
    const int shown = std::min(pages, quick ? 40 : 400);
    std::printf("Resident memory while pages are shown:");
    timer.restart();
    for (int page = 1; page <= shown; ++page) {
        preview->cboPageNo->setCurrentIndex(page - 1);
        preview->cboPageNo_Click();
        if (page == 1 || page % (shown / 4) == 0)
            std::printf(" %.1f MB after %d,", residentMb(), page);
    }
    std::printf(" %.1f ms a page\n", elapsedMs(timer) / shown);
    preview.reset();

    // Print to a PDF file: compose, lay out and write every page.
    prompt.queue(true);
    timer.restart();
    document->printText();
    const double printMs = elapsedMs(timer);
    std::printf("Printing %d pages to PDF: %.0f ms (goal under 5000 ms), %.1f MB file%s\n", pages,
                printMs, double(QFileInfo(pdf).size()) / (1024 * 1024),
                prompt.messages().isEmpty() ? "" : " - FAILED");

    // A 28 MB document of about 6,800 pages: the preview counts them all.
    const QString big = makeText(quick ? 40000 : 400000);
    document->Text1->setText(big);
    timer.restart();
    const double cpuBefore = cpuMs();
    preview = std::make_unique<frmDocPreview>(document);
    preview->Form_Load();
    std::printf("Preview of a %.0f MB document (%d pages): open %.0f ms, %.0f ms of processor "
                "time (goal under 3000 ms)\n",
                double(big.size()) / 1e6, preview->TotalPages, elapsedMs(timer),
                cpuMs() - cpuBefore);
    preview.reset();
    // Its steps in processor time (steadier than the clock on a busy machine):
    // compose, find the paragraphs, count the pages.
    double mark = cpuMs();
    const modPrint::PrintText composed = modPrint::ComposePrintText(document);
    const double composeMs = cpuMs() - mark;
    mark = cpuMs();
    const auto range = modPrint::printLayout(composed, &printer);
    const double layoutMs = cpuMs() - mark;
    mark = cpuMs();
    const auto geometry = modPrint::pageGeometry(printer, modPrint::settings());
    PrintPages bigPages(*range, modPrint::toDevice(geometry.text, printer.resolution()));
    bigPages.count();
    std::printf("  of which composing %.0f ms, finding paragraphs %.0f ms, counting %.0f ms\n",
                composeMs, layoutMs, cpuMs() - mark);

    // One paragraph of 1 MB (no line breaks): pages cost what they show.
    QString paragraph;
    for (int i = 0; paragraph.size() < 1000000; ++i)
        paragraph += QStringLiteral("word") + QString::number(i) + QLatin1Char(' ');
    document->Text1->setText(paragraph);
    timer.restart();
    preview = std::make_unique<frmDocPreview>(document);
    preview->Form_Load();
    std::printf("Preview of a 1 MB paragraph (%d pages): open %.0f ms\n", preview->TotalPages,
                elapsedMs(timer));
    return 0;
}
