#pragma once

class QWidget;

// Shared window habits of the agenda windows.
namespace WindowPlacement {
// Fixes the window at its natural size and centres it on the screen.
void fixAndCentre(QWidget* window);
// Called when the window was minimised: hides it instead (the tray shows it again).
void hideInsteadOfMinimise(QWidget* window);
} // namespace WindowPlacement
