/*
 * Turns a byte string or an input file into a Conversion, which carries the verdict, the messages
 * and the output's bytes, so a test can still use them after the file on disk is replaced.
 * convertText writes the input and hands over to convertFile, which calls the converter.
 * pageSegments then reads the bytes, while qpdfErrors gives the file to the qpdf program.
 */
#pragma once

// Runs conversions into a temporary folder and reads back what they wrote.

#include "ConvertToPDF.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct Conversion {
    bool ok = false;
    QStringList messages;
    // What stood at outputPath after the run, even when ok is false; empty if it could not be
    // opened.
    QByteArray pdf;
    QString outputPath;
};

inline pdf::ConversionSettings defaultSettings() {
    pdf::ConversionSettings settings;
    settings.creator = "Vantu PDF Converter v2.0";
    // A fixed time keeps two runs over the same input byte for byte comparable.
    settings.creationDate = "20261215093000";
    return settings;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline Conversion convertFile(const QString& input, const QString& output,
                              const pdf::ConversionSettings& settings = defaultSettings()) {
    Conversion result;
    result.outputPath = output;
    result.ok = pdf::ConvertToPDF(
        QFile::encodeName(input).toStdString(), QFile::encodeName(output).toStdString(), settings,
        [&](const std::string& message) { result.messages << QString::fromStdString(message); });
    QFile file(output);
    if (file.open(QIODevice::ReadOnly))
        result.pdf = file.readAll();
    return result;
}

// Reuses in.txt and out.pdf in dir, so each call replaces the files of the one before.
inline Conversion convertText(const QTemporaryDir& dir, const QByteArray& text,
                              const pdf::ConversionSettings& settings = defaultSettings()) {
    writeFile(dir.filePath("in.txt"), text);
    return convertFile(dir.filePath("in.txt"), dir.filePath("out.pdf"), settings);
}

// The text segments of each page, in order, as written between "T* (" and "\r\n) Tj".
inline QList<QList<QByteArray>> pageSegments(const QByteArray& pdf) {
    QList<QList<QByteArray>> pages;
    for (qint64 at = pdf.indexOf("stream\rBT\r"); at >= 0;
         at = pdf.indexOf("stream\rBT\r", at + 1)) {
        const qint64 end = pdf.indexOf("\rET\r", at);
        QList<QByteArray> segments;
        for (qint64 s = pdf.indexOf("T* (", at); s >= 0 && s < end;
             s = pdf.indexOf("T* (", s + 1)) {
            const qint64 close = pdf.indexOf("\r\n) Tj\r", s);
            // Skips the four bytes of "T* (" and stops before the CR LF, so "T* (abcde\r\n) Tj"
            // gives "abcde". Escapes stay as written, and the page number is left out because no
            // "T* " precedes it.
            segments << pdf.mid(s + 4, close - s - 4);
            s = close;
        }
        pages << segments;
    }
    return pages;
}

// Runs qpdf --check; returns its output when it finds an error, else empty.
inline QString qpdfErrors(const QString& path) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    // Also false when qpdf cannot be started, so a missing program fails the test.
    if (!qpdf.waitForFinished(60000))
        return "qpdf did not finish";
    // Exit 0: no problems; 3: warnings only; 2: errors.
    if (qpdf.exitCode() == 0 || qpdf.exitCode() == 3)
        return QString();
    return QString::fromLocal8Bit(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
}
