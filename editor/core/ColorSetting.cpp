#include "ColorSetting.h"

#include <QGuiApplication>
#include <QPalette>

namespace ColorSetting {

namespace {

// The desktop's colour for a system colour index of the stored form.
QColor systemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window background
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    default: // menu bar, active border and the other frame colours
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toColor(const QString& stored, const QColor& fallback) {
    bool ok = false;
    const qint64 wide = stored.trimmed().toLongLong(&ok);
    if (!ok || wide < INT32_MIN || wide > UINT32_MAX)
        return fallback;
    const quint32 value = quint32(wide);
    if (value & 0x80000000u)
        return systemColor(int(value & 0xFF));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString fromColor(const QColor& color) {
    const qint32 value = color.red() | (color.green() << 8) | (color.blue() << 16);
    return QString::number(value);
}

} // namespace ColorSetting
