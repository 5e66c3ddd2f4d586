/*
 * Turns a document into print text, lays it out for the shared printer and sends the pages to a
 * printer or a PDF file. printText runs the whole job: compose, count, suggest a file name, ask,
 * then print and report a failure. PrintRichText builds the layout again after the dialog, because
 * paper, resolution or printer may have changed there. One printer object, made on first use and
 * replaced after a failed job, and one set of print settings are shared by all callers. Lengths
 * are in twips, 1440 to the inch, until toDevice turns them into device pixels.
 */
#include "modPrint.h"

#include "Clock.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "FormatRange.h"
#include "MarginRule.h"
#include "PrintPages.h"
#include "PrintSettings.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "modFileIO.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

namespace modPrint {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// The active window comes first and the given document only stands in for it; with neither, the
// caption is empty.
QString activeCaption(const DocumentWindow* fallback) {
    EditorFrame* main = EditorFrame::instance();
    const DocumentWindow* document = main ? main->activeDocument() : nullptr;
    if (!document)
        document = fallback;
    return document ? document->caption() : QString();
}

// Rounds to the nearest twip: 8.5 inches give 12240.
int toTwips(qreal inches) {
    return int(std::lround(inches * 1440));
}

} // namespace

// Gives a reference, so a change made through it is seen at once by everyone else. Values written
// to the standalone set stay there and do not move to a main window created later.
PrintSettings& settings() {
    static PrintSettings standalone; // for the module used without a main window
    EditorFrame* main = EditorFrame::instance();
    return main ? main->printSettings : standalone;
}

// At 600 dots per inch, 720 twips become 300 pixels. Width and height are scaled themselves,
// because the right and bottom of a QRect lie one unit short of the real edge.
QRectF toDevice(const QRect& twips, int resolution) {
    const qreal scale = qreal(resolution) / 1440;
    return QRectF(twips.left() * scale, twips.top() * scale, twips.width() * scale,
                  twips.height() * scale);
}

namespace {

// The texts begin in lower case and end with a full stop because outcomeMessage puts them after a
// colon.
QString failureReason(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("no file was named for the PDF output.");
        return QStringLiteral("the file %1 could not be written.")
            .arg(QFileInfo(printer.outputFileName()).absoluteFilePath());
    }
    return QStringLiteral("the printer %1 did not take the job.").arg(printer.printerName());
}

} // namespace

// The month name follows the locale, while the time is always hours and minutes with leading
// zeros: "^T" at five past nine gives "09:05".
QString ExpandPrintMacros(const QString& text, const QString& caption, const QDateTime& now,
                          const QLocale& locale) {
    const QString name = modFileIO::FileNamePart(caption);
    const QString date = locale.toString(now.date(), QStringLiteral("dd MMMM yyyy"));
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    // The search is case-sensitive, so each code is listed with its capital and its small letter.
    const QString macros[][2] = {{"^N", name}, {"^n", name}, {"^P", caption}, {"^p", caption},
                                 {"^D", date}, {"^d", date}, {"^T", time},    {"^t", time}};
    QString result = text;
    for (const auto& macro : macros)
        result.replace(macro[0], macro[1], Qt::CaseSensitive);
    return result;
}

// Takes the name from the active window where there is one, unlike ComposePrintText, which uses
// the document it was given.
QString ExpandPrintMacros(const QString& text, const DocumentWindow* fallback) {
    return ExpandPrintMacros(text, activeCaption(fallback), platform::clock().now(), QLocale());
}

QString composePrintText(const QString& header, const QString& text, const QString& footer) {
    // One copy of the text, however long it is.
    QString composed;
    // Four line ends of two characters each, so eight more than the three parts; the appends then
    // need no further allocation.
    composed.reserve(header.size() + text.size() + footer.size() + 4 * lineEnd.size());
    // Two line ends leave one blank line between the parts. They are added for an empty header
    // too, so the text then begins on the third line.
    composed.append(header).append(lineEnd).append(lineEnd).append(text);
    composed.append(lineEnd).append(lineEnd).append(footer);
    return composed;
}

// Header and footer become part of the running text before it is split into pages, so they stand
// at its start and its end and not on each page. The document must not be null.
PrintText ComposePrintText(const DocumentWindow* document) {
    const PrintSettings& print = settings();
    // The document printed names itself, also when another window is active.
    const QString caption = document->caption();
    const QString header =
        ExpandPrintMacros(print.Header, caption, platform::clock().now(), QLocale());
    const QString footer =
        ExpandPrintMacros(print.Footer, caption, platform::clock().now(), QLocale());
    PrintText composed;
    composed.text = composePrintText(header, document->Text1->Text(), footer);
    composed.font = document->Text1->Font();
    // The screen's tab stops: the same distance on paper.
    composed.tabStopPoints = document->Text1->TabStopPoints();
    return composed;
}

