/*
 * Supplies the texts of the converter window's lists and turns the chosen texts into the values of
 * a conversion job. leadingNumber() reads the numbers back out of the display text, so the wording
 * of an item is also its data. Output names are derived from the input path by counting
 * characters, without looking for a dot.
 */
#include "ConverterChoices.h"

#include "ConvertToPDF.h"

namespace {

QString withoutLast(const QString& text, int count) {
    // A text shorter than `count` gives ""; left() with a negative length would return the whole
    // text.
    return text.left(qMax(0, int(text.size()) - count));
}

} // namespace

// The list texts have to match an item exactly, because the window selects by text. The file names
// and the remaining texts stay empty.
ConverterChoices ConverterChoices::defaults(const QString& version) {
    ConverterChoices choices;
    choices.creator = creatorText(version);
    choices.font = QStringLiteral("Times-Roman");
    choices.fontSize = QStringLiteral("10pt");
    choices.rotation = QStringLiteral("0°");
    choices.pageSize = QStringLiteral("8.5\" x 11\"");
    return choices;
}

QStringList ConverterChoices::fontItems() {
    return {QStringLiteral("Courier"), QStringLiteral("Times-Roman"), QStringLiteral("Arial")};
}

QStringList ConverterChoices::fontSizeItems() {
    return {QStringLiteral("8pt"),  QStringLiteral("10pt"), QStringLiteral("12pt"),
            QStringLiteral("14pt"), QStringLiteral("16pt"), QStringLiteral("18pt"),
            QStringLiteral("20pt")};
}

QStringList ConverterChoices::rotationItems() {
    return {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
            QStringLiteral("360°")};
}

QStringList ConverterChoices::pageSizeItems() {
    return {QStringLiteral("8.5\" x 11\""), QStringLiteral("8.5\" x 14\""),
            QStringLiteral("14\" x 11\"")};
}

QString ConverterChoices::creatorText(const QString& version) {
    return QStringLiteral("Vantu PDF Converter v") + version;
}

double ConverterChoices::leadingNumber(const QString& text) {
    int end = 0;
    bool seenPeriod = false;
    while (end < text.size()) {
        const QChar c = text.at(end);
        // A second period ends the number, so "1.2.3" reads as 1.2.
        if (c == QLatin1Char('.') && !seenPeriod)
            seenPeriod = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        ++end;
    }
    return text.left(end).toDouble(); // "" and "." read as 0
}

double ConverterChoices::pageWidth(const QString& pageSizeItem) {
    return leadingNumber(pageSizeItem);
}

double ConverterChoices::pageHeight(const QString& pageSizeItem) {
    // The item 8.5" x 11" ends in 11", which reads as 11. The height needs two digits: with one,
    // the three characters would start with a space and read as 0.
    return leadingNumber(pageSizeItem.right(3));
}

QString ConverterChoices::browsedOutputName(const QString& inputPath) {
    // "notes.txt" becomes "notes." and then "notes.pdf"; the dot is the input's own.
    return withoutLast(inputPath, 3) + QStringLiteral("pdf");
}

QString ConverterChoices::commandLineOutputName(const QString& inputPath) {
    return withoutLast(inputPath, 4) + QStringLiteral(".pdf");
}

pdf::ConversionSettings ConverterChoices::toConversionSettings(const QDateTime& creation) const {
    pdf::ConversionSettings settings;
    settings.author = author.toStdString();
    settings.creator = creator.toStdString();
    settings.keywords = keywords.toStdString();
    settings.subject = subject.toStdString();
    settings.title = title.toStdString();
    settings.fontName = font.toStdString();
    settings.fontSize = int(leadingNumber(fontSize));
    settings.rotation = int(leadingNumber(rotation));
    settings.pageWidth = float(pageWidth(pageSize));
    settings.pageHeight = float(pageHeight(pageSize));
    // MM is the month and mm the minute; the parts are padded with zeros, which keeps the length
    // fixed.
    settings.creationDate = creation.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    return settings;
}
