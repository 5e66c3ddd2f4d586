#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <vector>

class QPainter;
class QPaintDevice;
class QRectF;

// The one format-range routine of printing and the preview.
//
// Holds the composed print text (logical positions: CR LF counts two) and
// lays it out in whole lines of one font, measured on one paint device (the
// printer), so printing and the preview break lines and pages alike. A call
// fills one text rectangle from a start position and returns the first
// character it did not place; it always places at least one line or returns
// NoProgress, so a page loop built on it cannot run forever. A paragraph cut
// by a page break is laid out again from the cut, which gives the same lines.
//
// Counting (no painter) skips the full layout of a paragraph that surely
// makes one line of the font's own height: only the primary font's
// characters of simple scripts, whose advances with a margin for kerning
// add up to less than the width. Every other paragraph is laid out as drawn.
class FormatRange {
public:
    static constexpr int NoProgress = -1;

    // `pieceLength`: how much of a long paragraph is laid out at a time.
    FormatRange(const QString& text, const QFont& font, QPaintDevice* measure,
                int pieceLength = 8192);

    int textLength() const { return length; }

    // Tab stops every `points` (1/72 inch) on the page; by default every
    // eight spaces of the font.
    void setTabStopPoints(qreal points);
    // Lays out every paragraph in full, also when counting (for tests).
    void setShortcuts(bool on) { shortcuts = on; }

    // Lays out whole lines from `first` into `rect` (pixels of the measuring
    // device). Draws them with `painter` when it is given; the painter maps
    // the measuring device's pixels onto its own device. Returns the first
    // character not placed (the text length when all is placed), or
    // NoProgress when not one line fits.
    int format(int first, const QRectF& rect, QPainter* painter = nullptr) const;

private:
    int paragraphAt(int position) const;
    int paragraphLength(int paragraph) const;
    bool surelyOneLine(int paragraph, qreal width) const;
    qreal advance(QChar c) const;

    QString text;
    QList<int> starts; // logical position of each paragraph
    int length = 0;
    QFont font;
    QPaintDevice* device = nullptr;
    qreal tabStop = 0;        // in the measuring device's pixels
    qreal tabOptionScale = 1; // QTextOption's tab distance per device pixel
    qreal lineHeight = 0;     // one line of the primary font
    int chunk = 8192;
    bool shortcuts = true;
    mutable std::vector<qreal> advances; // simple-script characters; < 0: unknown
};
