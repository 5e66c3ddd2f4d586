/*
 * Lets the user pick a printer or PDF output, a paper and an orientation for a QPrinter held by
 * reference, which must outlive the dialog. The constructor reads that printer to preselect the
 * controls, and a change in the printer list refills the paper list. OK and Cancel only close the
 * dialog; the printer changes when the caller runs apply().
 */
#include "PrintSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

namespace {

const QString pdfChoice = QStringLiteral("Print to File (PDF)");

// Paper a PDF file can take.
QList<QPageSize> pdfPapers() {
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
          QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL,
          QPageSize::EnvelopeC5, QPageSize::Envelope10})
        sizes << QPageSize(id);
    return sizes;
}

} // namespace

PrintSetupDialog::PrintSetupDialog(QPrinter& printer, QWidget* parent)
    : QDialog(parent), target(printer) {
    setWindowTitle(QStringLiteral("Print Setup"));
    printers = new QComboBox;
    printers->setAccessibleName(QStringLiteral("Printer"));
    printers->addItems(QPrinterInfo::availablePrinterNames());
    printers->addItem(pdfChoice);
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    printers->setCurrentText(pdf ? pdfChoice : printer.printerName());
    papers = new QComboBox;
    papers->setAccessibleName(QStringLiteral("Paper size"));
    fillPapers();
    // Connected only after both lists exist, since fillPapers() uses them both.
    connect(printers, &QComboBox::currentTextChanged, this, [this] { fillPapers(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), printers);
    form->addRow(QStringLiteral("Si&ze:"), papers);
    auto* turn = new QGroupBox(QStringLiteral("Orientation"));
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"));
    auto* landscape = new QRadioButton(QStringLiteral("L&andscape"));
    orientation = new QButtonGroup(this);
    // The enum values serve as button ids, so apply() can cast checkedId() straight back to an
    // orientation.
    orientation->addButton(portrait, QPageLayout::Portrait);
    orientation->addButton(landscape, QPageLayout::Landscape);
    const bool across = printer.pageLayout().orientation() == QPageLayout::Landscape;
    (across ? landscape : portrait)->setChecked(true);
    auto* turnLayout = new QHBoxLayout(turn);
    turnLayout->addWidget(portrait);
    turnLayout->addWidget(landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(turn);
    layout->addWidget(buttons);
}

void PrintSetupDialog::fillPapers() {
    const QString name = printers->currentText();
    QList<QPageSize> sizes;
    if (name != pdfChoice)
        sizes = QPrinterInfo::printerInfo(name).supportedPageSizes();
    // Empty for the PDF choice and also for a printer that reports no sizes; both get the fixed
    // list.
    if (sizes.isEmpty())
        sizes = pdfPapers();
    // The preselection comes from the target printer, so choosing another printer returns to its
    // paper, not to the one last picked in the list.
    const QPageSize current = target.pageLayout().pageSize();
    papers->clear();
    for (const QPageSize& size : sizes) {
        papers->addItem(size.name(), QVariant::fromValue(size));
        // Equivalence compares dimensions, not names; with no match the first entry stays
        // selected.
        if (size.isEquivalentTo(current))
            papers->setCurrentIndex(papers->count() - 1);
    }
}

void PrintSetupDialog::apply() {
    const QPageLayout::Orientation turn = QPageLayout::Orientation(orientation->checkedId());
    const QPageSize size = papers->currentData().value<QPageSize>();
    // Output format and printer are set before paper and orientation, so that the latter two apply
    // to the chosen output.
    if (printers->currentText() == pdfChoice) {
        target.setOutputFormat(QPrinter::PdfFormat);
    } else {
        target.setOutputFormat(QPrinter::NativeFormat);
        target.setPrinterName(printers->currentText());
    }
    // Missing item data would yield a default, invalid QPageSize, which leaves the printer's paper
    // unchanged.
    if (size.isValid())
        target.setPageSize(size);
    target.setPageOrientation(turn);
}

} // namespace platform
