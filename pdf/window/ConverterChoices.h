#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pdf {
struct ConversionSettings;
}

// Everything the converter window lets the user choose, as the window shows it:
// the five information texts, the two file names and the item text of each list.
struct ConverterChoices {
    QString author, creator, keywords, subject, title;
    QString inputFile, outputFile;
    QString font;
    QString fontSize;
    QString rotation;
    QString pageSize;

    // The window's defaults, with the creator text of the given program version.
    static ConverterChoices defaults(const QString& version);

    // The fixed lists, in the order the window fills them.
    static QStringList fontItems();
    static QStringList fontSizeItems();
    static QStringList rotationItems();
    static QStringList pageSizeItems();

    // "Vantu PDF Converter v2.0" for the version "2.0"; also the window caption.
    static QString creatorText(const QString& version);

    // The numeric value of the longest prefix that reads as a decimal number
    // with a period: 8.5 from "8.5\" x 11\"", 10 from "10pt"; 0 when none.
    static double leadingNumber(const QString& text);

    // Page width and height in inches of a page size item: the leading number,
    // and the number in its last three characters.
    static double pageWidth(const QString& pageSizeItem);
    static double pageHeight(const QString& pageSizeItem);

    // The output proposed after choosing an input: the path without its last
    // three characters followed by "pdf".
    static QString browsedOutputName(const QString& inputPath);
    // The output of a command-line conversion: the path without its last four
    // characters followed by ".pdf".
    static QString commandLineOutputName(const QString& inputPath);

    // Both file names are filled in (the job itself judges the files).
    bool hasFileNames() const { return !inputFile.isEmpty() && !outputFile.isEmpty(); }

    // The job's settings: texts as UTF-8, list items as numbers, the creation
    // date from `creation` as "YYYYMMDDHHNNSS".
    pdf::ConversionSettings toConversionSettings(const QDateTime& creation) const;
};
