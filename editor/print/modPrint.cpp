#include "modPrint.h"

#include "Clock.h"
#include "FormatRange.h"
#include "PrintSettings.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace modPrint {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

QString activeCaption(const frmNotePad* fallback) {
    frmMDI* main = frmMDI::instance();
    const frmNotePad* document = main ? main->activeDocument() : nullptr;
    if (!document)
        document = fallback;
    return document ? document->caption() : QString();
}

int toTwips(qreal inches) {
    return int(std::lround(inches * 1440));
}

} // namespace

PrintSettings& settings() {
    static PrintSettings standalone; // for the module used without a main window
    frmMDI* main = frmMDI::instance();
    return main ? main->printSettings : standalone;
}

QRectF toDevice(const QRect& twips, int resolution) {
    const qreal scale = qreal(resolution) / 1440;
    return QRectF(twips.left() * scale, twips.top() * scale, twips.width() * scale,
                  twips.height() * scale);
}

namespace {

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

QString ExpandPrintMacros(const QString& text, const QString& caption, const QDateTime& now,
                          const QLocale& locale) {
    const QString name = modFileIO::FileNamePart(caption);
    const QString date = locale.toString(now.date(), QStringLiteral("dd MMMM yyyy"));
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    const QString macros[][2] = {{"^N", name}, {"^n", name}, {"^P", caption}, {"^p", caption},
                                 {"^D", date}, {"^d", date}, {"^T", time},    {"^t", time}};
    QString result = text;
    for (const auto& macro : macros)
        result.replace(macro[0], macro[1], Qt::CaseSensitive);
    return result;
}

QString ExpandPrintMacros(const QString& text, const frmNotePad* fallback) {
    return ExpandPrintMacros(text, activeCaption(fallback), platform::clock().now(), QLocale());
}

QString composePrintText(const QString& header, const QString& text, const QString& footer) {
    return header + lineEnd + lineEnd + text + lineEnd + lineEnd + footer;
}

void ComposePrintText(frmNotePad* document) {
    const PrintSettings& print = settings();
    const QString header = ExpandPrintMacros(print.Header, document);
    const QString footer = ExpandPrintMacros(print.Footer, document);
    document->rtfTmp->setText(composePrintText(header, document->Text1->Text(), footer));
}

namespace {
// Lives to the end of the program: the printer outlasts every window.
QPrinter*& printerHolder() {
    static QPrinter* printer = nullptr;
    return printer;
}
} // namespace

QPrinter& Printer() {
    QPrinter*& printer = printerHolder();
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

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
    delete old;
    old = fresh;
}

int paperCode(const QPageSize& size) {
    // Codes whose names differ from the toolkit's own numbering.
    static const QHash<int, int> ownCodes = {
        {QPageSize::EnvelopeC3, 28},    {QPageSize::EnvelopeC4, 29}, {QPageSize::EnvelopeC5, 30},
        {QPageSize::TabloidExtra, 260}, {QPageSize::Custom, 256},
    };
    if (!size.isValid())
        return 0;
    const auto own = ownCodes.constFind(size.id());
    if (own != ownCodes.constEnd())
        return own.value();
    const int code = size.windowsId();
    return code > 0 ? code : 256;
}

int PaperSize(const QPrinter& printer) {
    if (!printer.isValid())
        return 0;
    const QPageLayout layout = printer.pageLayout();
    if (!layout.isValid() || layout.paintRect(QPageLayout::Point).isEmpty())
        return 0;
    return paperCode(layout.pageSize());
}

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
    if (value >= 1 && value <= 41)
        return QString::fromLatin1(names[value - 1]);
    const auto extra = extras.constFind(value);
    if (extra != extras.constEnd())
        return extra.value();
    if ((value >= 42 && value <= 255 && value != 52) || value == 264)
        return QStringLiteral("Unknown format");
    return QString::number(value);
}

QSize paperTwips(const QPrinter& printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    return QSize(toTwips(paper.width()), toTwips(paper.height()));
}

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
    geometry.text = QRect(textLeft, textTop, paper.width() - right - offX - textLeft,
                          paper.height() - bottom - offY - textTop);
    return geometry;
}

PageGeometry pageGeometry(const QPrinter& printer, const PrintSettings& margins) {
    return pageGeometry(printer, margins.gLeftMargin * 57, margins.gTopMargin * 57,
                        margins.gRightMargin * 57, margins.gBottomMargin * 57);
}

PrintOutcome PrintRichText(RichTextBox& box, int left, int top, int right, int bottom) {
    QPrinter& printer = Printer();
    PrintOutcome outcome;
    const FormatRange range(box.Text(), box.Font(), &printer);
    const PageGeometry geometry = pageGeometry(printer, left, top, right, bottom);
    const QRectF text = toDevice(geometry.text, printer.resolution());
    // Every page has the same room: one that cannot hold a line stops the
    // job before it starts.
    if (range.format(0, text) == FormatRange::NoProgress)
        return {PrintOutcome::NoRoom};
    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome = {PrintOutcome::Failed, failureReason(printer)};
        resetPrinter();
        return outcome;
    }
    painter.setPen(Qt::black);
    int first = 0;
    while (true) {
        const int next = range.format(first, text, &painter);
        if (next == FormatRange::NoProgress) { // a line taller than the rest
            printer.abort();
            painter.end();
            resetPrinter();
            return {PrintOutcome::NoRoom};
        }
        ++outcome.pages;
        if (next >= range.textLength())
            break;
        if (!printer.newPage()) {
            painter.end();
            outcome = {PrintOutcome::Failed, failureReason(printer)};
            resetPrinter();
            return outcome;
        }
        first = next;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        outcome = {PrintOutcome::Failed, failureReason(printer)};
        resetPrinter();
    }
    return outcome;
}

QString noRoomMessage() {
    return QStringLiteral("The page leaves no room for a single line of text. "
                          "Make the margins or the font smaller.");
}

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

void printText(frmNotePad* document) {
    if (!document)
        return;
    ComposePrintText(document);
    platform::PrintRequest request;
    request.selection = document->Text1->SelLength() > 0;
    // The job's name in the queue, and the name the dialog offers a PDF file.
    Printer().setDocName(modFileIO::FileNamePart(document->caption()));
    if (!platform::prompt().printDialog(document, request, Printer()))
        return;
    const PrintSettings& margins = settings();
    const PrintOutcome outcome =
        PrintRichText(*document->rtfTmp, margins.gLeftMargin * 57, margins.gTopMargin * 57,
                      margins.gRightMargin * 57, margins.gBottomMargin * 57);
    if (outcome.kind != PrintOutcome::Printed)
        platform::messageBox(document, outcomeMessage(outcome), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
}

bool printerMissing(QWidget* parent, const QString& message) {
    if (PaperSize(Printer()) != 0)
        return false;
    platform::messageBox(parent, message, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
    return true;
}

} // namespace modPrint
