/*
 * Polls the clipboard once a second and shows which formats it holds, along with its text or
 * picture. The constructor builds the window, fills it through GetClipData() and then starts the
 * timer that repeats that call. GetClipData() asks holdsFormat() about each format code, colours
 * the labels and shows or hides the two content widgets. showClipViewer() reuses an open window
 * through a guarded pointer that loaded() also reads.
 */
#include "frmClipViewer.h"

#include "BannerPicture.h"
#include "EditorFrame.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the closed window is deleted, so the next showClipViewer() builds a
// new one.
QPointer<frmClipViewer> clipViewerWindow;

// Same order as FormatCodes: label 2 reads Bitmap and is coloured by code 2, label 4 reads DIB and
// uses code 8.
const char* const formatLabels[] = {"Link", "Text", "Bitmap", "Metafile", "DIB", "Palette"};

} // namespace

frmClipViewer::frmClipViewer(EditorFrame* main)
    : QWidget(main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmClipViewer"));
    setWindowTitle(QStringLiteral("ClipBoard"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picBorder = new BannerPicture(QStringLiteral("Quillo ClipViewer"));
    auto* labels = new QVBoxLayout;
    labels->setContentsMargins(8, 8, 8, 8);
    for (int i = 0; i < 6; ++i) {
        lblFormat[i] = new QLabel(QString::fromLatin1(formatLabels[i]));
        lblFormat[i]->setObjectName(QStringLiteral("lblFormat%1").arg(i));
        lblFormat[i]->setAccessibleDescription(QStringLiteral("Clipboard format, black when held"));
        labels->addWidget(lblFormat[i]);
    }
    labels->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picBorder);
    layout->addLayout(labels);
    layout->addStretch(1);

    // Placed by hand: the picture lies under the text box.
    picBitmap = new QLabel(this);
    picBitmap->setObjectName(QStringLiteral("picBitmap"));
    picBitmap->setAccessibleName(QStringLiteral("Clipboard picture"));
    picBitmap->hide();
    txtClipboardText = new QPlainTextEdit(this);
    txtClipboardText->setObjectName(QStringLiteral("txtClipboardText"));
    txtClipboardText->setAccessibleName(QStringLiteral("Clipboard text"));
    txtClipboardText->setReadOnly(true);
    txtClipboardText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtClipboardText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtClipboardText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtClipboardText->hide();

    setFixedSize(420, 240);
    // The content starts where the label column ends. The layout spacing is 0, so the two widths
    // simply add up: a banner of 40 and labels of 70 give 110.
    const int left = picBorder->width() + labels->sizeHint().width();
    txtClipboardText->move(left, 0);
    picBitmap->move(left, 0);

    tmrCheckClip = new QTimer(this);
    tmrCheckClip->setInterval(1000);
    connect(tmrCheckClip, &QTimer::timeout, this, &frmClipViewer::GetClipData);
    // Fills the window now, because the timer's first tick comes a full second later.
    GetClipData();
    tmrCheckClip->start();
}

frmClipViewer* frmClipViewer::loaded() {
    return clipViewerWindow;
}

frmClipViewer* frmClipViewer::showClipViewer(EditorFrame* main) {
    if (!clipViewerWindow)
        clipViewerWindow = new frmClipViewer(main);
    clipViewerWindow->show();
    clipViewerWindow->raise();
    clipViewerWindow->activateWindow();
    return clipViewerWindow;
}

bool frmClipViewer::holdsFormat(const QMimeData* data, int formatCode) {
    // No clipboard data counts as holding nothing, which also keeps GetClipData() from using a
    // null pointer.
    if (!data)
        return false;
    switch (formatCode) {
    case -16640:
        return data->hasUrls();
    case 1:
        return data->hasText();
    case 2:
    case 8:
        return data->hasImage();
    default:
        return false;
    }
}

void frmClipViewer::GetClipData() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    for (int i = 0; i < 6; ++i) {
        QPalette colours = lblFormat[i]->palette();
        colours.setColor(QPalette::WindowText,
                         holdsFormat(data, FormatCodes[i]) ? QColor(0, 0, 0) : QColor(0x808080));
        lblFormat[i]->setPalette(colours);
    }
    if (holdsFormat(data, 1)) {
        // Set only when it changed, so the reader's place in the text stays.
        const QString text = data->text();
        if (txtClipboardText->toPlainText() != text)
            txtClipboardText->setPlainText(text);
        txtClipboardText->show();
    } else {
        txtClipboardText->hide();
    }
    if (holdsFormat(data, 2)) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        picBitmap->setPixmap(QPixmap::fromImage(image));
        picBitmap->resize(image.size());
        picBitmap->show();
    } else {
        picBitmap->hide();
    }
    // Both widgets start at the same corner, so with text and an image on the clipboard the text
    // box covers the picture.
    txtClipboardText->raise();
}

void frmClipViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The constructor's move() set x, and here the box takes the rest of the window: with left at
    // 110 and a width of 420 it becomes 310 wide. The lower bound keeps a minimum width should
    // left come close to the window's width.
    const int left = txtClipboardText->x();
    txtClipboardText->setGeometry(left, 0, qMax(Twips::toPixels(this, 120), width() - left),
                                  height());
}
