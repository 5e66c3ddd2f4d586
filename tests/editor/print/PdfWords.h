/*
 * Runs pdftotext on a PDF and turns its output into page sizes and words, which tests look up by
 * their exact text. Tags are taken in the order of the output: a page tag adds a size, and the
 * words after it belong to that page. Callers check ok first, since a failed run gives empty
 * lists.
 */
#pragma once

// The words of a PDF file with their boxes in points, read with
// `pdftotext -bbox` (poppler-utils).

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

struct PdfWord {
    int page = 0; // 1-based
    QRectF box;
    QString text;
};

struct PdfWords {
    QList<QSizeF> pages;
    QList<PdfWord> words;
    bool ok = false;

    static PdfWords read(const QString& pdf) {
        PdfWords result;
        QProcess tool;
        tool.start("pdftotext", {"-bbox", pdf, "-"});
        // A tool that cannot start, takes longer than 60 seconds or exits with an error leaves ok
        // false.
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
            return result;
        const QString html = QString::fromUtf8(tool.readAllStandardOutput());
        static const QRegularExpression tag(
            R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" )re"
            R"re(yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const auto match = it.next();
            if (!match.captured(1).isEmpty()) {
                result.pages << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
                continue;
            }
            PdfWord word;
            // The pages met so far give the number: words after the second page tag get 2.
            word.page = int(result.pages.size());
            word.box.setCoords(match.captured(3).toDouble(), match.captured(4).toDouble(),
                               match.captured(5).toDouble(), match.captured(6).toDouble());
            word.text = match.captured(7).replace("&amp;", "&");
            result.words << word;
        }
        result.ok = true;
        return result;
    }

    QList<PdfWord> find(const QString& text) const {
        QList<PdfWord> found;
        for (const PdfWord& word : words)
            if (word.text == text)
                found << word;
        return found;
    }
};
