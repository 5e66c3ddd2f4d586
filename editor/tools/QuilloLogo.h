#pragma once

#include <QPixmap>

class QPainter;

// The product logo: a sheet of paper with written lines and a quill, drawn at any size.
QPixmap quilloLogo(int size);
// Paints the logo on a 64 x 64 square at the painter's origin (the installed icons use it).
void paintQuilloLogo(QPainter& painter);
