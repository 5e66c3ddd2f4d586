#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
class FormatRange;
class PrintPages;
class DocumentWindow;

// The print preview: the composed print text of a document page by page, as
// printing lays it out, at five zoom levels inside a grey viewport with
// scroll bars. The page starts are found once when the window loads (a long
// count shows its progress and can be cancelled); a page is drawn from its
// start when it is shown, so only the shown page's pictures are held. The
// preview belongs to its document and ends when that closes.
class frmDocPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmDocPreview(DocumentWindow* document, QWidget* parent = nullptr);
    ~frmDocPreview() override;

    // File > Print Preview: the printer check, then the window, modal.
    static void showFromMenu(DocumentWindow* document);
    // The toolbar's PrintPreview: the window, modal.
    static void showModal(DocumentWindow* document);

    // The loading steps. False when the window should not open: no page can
    // hold a line (the message is shown), the count was cancelled, or the
    // document closed meanwhile.
    bool Form_Load();

    int PageCtnProc();
    void FormPreviewPage(int page);
    bool ScaleImage(int level);
    void ShowZoomPicture();
    void UpdatePageButtons();
    void resizeME();
    void vScroll();
    void hScroll();

    void cboPageNo_Click();
    void cboScale_Click();
    void cmdPrevPage_Click();
    void cmdNextPage_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void cmdPrint_Click();

    int TotalPages = 0;
    int ZoomLevel = 5;

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdNextPage = nullptr;
    QPushButton* cmdPrevPage = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QPushButton* cmdClose = nullptr;
    QComboBox* cboScale = nullptr;
    QComboBox* cboPageNo = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QWidget* PicZ = nullptr;
    QLabel* Pic[5] = {};
    QImage PicX; // the full-size page
    QWidget* stBar = nullptr;
    QLabel* panel1 = nullptr;
    QLabel* panel2 = nullptr;

    // Home and End keys.
    void showFirstPage();
    void showLastPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Scrolls the page and turns pages at its ends; with Ctrl, zooms.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void addPageKeys();
    void scrollOrTurn(int pixels);
    QLabel* visiblePicture() const { return Pic[ZoomLevel - 1]; }
    void choosePage(int page);
    void setZoomLevel(int level);
    void failLoading();
    // Draws a page of the layout into a picture of any size.
    void drawPage(QImage& picture, int page) const;

    QPointer<DocumentWindow> document;
    std::unique_ptr<FormatRange> range;
    std::unique_ptr<PrintPages> pages;
    QWidget* buttonBar = nullptr;
    QSize pictureSizes[5];
    qreal drawScaleX = 1;
    qreal drawScaleY = 1;
    int shownPage = 1;
    int wheelTurn = 0;           // wheel angle not yet used, eighths of a degree
    bool documentClosed = false; // the document shown closed under the preview
};
