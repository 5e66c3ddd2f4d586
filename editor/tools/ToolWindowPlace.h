#pragma once

class QWidget;

// Where a tool window of the main window appears.
namespace ToolWindowPlace {

// Before a tool window is shown for the first time: centred over the main
// window, never at the screen's corner over the main menu bar. Later shows
// leave it where the user put it.
void placeAtFirstShow(QWidget* window, const QWidget* main);

} // namespace ToolWindowPlace