// Measures the text for the given device, so a layout made for one printer or resolution must not
// be used to place pages on another. The caller owns the result.
std::unique_ptr<FormatRange> printLayout(const PrintText& text, QPaintDevice* device) {
    auto range = std::make_unique<FormatRange>(text.text, text.font, device);
    range->setTabStopPoints(text.tabStopPoints);
    return range;
}

namespace {
// Lives to the end of the program: the printer outlasts every window.
QPrinter*& printerHolder() {
    static QPrinter* printer = nullptr;
    return printer;
}
} // namespace

// Fetch the printer anew after a print job instead of keeping the reference: resetPrinter deletes
// the object it refers to.
QPrinter& Printer() {
    QPrinter*& printer = printerHolder();
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

// Does nothing before the first use of the printer. A choice that is to survive a failed job has
// to be copied here; the rest starts at its defaults.
void resetPrinter() {
    QPrinter*& old = printerHolder();
    if (!old)
        return;
    // A job that failed to start can leave the printer busy for good: a
    // fresh one takes over the same choices.
    auto* fresh = new QPrinter(QPrinter::HighResolution);
    fresh->setOutputFormat(old->outputFormat());
    if (old->outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(old->printerName());
    fresh->setOutputFileName(old->outputFileName());
    fresh->setPageLayout(old->pageLayout());
    fresh->setCopyCount(old->copyCount());
    // Deleted only now, as every copied value was read from it.
    delete old;
    old = fresh;
}

// Returns the number that PaperSizeName understands: A4 gives 9, the ninth name in its list. Zero
// means no valid size, and 256 stands for a size without a number of its own.
int paperCode(const QPageSize& size) {
    // Codes whose names differ from the toolkit's own numbering.
    static const QHash<int, int> ownCodes = {
        {QPageSize::EnvelopeC3, 28},    {QPageSize::EnvelopeC4, 29}, {QPageSize::EnvelopeC5, 30},
        {QPageSize::TabloidExtra, 260}, {QPageSize::Custom, 256},
    };
    if (!size.isValid())
        return 0;
    // Looked up before windowsId, which numbers these sizes differently. Envelope C5 must give 30
    // here, because the thirtieth name is the C5 envelope.
    const auto own = ownCodes.constFind(size.id());
    if (own != ownCodes.constEnd())
        return own.value();
    const int code = size.windowsId();
    return code > 0 ? code : 256;
}

// Zero is the sign for "no usable printer" that printerMissing, fitMargins and the page setup
// window test. A page without any printable area counts as unusable as well.
int PaperSize(const QPrinter& printer) {
    if (!printer.isValid())
        return 0;
    const QPageLayout layout = printer.pageLayout();
    if (!layout.isValid() || layout.paintRect(QPageLayout::Point).isEmpty())
        return 0;
    return paperCode(layout.pageSize());
}

// Text that is not a number comes back unchanged, so a name passed in place of a code survives.
QString PaperSizeName(const QString& code) {
    static const char* const names[] = {
        "Letter, 8 1/2 x 11 in.",
        "Letter Small, 8 1/2 x 11 in.",
        "Tabloid, 11 x 17 in.",
        "Ledger, 17 x 11 in.",
        "Legal, 8 1/2 x 14 in.",
        "Statement, 5 1/2 x 8 1/2 in.",
        "Executive, 7 1/2 x 10 1/2 in.",
        "A3, 297 x 420 mm",
        "A4, 210 x 297 mm",
        "A4 Small, 210 x 297 mm",
        "A5, 148 x 210 mm",
        "B4, 250 x 354 mm",
        "B5, 182 x 257 mm",
        "Folio, 8 1/2 x 13 in.",
        "Quarto, 215 x 275 mm",
        "10 x 14 in.",
        "11 x 17 in.",
        "Note, 8 1/2 x 11 in.",
        "Envelope #9, 3 7/8 x 8 7/8 in.",
        "Envelope #10, 4 1/8 x 9 1/2 in.",
        "Envelope #11, 4 1/2 x 10 3/8 in.",
        "Envelope #12, 4 1/2 x 11 in.",
        "Envelope #14, 5 x 11 1/2 in.",
        "C size sheet",
        "D size sheet",
        "E size sheet",
        "Envelope DL, 110 x 220 mm",
        "Envelope C3, 324 x 458 mm",
        "Envelope C4, 229 x 324 mm",
        "Envelope C5, 162 x 229 mm",
        "Envelope C6, 114 x 162 mm",
        "Envelope C65, 114 x 229 mm",
        "Envelope B4, 250 x 353 mm",
        "Envelope B5, 176 x 250 mm",
        "Envelope B6, 176 x 125 mm",
        "Envelope, 110 x 230 mm",
        "Envelope Monarch, 3 7/8 x 7 1/2 in.",
        "Envelope, 3 5/8 x 6 1/2 in.",
        "U.S. Standard Fanfold, 14 7/8 x 11 in.",
        "German Standard Fanfold, 8 1/2 x 12 in.",
        "German Legal Fanfold, 8 1/2 x 13 in.",
    };
    static const QHash<int, QString> extras = {
        {50, "Letter Extra"},
        {51, "Legal Extra"},
        {53, "A4 Extra"},
        {64, "A5 Extra"},
        {65, "B5 Extra"},
        {256, "User-defined"},
        {257, "Commercial, 210 x 270 mm"},
        {258, "Foolscap, 203 x  330 mm"},
        {259, "Legal Small, 8,5 x 13 in."},
        {260, "Tabloid Extra"},
        {261, "A5 Tranverse"},
        {262, "B5 Tranverse Extra"},
        {263, "B5 Tranverse"},
        {265, "A4 Tranverse"},
        {266, "A4 Tranverse Extra"},
        {267, "Large"},
    };
    bool numeric = false;
    const int value = code.trimmed().toInt(&numeric);
    if (!numeric)
        return code;
    // Codes start at 1 and the array at 0. The limit of 41 is the length of the list, so both
    // change together.
    if (value >= 1 && value <= 41)
        return QString::fromLatin1(names[value - 1]);
    // Has to come before the range test below, which would otherwise claim codes such as 53: that
    // one is "A4 Extra", while 54 is an unknown format.
    const auto extra = extras.constFind(value);
    if (extra != extras.constEnd())
        return extra.value();
    if ((value >= 42 && value <= 255 && value != 52) || value == 264)
        return QStringLiteral("Unknown format");
    // What remains is shown as the bare number, for example 0, 52 or 268.
    return QString::number(value);
}

// The whole sheet as it is turned, unprintable edges included: Letter gives 12240 x 15840 upright
// and 15840 x 12240 in landscape.
QSize paperTwips(const QPrinter& printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    return QSize(toTwips(paper.width()), toTwips(paper.height()));
}

// The margins count from the paper's edge, but drawing starts at the corner of the printable area,
// so the printer's own offset is taken off. Letter with an offset of 360 and margins of 1440 gives
// a text left of 1080 and a width of 12240 - 1440 - 360 - 1080 = 9360, or 6.5 inches.
PageGeometry pageGeometry(const QPrinter& printer, int left, int top, int right, int bottom) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF printable = layout.paintRect(QPageLayout::Inch);
    const int offX = toTwips(printable.left());
    const int offY = toTwips(printable.top());
    const QSize paper = paperTwips(printer);
    PageGeometry geometry;
    geometry.page = QRect(0, 0, toTwips(printable.width()), toTwips(printable.height()));
    const int textLeft = left - offX;
    const int textTop = top - offY;
    // Nothing is clamped: a margin smaller than the offset gives a negative left or top, and
    // margins wider than the paper give a negative size.
    geometry.text = QRect(textLeft, textTop, paper.width() - right - offX - textLeft,
                          paper.height() - bottom - offY - textTop);
    return geometry;
}

PageGeometry pageGeometry(const QPrinter& printer, const PrintSettings& margins) {
    // A millimetre is about 56.7 twips, taken as 57, so 25 mm become 1425. printText uses the same
    // factor; if the two differed, the counted pages would not match the printed ones.
    return pageGeometry(printer, margins.gLeftMargin * 57, margins.gTopMargin * 57,
                        margins.gRightMargin * 57, margins.gBottomMargin * 57);
}

// Lists page numbers from 1 in the order they leave the printer. Pages 2 to 4, last page first, in
// two copies give 4 3 2 4 3 2 when collated and 4 4 3 3 2 2 when not.
QList<int> printSequence(const QPrinter& printer, int total) {
    const QPageRanges ranges = printer.pageRanges();
    // A page range that was chosen but left empty prints everything. A range beyond the last page
    // gives an empty list, which PrintRichText reports.
    const bool someOnly = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    QList<int> chosen;
    for (int page = 1; page <= total; ++page)
        if (!someOnly || ranges.contains(page))
            chosen << page;
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    // A printer that makes copies itself gets each page once; repeating them here as well would
    // multiply the copies.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
    QList<int> sequence;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sequence << chosen;
    } else {
        for (int page : chosen)
            for (int copy = 0; copy < copies; ++copy)
                sequence << page;
    }
    return sequence;
}

