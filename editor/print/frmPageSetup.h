#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class DocumentWindow;

// Page setup: the four print margins in millimetres with a thumbnail of the
// page and the 35 % rule, the printer's orientation, the printer itself
// through the print setup dialog, and the header and footer templates.
// Margins and orientation change at once; the templates on OK.
class frmPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmPageSetup(QWidget* parent = nullptr);

    // File > Page Setup: load, fill the header and footer boxes, show modal.
    static void showModal(DocumentWindow* document);

    void Form_Load();
    // Redraws the thumbnail from the four boxes, then checks and stores the
    // named margin ("Left", "Right", "Top" or "Bottom").
    void makeThumb(const QString& name);
    void chooseOrientation(bool landscape);
    void cmdPrinter_Click();
    void cmdOK_Click();

    int PageWidthMm = 0;
    int PageHeightMm = 0;

    QWidget* picBorder = nullptr;
    QTabWidget* sstMain = nullptr;
    QLabel* lblSize = nullptr;
    QWidget* picThumb = nullptr;
    QWidget* picShadow = nullptr;
    QWidget* shpMarg = nullptr;
    QLabel* imgText = nullptr;
    QLineEdit* txtLeftMargin = nullptr;
    QLineEdit* txtRightMargin = nullptr;
    QLineEdit* txtTopMargin = nullptr;
    QLineEdit* txtBottomMargin = nullptr;
    QWidget* UpDown[4] = {};
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandscape = nullptr;
    QPlainTextEdit* txtHeader = nullptr;
    QPlainTextEdit* txtFooter = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrinter = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pageTab();
    QWidget* headerFooterTab();
    QLineEdit* marginBox(const QString& name) const;
    void sizeThumb(bool landscape);
    void readPageSize();
    void thumbAll();
    void fillMarginBoxes();

    QWidget* thumbArea = nullptr;
    bool orientationEvents = false;
};
