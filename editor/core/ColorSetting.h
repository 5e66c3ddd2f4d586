#pragma once

#include <QColor>
#include <QString>

// Colours are stored as the decimal text of a signed 32-bit value: 0x00BBGGRR for
// a plain colour, or a system colour index in the low byte when the top bit is set.
namespace ColorSetting {

QColor toColor(const QString& stored, const QColor& fallback = Qt::black);
QString fromColor(const QColor& color);

} // namespace ColorSetting
