#pragma once

#include <QWidget>

// The grey strip `picBorder` at the left edge of a dialog, carrying its rotated title.
class BannerPicture : public QWidget {
    Q_OBJECT
public:
    explicit BannerPicture(const QString& text, QWidget* parent = nullptr);
    QString text() const { return bannerText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString bannerText;
};
