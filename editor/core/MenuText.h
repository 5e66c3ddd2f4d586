#pragma once

#include <QString>

// Menus, tabs and buttons read "&" as the mark of an Alt+letter shortcut. A
// caption built from a file name shows the name as it is: its "&" is doubled.
inline QString literalMenuText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
