#pragma once

class QWidget;

// Screen lengths the windows give in twips: 1440 per inch of the screen's
// logical resolution.
namespace Twips {

int toPixels(const QWidget* widget, int twips);

} // namespace Twips
