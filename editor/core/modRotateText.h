#pragma once

#include <QString>

class QPainter;
class QWidget;

// Draws a dialog's title on its left banner strip `picBorder`: the banner's font
// at its point size, rotated to read upwards from 100 twips above the bottom.
void DrawBannerText(QWidget* picture, QPainter& painter, const QString& text);