namespace {

// Draws the pages of `sequence` on a device already begun by `painter`;
// `newPage` starts each page after the first. False when it fails.
bool drawPages(QPainter& painter, const PrintPages& pages, const QList<int>& sequence,
               const std::function<bool()>& newPage) {
    painter.setPen(Qt::black);
    for (int i = 0; i < sequence.size(); ++i) {
        // Beginning the painter has already opened the first page, so a call before it would put a
        // blank sheet in front.
        if (i > 0 && !newPage())
            return false;
        pages.draw(sequence[i], &painter);
    }
    return true;
}

// A PDF file goes through a save file: a failed job leaves the old file.
// A device or a pipe named as the target is written directly: it cannot
// be replaced.
PrintOutcome printToPdf(QPrinter& printer, const PrintPages& pages, const QList<int>& sequence) {
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        return {PrintOutcome::Failed, failureReason(printer)};
    const QFileInfo info(target);
    std::unique_ptr<QFileDevice> file;
    // Something that exists but is not a regular file, such as a pipe, is opened directly; a new
    // name or an ordinary file goes through the save file.
    if (info.exists() && !info.isFile())
        file = std::make_unique<QFile>(target);
    else
        file = std::make_unique<QSaveFile>(target);
    auto* saveFile = qobject_cast<QSaveFile*>(file.get());
    // The error text is read first, because cancelling the save file may change its state.
    const auto failed = [&] {
        const QString reason = file->errorString();
        if (saveFile)
            saveFile->cancelWriting();
        return PrintOutcome{PrintOutcome::Failed,
                            QStringLiteral("the file %1 could not be written (%2).")
                                .arg(info.absoluteFilePath(), reason)};
    };
    if (!file->open(QIODevice::WriteOnly))
        return failed();
    QPdfWriter writer(file.get());
    // The text area was worked out in pixels at the printer's resolution. Another resolution here
    // would scale and shift everything on the page.
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    writer.setPdfVersion(printer.pdfVersion());
    QPainter painter;
    if (!painter.begin(&writer))
        return failed();
    const bool drawn = drawPages(painter, pages, sequence, [&] { return writer.newPage(); });
    // A write that fails only when the last bytes go out is seen by flush.
    bool written = painter.end() && drawn && file->flush() && file->error() == QFileDevice::NoError;
    if (written && saveFile) {
        // Only the commit puts the new file in place of the old one; until then the target is
        // untouched.
        written = saveFile->commit();
    } else if (written) {
        // Closing can fail too, so the error is asked for once more.
        file->close();
        written = file->error() == QFileDevice::NoError;
    }
    if (!written)
        return failed();
    return {PrintOutcome::Printed, QString(), int(sequence.size())};
}

// Sends the pages to the device. On failure the printer passed in no longer exists when this
// returns, so the caller must not use it again.
PrintOutcome printOnPrinter(QPrinter& printer, const PrintPages& pages,
                            const QList<int>& sequence) {
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        printed = drawPages(painter, pages, sequence, [&] { return printer.newPage(); });
        // The painter is ended first, whether or not the pages were drawn, so it has let go of the
        // printer before a reset can delete it.
        printed = painter.end() && printed && printer.printerState() != QPrinter::Error;
    }
    if (!printed) {
        // The reason is built before the reset because it reads the name from the printer that the
        // reset deletes.
        const PrintOutcome outcome{PrintOutcome::Failed, failureReason(printer)};
        // A job that failed to start can leave the printer busy for good.
        resetPrinter();
        return outcome;
    }
    return {PrintOutcome::Printed, QString(), int(sequence.size())};
}

} // namespace

