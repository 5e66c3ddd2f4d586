#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPrinter;

namespace platform {

// The print setup dialog: which printer (a system printer or a PDF file),
// its paper and the orientation. The toolkit's own page setup dialog takes
// no PDF printer and chooses no printer, so this one stands in for it.
class PrintSetupDialog : public QDialog {
public:
    PrintSetupDialog(QPrinter& printer, QWidget* parent = nullptr);
    // Puts the choices into the printer (after OK).
    void apply();

    QComboBox* printers = nullptr;
    QComboBox* papers = nullptr;
    QButtonGroup* orientation = nullptr;

private:
    void fillPapers();

    QPrinter& target;
};

} // namespace platform
