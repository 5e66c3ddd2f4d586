#pragma once

#include <QString>

class QWidget;

// Opens a file, a web address or a "mailto:" address with the program the
// desktop associates with it. Returns whether the desktop took the request.
bool OpenWithDefaultProgram(const QString& target);

// The same for alert sounds: nothing for an empty target, otherwise the
// started program is asked to stay minimised. `owner` may be null.
void OpenWithDefaultProgram(const QString& target, QWidget* owner);
