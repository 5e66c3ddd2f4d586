/*
 * Sets up a fixed-width strip with its own font and palette, and leaves drawing the text to
 * DrawBannerText at each repaint.
 */
#include "BannerPicture.h"

#include "modRotateText.h"

#include <QPainter>

BannerPicture::BannerPicture(const QString& text, QWidget* parent)
    : QWidget(parent), bannerText(text) {
    setObjectName(QStringLiteral("picBorder"));
    QFont bannerFont = font();
    bannerFont.setPointSize(18);
    setFont(bannerFont);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    // The title runs rotated, so the strip's width follows from the font's line height, plus 12
    // pixels.
    setFixedWidth(QFontMetrics(bannerFont).height() + 12);
    setAccessibleName(text);
}

void BannerPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawBannerText(this, painter, bannerText);
}
