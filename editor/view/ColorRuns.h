#pragma once

#include <QColor>
#include <QList>

// Foreground colours laid over stretches of the text ("Mark" highlights, a
// document's own text colour), in logical positions.
//
// The runs are kept sorted and apart; setting a run over others cuts them.
// An edit moves them as a rich text box moves formatted text: runs after it
// shift, removed text takes its colour with it, and inserted text takes the
// colour of the character before it (or of the first character at position 0).
// The list is implicitly shared, so keeping a copy in an undo step is O(1).
struct ColorRun {
    qint64 start = 0;
    qint64 length = 0;
    QColor color;

    qint64 end() const { return start + length; }
    bool operator==(const ColorRun& other) const {
        return start == other.start && length == other.length && color == other.color;
    }
};

class ColorRuns {
public:
    ColorRuns() = default;
    // `runs` in any order; later runs win where they overlap earlier ones.
    explicit ColorRuns(const QList<ColorRun>& runs);

    const QList<ColorRun>& runs() const { return m_runs; }
    bool isEmpty() const { return m_runs.isEmpty(); }
    void clear() { m_runs.clear(); }

    // Colours `length` characters at `start`, over whatever was there.
    void set(qint64 start, qint64 length, const QColor& color);
    // Follows an edit that put `added` characters in place of `removed` at `pos`.
    void edited(qint64 pos, qint64 removed, qint64 added);
    // The runs that touch [start, start + length), clipped to it.
    QList<ColorRun> within(qint64 start, qint64 length) const;

private:
    // Index of the first run that ends after `pos`.
    qsizetype firstEndingAfter(qint64 pos) const;
    // Removes [start, end) from every run, splitting a run that spans it.
    void cut(qint64 start, qint64 end);
    // Gives `added` characters inserted at `pos` the colour of the one before.
    void growOver(qint64 pos, qint64 added);

    QList<ColorRun> m_runs;
};
