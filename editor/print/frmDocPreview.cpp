/*
 * Shows a document's pages as pictures at five zoom levels, with page turning, scrolling and
 * printing. Form_Load() measures the page, lays out the text, counts the pages and fills the lists
 * before the dialog runs. Each page is drawn once into PicX at level 2, and ScaleImage() makes the
 * picture of each level from it or draws a larger one afresh, so a zoom change merely shows
 * another label. Buttons, keys and the wheel turn pages through choosePage(), while setZoomLevel()
 * is where the level changes. Events run during loading and page turns, so documentClosed can
 * change in the middle of them.
 */
#include "frmDocPreview.h"

#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "FormatRange.h"
#include "PreviewZoom.h"
#include "PrintPages.h"
#include "PrintSettings.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "Twips.h"
#include "modPrint.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

QPushButton* button(const char* name, const QString& caption) {
    auto* control = new QPushButton(caption);
    control->setObjectName(QString::fromLatin1(name));
    // In a dialog, push buttons are auto-default otherwise, and Enter would press one of them.
    control->setAutoDefault(false);
    return control;
}

QComboBox* fixedList(const char* name, const QString& accessible) {
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessible);
    list->setEditable(false);
    return list;
}

// A document window in use: not closed, its slot not free for reuse.
bool isOpen(DocumentWindow* document) {
    // The pointer is only compared with the list, not followed, so a window that has already gone
    // can be asked about too. Without a main window no document counts as open.
    EditorFrame* main = EditorFrame::instance();
    return document && main && main->documentWindows().contains(document);
}

void letEventsRun() {
    // User input is handled here as well, so a caller must expect the page, the zoom level or
    // documentClosed to differ afterwards.
    QCoreApplication::processEvents();
}

} // namespace

