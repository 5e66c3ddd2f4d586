#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class FormatRange;
class QDateTime;
class QPaintDevice;
class QLocale;
class QPageSize;
class QPrinter;
class QWidget;
class DocumentWindow;
struct PrintSettings;

// The printing module: header and footer macros, the composed print text,
// the program-wide printer with its paper code, the page geometry and the
// print job itself.
//
// What prints is the expanded header, the document's plain text and the
// expanded footer in the document's font, laid out page after page by
// FormatRange; the preview shows exactly the same pages. Lengths are twips
// (1440 per inch); margins convert from millimetres by x 57.
namespace modPrint {

// Rewrites the macros ^N ^n (file name part of `caption`), ^P ^p (the whole
// caption), ^D ^d ("dd mmmm yyyy" in `locale`'s month names), ^T ^t ("hh:mm"),
// one after the other in that order, so macros a caption brings along are
// expanded by the later steps.
QString ExpandPrintMacros(const QString& text, const QString& caption, const QDateTime& now,
                          const QLocale& locale);
// The same for the main window's active document, at the clock's time.
QString ExpandPrintMacros(const QString& text, const DocumentWindow* fallback = nullptr);

// The editor-wide print settings (the main window's).
PrintSettings& settings();

// Header, empty line, text, empty line, footer.
QString composePrintText(const QString& header, const QString& text, const QString& footer);

// What prints: the composed text in the font the document shows now, with
// tab stops as far apart on paper as on the screen.
struct PrintText {
    QString text;
    QFont font;
    qreal tabStopPoints = 0; // 1/72 inch
};
// The print text of `document`, its caption in the header and footer.
PrintText ComposePrintText(const DocumentWindow* document);
// The layout of a print text measured on `device`.
std::unique_ptr<FormatRange> printLayout(const PrintText& text, QPaintDevice* device);

// The printer every print, preview and page setup uses: a system printer
// when there is one, else a PDF file.
QPrinter& Printer();
// Puts a fresh printer with the same choices in its place (after a failed job).
void resetPrinter();
// The paper code (Windows paper sizes) of a page size; user-defined sizes 256.
int paperCode(const QPageSize& size);
// The printer's paper code, or 0 when it reports no usable page.
int PaperSize(const QPrinter& printer);
// The display name of a paper code given as text.
QString PaperSizeName(const QString& code);
// The printer's physical page in whole twips, as its orientation turns it.
QSize paperTwips(const QPrinter& printer);

// Where a page's text goes, in twips. `page` is the printable area (origin
// at its top left); `text` lies the margins inside the paper's edges, moved
// into the printable area's coordinates by the printer's offsets.
struct PageGeometry {
    QRect page;
    QRect text;
};
PageGeometry pageGeometry(const QPrinter& printer, int left, int top, int right, int bottom);
PageGeometry pageGeometry(const QPrinter& printer, const PrintSettings& settings);
// A rectangle in twips in pixels of a device of that resolution.
QRectF toDevice(const QRect& twips, int resolution);

// A print job's end.
struct PrintOutcome {
    enum Kind { Printed, NoRoom, Failed } kind = Printed;
    QString reason; // for Failed
    int pages = 0;
};
// Prints the text on Printer(), page after page: the pages the printer's
// page range names (all without one), each as many times as its copy count
// asks when the printer cannot make copies itself. A PDF file is written
// beside its target and takes the target's place only when complete.
// Margins in twips.
PrintOutcome PrintRichText(const PrintText& text, int left, int top, int right, int bottom);
// The pages of the text on `printer` with the print margins; 0 when a page
// cannot hold a line.
int countPages(const PrintText& text, QPrinter& printer);
// The pages printed, in order, for a document of `total` pages.
QList<int> printSequence(const QPrinter& printer, int total);
// The message for a job that did not end in print; empty for Printed.
QString outcomeMessage(const PrintOutcome& outcome);
QString noRoomMessage();

// The print command of a document window: compose, print dialog, print.
void printText(DocumentWindow* document);
// Before the print dialog: the document's name for the job, and for a PDF
// file that name with ".pdf" in the folder of the last one.
void proposeOutputName(QPrinter& printer, const DocumentWindow* document);
// Brings margins read from the settings within the page setup's rules for
// the printer's page: 0 to the most its twips hold, at most 35 % of the page.
void fitMargins(PrintSettings& settings, const QPrinter& printer);
// When the printer has no usable page: the critical box `message`, and true.
bool printerMissing(QWidget* parent, const QString& message);

} // namespace modPrint