// Margins are in twips from the paper's edge. The printer's current page ranges, order and copies
// decide which pages come out.
PrintOutcome PrintRichText(const PrintText& text, int left, int top, int right, int bottom) {
    QPrinter& printer = Printer();
    const std::unique_ptr<FormatRange> range = printLayout(text, &printer);
    const PageGeometry geometry = pageGeometry(printer, left, top, right, bottom);
    PrintPages pages(*range, toDevice(geometry.text, printer.resolution()));
    // No page start was found, meaning not even one line fits into the text area.
    if (!pages.count())
        return {PrintOutcome::NoRoom};
    const QList<int> sequence = printSequence(printer, pages.pageCount());
    // Caught here because drawing an empty list would succeed and leave one blank page.
    if (sequence.isEmpty())
        return {PrintOutcome::Failed,
                QStringLiteral("the pages chosen are not in it (it has %1).")
                    .arg(pages.pageCount() == 1
                             ? QStringLiteral("1 page")
                             : QStringLiteral("%1 pages").arg(pages.pageCount()))};
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToPdf(printer, pages, sequence);
    return printOnPrinter(printer, pages, sequence);
}

QString noRoomMessage() {
    return QStringLiteral("The page leaves no room for a single line of text. "
                          "Make the margins or the font smaller.");
}

