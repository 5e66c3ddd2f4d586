#pragma once

class QImage;
class QPainter;

// The agenda program's icon, drawn in code: a green book with a calendar page.
// The build saves it as BOOK02.ICO; the program draws it when that file is missing.
namespace AgendaIcon {
QImage draw(int size);
// Paints the icon on a 48 x 48 square at the painter's origin (the installed icons use it).
void paint(QPainter& p);
} // namespace AgendaIcon
