#pragma once

#include <QString>

// The editor's own version numbers.
namespace EditorVersion {

constexpr int Major = 1;
constexpr int Minor = 0;
constexpr int Revision = 0;

// "1.0", as the about window and the converter's creator text show it.
inline QString shortText() {
    return QString::number(Major) + QLatin1Char('.') + QString::number(Minor);
}

// "1.0.0", as the splash window shows it.
inline QString fullText() {
    return shortText() + QLatin1Char('.') + QString::number(Revision);
}

} // namespace EditorVersion
