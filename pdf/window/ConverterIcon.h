#pragma once

class QIcon;
class QPixmap;

// The converter's own icon, drawn in code: a page of text with a red PDF band.
QPixmap converterPixmap(int size);
QIcon converterIcon();
