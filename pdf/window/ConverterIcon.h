#pragma once

class QIcon;
class QPainter;
class QPixmap;

// The converter's own icon, drawn in code: a page of text with a red PDF band.
QPixmap converterPixmap(int size);
QIcon converterIcon();
// Paints the icon on a 48 x 48 square at the painter's origin (the installed icons use it).
void paintConverterIcon(QPainter& painter);
