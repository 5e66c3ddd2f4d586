/*
 * Opens the print setup dialog on a printer set to write a PDF, without showing it, and drives its
 * widgets directly. It first checks that they start from the printer's settings, then picks A5 and
 * landscape, calls apply() and reads the printer back. The output format and file name must come
 * through unchanged.
 */
#include "PrintSetupDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPageLayout>
#include <QPrinter>
#include <QtTest>

// The print setup dialog on a PDF printer: it offers the current choices and
// puts the new ones into the printer.
class tst_PrintSetupDialog : public QObject {
    Q_OBJECT

private slots:
    void choicesReachThePrinter() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/tmp/setup-test.pdf");
        printer.setPageSize(QPageSize(QPageSize::A4));
        platform::PrintSetupDialog dialog(printer);
        QCOMPARE(dialog.printers->currentText(), QString("Print to File (PDF)"));
        QCOMPARE(dialog.papers->currentData().value<QPageSize>().id(), QPageSize::A4);
        QCOMPARE(dialog.orientation->checkedId(), int(QPageLayout::Portrait));
        // findText() gives -1 for a missing entry, hence the check before the index is used.
        const int a5 = dialog.papers->findText(QPageSize(QPageSize::A5).name());
        QVERIFY(a5 >= 0);
        dialog.papers->setCurrentIndex(a5);
        // The group's button ids are the QPageLayout orientation values, so the enum finds the
        // button.
        dialog.orientation->button(QPageLayout::Landscape)->setChecked(true);
        dialog.apply();
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), QString("/tmp/setup-test.pdf"));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }
};

QTEST_MAIN(tst_PrintSetupDialog)
#include "tst_PrintSetupDialog.moc"
