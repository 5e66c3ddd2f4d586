#pragma once

// The conversion settings the PDF fuzz target and the corpus test use for an
// input text: a choice of font, size, rotation and page picked from its
// bytes, so the corpus covers them all and a saved input converts the same.

#include "ConvertToPDF.h"

#include <QByteArray>

inline pdf::ConversionSettings corpusSettings(const QByteArray& text) {
    unsigned sum = 0;
    for (char c : text)
        sum = sum * 31 + static_cast<unsigned char>(c);
    static const char* fonts[] = {"Courier", "Times-Roman", "Arial", "Helvetica-Bold"};
    static const int sizes[] = {8, 10, 12, 14, 16, 18, 20};
    static const int rotations[] = {0, 90, 180, 270};
    static const float pages[][2] = {{8.5f, 11.f}, {8.5f, 14.f}, {14.f, 11.f}, {8.27f, 11.69f}};
    pdf::ConversionSettings settings;
    settings.creator = "Vantu PDF Converter v2.0";
    settings.creationDate = "20261215093000";
    settings.fontName = fonts[sum % 4];
    settings.fontSize = sizes[(sum / 4) % 7];
    settings.rotation = rotations[(sum / 28) % 4];
    settings.pageWidth = pages[(sum / 112) % 4][0];
    settings.pageHeight = pages[(sum / 112) % 4][1];
    settings.title = text.left(40).toStdString();
    return settings;
}
