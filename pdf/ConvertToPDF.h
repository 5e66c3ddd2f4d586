#pragma once

// One text-to-PDF conversion job, on the standard library alone.

#include <functional>
#include <string>

namespace pdf {

struct ConversionSettings {
    std::string author, creator, keywords, subject, title; // UTF-8 or Windows-1252
    std::string fontName = "Times-Roman";
    int fontSize = 10;      // points
    int rotation = 0;       // degrees, written as /Rotate
    float pageWidth = 8.5f; // inches
    float pageHeight = 11.0f;
    // "YYYYMMDDHHNNSS"; empty: the local time when the job starts.
    std::string creationDate;
};

// Receives every message the job reports (each stands for an OK message box).
using MessageSink = std::function<void(const std::string& message)>;

// Converts the text file `filename` into the PDF file `outputfile`. Returns true
// when the PDF was produced: the input existed and no step reported an error.
bool ConvertToPDF(const std::string& filename, const std::string& outputfile,
                  const ConversionSettings& settings, const MessageSink& report);

// True when the file's length can be read and is greater than zero.
bool FileExists(const std::string& filename);

} // namespace pdf