// Gives an empty text for a printed job, so there is a message only when something went wrong.
QString outcomeMessage(const PrintOutcome& outcome) {
    switch (outcome.kind) {
    case PrintOutcome::Printed:
        return QString();
    case PrintOutcome::NoRoom:
        return QStringLiteral("The document was not printed. ") + noRoomMessage();
    case PrintOutcome::Failed:
        break;
    }
    return QStringLiteral("The document was not printed: ") + outcome.reason;
}

// The document name is set for every kind of output, the file name only for PDF. Call it before
// the print dialog, which then starts with the suggestion.
void proposeOutputName(QPrinter& printer, const DocumentWindow* document) {
    const QString name = modFileIO::FileNamePart(document->caption());
    printer.setDocName(name);
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return;
    const QString last = printer.outputFileName();
    // Only the folder of the last PDF is kept; the file name is made anew from the document.
    const QString folder =
        last.isEmpty() ? modFileIO::dialogStartFolder() : QFileInfo(last).absolutePath();
    // Drops the last extension only: "a.b.txt" becomes "a.b.pdf". A name such as ".profile" has
    // nothing before its dot and is used whole, giving ".profile.pdf".
    const QString base = QFileInfo(name).completeBaseName();
    printer.setOutputFileName(
        QDir(folder).filePath((base.isEmpty() ? name : base) + QStringLiteral(".pdf")));
}

// Left and right are fitted to the page width, top and bottom to its height. Without a usable
// printer the rule receives a page size of 0.
void fitMargins(PrintSettings& margins, const QPrinter& printer) {
    const QSize paper = paperTwips(printer);
    const int widthMm = PaperSize(printer) == 0 ? 0 : MarginRule::pageMm(paper.width());
    const int heightMm = PaperSize(printer) == 0 ? 0 : MarginRule::pageMm(paper.height());
    margins.gLeftMargin = MarginRule::fit(margins.gLeftMargin, widthMm);
    margins.gRightMargin = MarginRule::fit(margins.gRightMargin, widthMm);
    margins.gTopMargin = MarginRule::fit(margins.gTopMargin, heightMm);
    margins.gBottomMargin = MarginRule::fit(margins.gBottomMargin, heightMm);
}

// Counts with the printer's present paper and the stored margins, so the number holds only until
// either changes. Zero means that no line fits.
int countPages(const PrintText& text, QPrinter& printer) {
    const std::unique_ptr<FormatRange> range = printLayout(text, &printer);
    PrintPages pages(*range,
                     toDevice(pageGeometry(printer, settings()).text, printer.resolution()));
    return pages.count() ? pages.pageCount() : 0;
}

void printText(DocumentWindow* document) {
    if (!document)
        return;
    // Composed before the dialog opens, so a time code shows when printing was asked for and not
    // when the dialog was confirmed.
    const PrintText composed = ComposePrintText(document);
    platform::PrintRequest request;
    request.selection = document->Text1->SelLength() > 0;
    // The dialog gets the count made for the present paper. If another paper is chosen there,
    // PrintRichText finds its own page count.
    request.pageCount = countPages(composed, Printer());
    proposeOutputName(Printer(), document);
    if (!platform::prompt().printDialog(document, request, Printer()))
        return;
    // The dialog has written its choices into the shared printer; the margins come from the
    // settings as they stand afterwards.
    const PrintSettings& margins = settings();
    const PrintOutcome outcome =
        PrintRichText(composed, margins.gLeftMargin * 57, margins.gTopMargin * 57,
                      margins.gRightMargin * 57, margins.gBottomMargin * 57);
    if (outcome.kind != PrintOutcome::Printed)
        platform::messageBox(document, outcomeMessage(outcome), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
}

// True means the message has been shown and the caller should stop.
bool printerMissing(QWidget* parent, const QString& message) {
    if (PaperSize(Printer()) != 0)
        return false;
    platform::messageBox(parent, message, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
    return true;
}

} // namespace modPrint