frmDocPreview::frmDocPreview(DocumentWindow* owner, QWidget* parent)
    : QDialog(parent ? parent : static_cast<QWidget*>(owner),
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      document(owner) {
    setObjectName(QStringLiteral("frmDocPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    buildControls();
    addPageKeys();
    resize(760, 640);
    // The preview shows one document: when that closes, the preview ends.
    if (owner)
        connect(owner, &DocumentWindow::unloaded, this, [this] {
            // The flag is needed besides reject(): while Form_Load() still runs, exec() has not
            // begun and reject() could not keep it from opening the window. Form_Load() returns
            // false on the flag instead.
            documentClosed = true;
            reject();
        });
}

frmDocPreview::~frmDocPreview() = default;

void frmDocPreview::buildControls() {
    buttonBar = new QWidget(this);
    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(4, 4, 4, 4);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    cmdPrevPage = button("cmdPrevPage", QStringLiteral("Pre&v Page"));
    cmdNextPage = button("cmdNextPage", QStringLiteral("&Next Page"));
    cmdZoomIn = button("cmdZoomIn", QStringLiteral("Zoom &In"));
    cmdZoomOut = button("cmdZoomOut", QStringLiteral("Zoom &Out"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));
    cboPageNo = fixedList("cboPageNo", QStringLiteral("Page"));
    cboScale = fixedList("cboScale", QStringLiteral("Zoom percent"));
    auto* lblPage = new QLabel(QStringLiteral("#"));
    lblPage->setBuddy(cboPageNo);
    auto* lblScale = new QLabel(QStringLiteral("%"));
    lblScale->setBuddy(cboScale);
    bar->addWidget(cmdPrint);
    bar->addSpacing(8);
    bar->addWidget(cmdPrevPage);
    bar->addWidget(cmdNextPage);
    bar->addWidget(lblPage);
    bar->addWidget(cboPageNo);
    bar->addSpacing(8);
    bar->addWidget(cmdZoomIn);
    bar->addWidget(cmdZoomOut);
    bar->addWidget(lblScale);
    bar->addWidget(cboScale);
    bar->addStretch();
    bar->addWidget(cmdClose);
    buttonBar->adjustSize();

    PicZ = new QWidget(this);
    PicZ->setObjectName(QStringLiteral("PicZ"));
    PicZ->setAccessibleName(QStringLiteral("Page preview"));
    PicZ->setAutoFillBackground(true);
    QPalette grey = PicZ->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    PicZ->setPalette(grey);
    // The page area stays hidden until Form_Load() has made all five pictures; when loading fails
    // the window opens without it.
    PicZ->hide();
    PicZ->installEventFilter(this);
    for (int level = 1; level <= PreviewZoom::Levels; ++level) {
        QLabel* picture = new QLabel(PicZ);
        picture->setObjectName(QStringLiteral("Pic%1").arg(level));
        picture->setAccessibleName(QStringLiteral("Page at %1 %").arg(PreviewZoom::text(level)));
        picture->hide();
        picture->installEventFilter(this); // the wheel over the page
        Pic[level - 1] = picture;
    }
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setAccessibleName(QStringLiteral("Scroll the page up and down"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setAccessibleName(QStringLiteral("Scroll the page left and right"));

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    panel1 = new QLabel(QStringLiteral("Page "));
    panel1->setAccessibleDescription(QStringLiteral("The page shown"));
    panel2 = new QLabel(QStringLiteral("Tot. Page"));
    panel2->setAccessibleDescription(QStringLiteral("The number of pages"));
    status->addWidget(panel1, 1);
    status->addWidget(panel2, 1);
    stBar = status;

    connect(cmdPrint, &QPushButton::clicked, this, &frmDocPreview::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrevPage, &QPushButton::clicked, this, &frmDocPreview::cmdPrevPage_Click);
    connect(cmdNextPage, &QPushButton::clicked, this, &frmDocPreview::cmdNextPage_Click);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmDocPreview::cmdZoomIn_Click);
    connect(cmdZoomOut, &QPushButton::clicked, this, &frmDocPreview::cmdZoomOut_Click);
    // activated() comes from the user's choice only, not from setCurrentIndex(). Code that sets
    // either list must therefore call the matching handler or setZoomLevel() itself, and filling
    // the lists draws nothing.
    connect(cboPageNo, QOverload<int>::of(&QComboBox::activated), this,
            &frmDocPreview::cboPageNo_Click);
    connect(cboScale, QOverload<int>::of(&QComboBox::activated), this,
            &frmDocPreview::cboScale_Click);
    // valueChanged() also comes when code sets a value or a new maximum cuts it down, so
    // resizeME() and scrollOrTurn() move the picture just by setting the bars.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmDocPreview::vScroll);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmDocPreview::hScroll);
}

void frmDocPreview::addPageKeys() {
    // Window-wide keys, so they turn pages wherever the focus is.
    const auto key = [this](QKeySequence sequence, void (frmDocPreview::*turn)()) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, turn);
        addAction(action);
    };
    key(QKeySequence(Qt::Key_PageUp), &frmDocPreview::cmdPrevPage_Click);
    key(QKeySequence(Qt::Key_PageDown), &frmDocPreview::cmdNextPage_Click);
    key(QKeySequence(Qt::Key_Home), &frmDocPreview::showFirstPage);
    key(QKeySequence(Qt::Key_End), &frmDocPreview::showLastPage);
}

void frmDocPreview::showFromMenu(DocumentWindow* owner) {
    if (modPrint::printerMissing(owner, QStringLiteral("No printer found! Preview not possible.")))
        return;
    showModal(owner);
}

void frmDocPreview::showModal(DocumentWindow* owner) {
    if (!owner)
        return;
    frmDocPreview preview(owner);
    // Form_Load() also returns true after its messages about the printer or the picture sizes; the
    // window then opens without a page.
    if (preview.Form_Load())
        preview.exec();
}

void frmDocPreview::failLoading() {
    // Takes back the wait cursor Form_Load() has set, so this must run after that call, and the
    // caller must not restore the cursor again.
    QApplication::restoreOverrideCursor();
    platform::messageBox(this, QStringLiteral("No printer found!"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical);
}

bool frmDocPreview::Form_Load() {
    resizeME();
    // Checked before the text is composed, since composing reads from the document window.
    if (!isOpen(document) || documentClosed)
        return false;
    const modPrint::PrintText composed = modPrint::ComposePrintText(document);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter& printer = modPrint::Printer();
    if (modPrint::PaperSize(printer) == 0) {
        failLoading();
        return true;
    }
    const modPrint::PageGeometry geometry = modPrint::pageGeometry(printer, modPrint::settings());
    // All five sizes are settled before the text is laid out, so a page too large for some level
    // ends the loading before any counting.
    for (int level = 1; level <= PreviewZoom::Levels; ++level) {
        const QSize twips = PreviewZoom::pictureTwips(level, geometry.page.size());
        if (!twips.isValid()) {
            failLoading();
            return true;
        }
        pictureSizes[level - 1] = QSize(std::max(1, Twips::toPixels(this, twips.width())),
                                        std::max(1, Twips::toPixels(this, twips.height())));
        Pic[level - 1]->resize(pictureSizes[level - 1]);
    }
    // Index 1 is level 2, the page at full size, and serves as the source of the other pictures.
    PicX = QImage(pictureSizes[1], QImage::Format_RGB32);
    const QRectF page = modPrint::toDevice(geometry.page, printer.resolution());
    // These factors take printer pixels to PicX pixels: a page 4960 printer pixels wide shown 794
    // wide gives about 0.16. Each axis has its own factor because the picture's sides were rounded
    // to whole pixels separately.
    drawScaleX = PicX.width() / page.width();
    drawScaleY = PicX.height() / page.height();

    // The layout is measured on the printer, so the preview breaks lines where the print does. It
    // has to exist before the pages, which keep a reference to it.
    range = modPrint::printLayout(composed, &printer);
    pages = std::make_unique<PrintPages>(*range,
                                         modPrint::toDevice(geometry.text, printer.resolution()));
    TotalPages = PageCtnProc();
    // PageCtnProc() returns 0 for a stopped count and for a page with no room for a line. Only the
    // second needs a message, so stopped() is asked first.
    if (TotalPages == 0 && pages->stopped()) { // cancelled, or the document closed
        QApplication::restoreOverrideCursor();
        return false;
    }
    if (TotalPages == 0) {
        QApplication::restoreOverrideCursor();
        platform::messageBox(this, modPrint::noRoomMessage(), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
        return false;
    }
    panel2->setText(QStringLiteral("Total Pages: %1").arg(TotalPages));
    cboPageNo->clear();
    for (int page = 1; page <= TotalPages; ++page)
        cboPageNo->addItem(QString::number(page));
    cboPageNo->setCurrentIndex(0);
    UpdatePageButtons();
    panel1->setText(QStringLiteral("Page 1"));

    // Provisional ranges: resizeME() replaces them with the real overhang of the picture once
    // setZoomLevel() runs below.
    VScroll1->setMaximum(100);
    HScroll1->setMaximum(100);
    cboScale->clear();
    for (int level = 1; level <= PreviewZoom::Levels; ++level)
        cboScale->addItem(PreviewZoom::text(level));
    // The preview opens at the smallest level, 25 %; a level's index in the list is one less than
    // its number.
    cboScale->setCurrentIndex(PreviewZoom::Levels - 1);

    // Fills PicX and shownPage, both of which ScaleImage() reads, so it has to come before the
    // loop.
    FormPreviewPage(1);
    for (int level = 1; level <= PreviewZoom::Levels; ++level) {
        letEventsRun();
        if (!ScaleImage(level)) {
            QApplication::restoreOverrideCursor();
            return true;
        }
    }
    QApplication::restoreOverrideCursor();
    PicZ->show();
    setZoomLevel(PreviewZoom::Levels);
    return !documentClosed; // events ran while the pictures were made
}

int frmDocPreview::PageCtnProc() {
    // A long count shows its progress with Cancel. The progress window is
    // modal, so the main window cannot close the document meanwhile; before
    // it shows, only events that are not the user's run.
    QWidget* owner = document ? document->window() : nullptr;
    // Progress is measured in characters placed, as the number of pages is not yet known. The
    // maximum is at least 1 because a range of 0 to 0 would show a busy indicator without an end.
    QProgressDialog progress(QStringLiteral("Counting pages..."), QStringLiteral("Cancel"), 0,
                             std::max(range->textLength(), 1), owner);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(400);
    // Events run after the first page, then every 40 ms.
    QElapsedTimer sinceEvents;
    const auto between = [&](int next) {
        // Between two event runs only the flag is looked at, which keeps short pages from being
        // slowed down by event handling. The timer is invalid until its first start, so the first
        // call always goes on.
        if (sinceEvents.isValid() && sinceEvents.elapsed() < 40)
            return !documentClosed;
        // count() does not call this after the last page, so next stays below the maximum and the
        // dialog is not reset early.
        progress.setValue(next);
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        sinceEvents.start();
        return !progress.wasCanceled() && !documentClosed;
    };
    if (!pages->count(between))
        return 0;
    return pages->pageCount();
}

void frmDocPreview::drawPage(QImage& picture, int page) const {
    // A new QImage holds undefined pixels, and PicX still holds the page before, so the whole
    // picture is cleared first.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    // The factors fit PicX, so they are multiplied by the picture's size relative to it. For PicX
    // itself that changes nothing; a picture 972 wide against 794 turns 0.16 into about 0.196.
    painter.scale(drawScaleX * picture.width() / PicX.width(),
                  drawScaleY * picture.height() / PicX.height());
    pages->draw(page, &painter);
}

void frmDocPreview::FormPreviewPage(int page) {
    // Remembered because ScaleImage() draws the enlarged level from the text and not from PicX,
    // and needs to know which page that is.
    shownPage = page;
    drawPage(PicX, page);
}

bool frmDocPreview::ScaleImage(int level) {
    const QSize size = pictureSizes[level - 1];
    QImage scaled;
    // At equal size the page image is taken as it is. QImage shares its pixels until one copy is
    // changed, so this costs nothing and the border below leaves PicX untouched.
    if (size == PicX.size()) {
        scaled = PicX;
    } else if (size.width() > PicX.width() && pages) {
        // Enlarged pixels would blur the text: the larger page is drawn afresh.
        scaled = QImage(size, QImage::Format_RGB32);
        if (!scaled.isNull())
            drawPage(scaled, shownPage);
    } else {
        // Smaller levels are shrunk from PicX with smoothing, which is quicker than laying out the
        // page again. The aspect ratio is ignored so that the result has exactly the size the
        // label was given.
        scaled = PicX.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // An image is null when its memory could not be had. The caller must then stop its loop and
    // restore its own cursor.
    if (scaled.isNull()) {
        platform::messageBox(this,
                             QStringLiteral("Error occurred in sizing images. Cannot continue"));
        return false;
    }
    // The single-line border goes into the picture, which keeps its exact size.
    QPixmap picture = QPixmap::fromImage(scaled);
    QPainter border(&picture);
    border.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is made one smaller: on a picture 100 wide the lines fall on columns 0 and 99.
    border.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    // Painting has to be finished before the label takes its copy of the pixmap.
    border.end();
    Pic[level - 1]->setPixmap(picture);
    return true;
}

void frmDocPreview::ShowZoomPicture() {
    for (int level = 1; level <= PreviewZoom::Levels; ++level)
        Pic[level - 1]->setVisible(level == ZoomLevel);
}

void frmDocPreview::UpdatePageButtons() {
    // The page comes from the list, not from shownPage, so the list must already stand on the new
    // page when this is called.
    const int shown = cboPageNo->currentText().toInt();
    if (TotalPages <= 1) {
        cmdPrevPage->setEnabled(false);
        cmdNextPage->setEnabled(false);
        return;
    }
    cmdPrevPage->setEnabled(shown != 1);
    cmdNextPage->setEnabled(shown != TotalPages);
}

void frmDocPreview::resizeME() {
    const int innerWidth = width();
    const int innerHeight = height();
    // In a smaller window the controls keep their last places; the subtractions below could
    // otherwise give negative sizes.
    if (innerWidth <= 105 || innerHeight <= 70)
        return;
    const int barHeight = buttonBar->sizeHint().height();
    buttonBar->setGeometry(0, 0, innerWidth, barHeight);
    const int statusHeight = stBar->sizeHint().height();
    stBar->setGeometry(0, innerHeight - statusHeight, innerWidth, statusHeight);
    const int vWidth = VScroll1->sizeHint().width();
    const int hHeight = HScroll1->sizeHint().height();
    VScroll1->setGeometry(innerWidth - vWidth, barHeight, vWidth,
                          innerHeight - statusHeight - hHeight - barHeight);
    HScroll1->setGeometry(0, innerHeight - statusHeight - hHeight, innerWidth - vWidth, hHeight);
    // The view takes what the bars leave over, so it comes after them and before the scroll
    // ranges, which depend on its size.
    PicZ->setGeometry(0, barHeight, VScroll1->x(),
                      innerHeight - statusHeight - hHeight - barHeight);

    const QSize picture = visiblePicture()->size();
    const auto fit = [](QScrollBar* scroll, int pictureLength, int viewLength) {
        if (pictureLength > viewLength) {
            // The range is the part of the picture that does not fit: 1123 pixels in a view of 500
            // give 623, a page step of 63 and a single step of 7. The added 1 keeps both steps
            // above zero for a small overhang.
            const int most = pictureLength - viewLength;
            scroll->setMaximum(most);
            scroll->setPageStep(int(most * 0.1) + 1);
            scroll->setSingleStep(int(most * 0.01) + 1);
        } else {
            scroll->setMaximum(0);
        }
    };
    fit(VScroll1, picture.height(), PicZ->height());
    fit(HScroll1, picture.width(), PicZ->width());
    // Each call puts the horizontal position back to the middle. The vertical one is kept as far
    // as the new range allows.
    HScroll1->setValue(HScroll1->maximum() / 2);
    // Comes last, because a bar whose value was just cut to 0 has moved its picture to the left
    // edge. It agrees with the bar when the picture is wider than the view: 794 in 500 gives a
    // value of 147 and x = 250 - 397 = -147.
    for (QLabel* each : Pic)
        each->move(PicZ->width() / 2 - each->width() / 2, each->y());
}

void frmDocPreview::vScroll() {
    visiblePicture()->move(visiblePicture()->x(), -VScroll1->value());
}

void frmDocPreview::hScroll() {
    visiblePicture()->move(-HScroll1->value(), visiblePicture()->y());
}

void frmDocPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    resizeME();
}

void frmDocPreview::choosePage(int page) {
    // The list counts from 0 and pages from 1. Setting the index does not call the handler, hence
    // the direct call after it.
    cboPageNo->setCurrentIndex(page - 1);
    cboPageNo_Click();
}

void frmDocPreview::cboPageNo_Click() {
    // Without pages the loading ended early, and there is nothing to draw.
    if (!pages)
        return;
    const int page = cboPageNo->currentIndex() + 1;
    panel1->setText(QStringLiteral("Page ") + cboPageNo->currentText());
    UpdatePageButtons();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FormPreviewPage(page);
    for (int level = 1; level <= PreviewZoom::Levels; ++level) {
        // A page key handled here can turn the page again within this loop. That inner call
        // remakes every level, and the rest of this loop then works from the newer PicX, so the
        // levels end on the same page.
        letEventsRun();
        if (!ScaleImage(level)) {
            QApplication::restoreOverrideCursor();
            return;
        }
    }
    visiblePicture()->hide();
    visiblePicture()->show();
    QApplication::restoreOverrideCursor();
}

void frmDocPreview::cmdPrevPage_Click() {
    const int shown = cboPageNo->currentIndex() + 1;
    // Page Up reaches this slot even while the button is disabled, so the range is tested here
    // too.
    if (TotalPages <= 1 || shown <= 1)
        return;
    choosePage(shown - 1);
}

void frmDocPreview::cmdNextPage_Click() {
    const int shown = cboPageNo->currentIndex() + 1;
    if (TotalPages <= 1 || shown >= TotalPages)
        return;
    choosePage(shown + 1);
}

void frmDocPreview::setZoomLevel(int level) {
    // Set before the calls below: ShowZoomPicture() picks the label by it, and resizeME() then
    // fits the scroll bars to the picture on show. The zoom list is left alone, so callers keep it
    // in step.
    ZoomLevel = level;
    const PreviewZoom::Buttons enabled = PreviewZoom::buttons(level);
    cmdZoomIn->setEnabled(enabled.zoomIn);
    cmdZoomOut->setEnabled(enabled.zoomOut);
    ShowZoomPicture();
    resizeME();
}

void frmDocPreview::cboScale_Click() {
    const int level = PreviewZoom::levelOf(cboScale->currentText());
    if (level > 0)
        setZoomLevel(level);
}

void frmDocPreview::cmdZoomIn_Click() {
    // The wheel loop can call this more often than there are levels left; the surplus calls end
    // here.
    if (ZoomLevel == 1)
        return;
    cboScale->setCurrentIndex(PreviewZoom::zoomIn(ZoomLevel) - 1);
    setZoomLevel(PreviewZoom::zoomIn(ZoomLevel));
}

void frmDocPreview::cmdZoomOut_Click() {
    if (ZoomLevel == PreviewZoom::Levels)
        return;
    cboScale->setCurrentIndex(PreviewZoom::zoomOut(ZoomLevel) - 1);
    setZoomLevel(PreviewZoom::zoomOut(ZoomLevel));
}

void frmDocPreview::showFirstPage() {
    // The Home and End keys work in a window that failed to load as well, where the list has no
    // page to choose.
    if (TotalPages > 0)
        choosePage(1);
}

void frmDocPreview::showLastPage() {
    if (TotalPages > 0)
        choosePage(TotalPages);
}

bool frmDocPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && TotalPages > 0) {
        // The labels and the grey area would each see the same turn on its way up to the dialog.
        // Handling it at the first of them and returning true makes one notch count once.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDocPreview::wheelEvent(QWheelEvent* event) {
    if (TotalPages == 0)
        return QDialog::wheelEvent(event);
    event->accept();
    // Turns are summed because fine wheels and touchpads send less than the 120 units of a full
    // notch: with Ctrl held, three turns of 40 make one zoom level.
    wheelTurn += event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // One zoom level a notch.
        for (; wheelTurn >= 120; wheelTurn -= 120)
            cmdZoomIn_Click();
        for (; wheelTurn <= -120; wheelTurn += 120)
            cmdZoomOut_Click();
        return;
    }
    const int pixels = wheelTurn / 2; // 60 pixels a notch
    // What the halving drops is kept for the next event: 15 units scroll 7 pixels and leave 1.
    wheelTurn -= pixels * 2;
    if (pixels != 0)
        scrollOrTurn(-pixels);
}

// Scrolls the page; a page already scrolled to its end gives way to the
// next (or the previous) page.
void frmDocPreview::scrollOrTurn(int pixels) {
    const int shown = cboPageNo->currentIndex() + 1;
    // A page that fits the view has a maximum of 0, so it is at both ends at once and each scroll
    // in either direction turns the page.
    if (pixels > 0 && VScroll1->value() >= VScroll1->maximum()) {
        if (shown < TotalPages) {
            choosePage(shown + 1);
            VScroll1->setValue(0);
        }
        return;
    }
    if (pixels < 0 && VScroll1->value() <= 0) {
        if (shown > 1) {
            choosePage(shown - 1);
            // Going back enters the previous page at its bottom, so reading upwards goes on
            // without a jump.
            VScroll1->setValue(VScroll1->maximum());
        }
        return;
    }
    // The bar clamps the sum, so the end of a page is shown before it is left: from 600 of 623 a
    // notch stops at 623, and the next one turns the page.
    VScroll1->setValue(VScroll1->value() + pixels);
}

void frmDocPreview::cmdPrint_Click() {
    // Prints the document shown, never one that took its window since.
    if (document && !documentClosed)
        modPrint::printText(document);
    // The preview closes whether or not anything was printed.
    accept();
}
