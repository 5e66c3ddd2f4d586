#pragma once

#include "RowCounts.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <array>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class TextContent;

// The laid-out lines of a text, one QTextLayout per logical line, made on
// first use and kept for the most recently used lines only (a view lays out
// the lines it shows, never the whole text).
//
// Every row of a line is one row height tall, at y = row * rowHeight() in the
// line's layout, so a line is rows() * rowHeight() pixels high. Lines wrap at
// wrapWidth() pixels when it is positive.
class LineLayoutCache {
public:
    explicit LineLayoutCache(std::size_t capacity = 1024);

    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    // Tab stops every `pixels`; until set, every 8 spaces of the font.
    void setTabDistance(qreal pixels);
    qreal tabDistance() const { return m_tabDistance; }
    // 0 or less: no wrapping.
    void setWrapWidth(qreal pixels);
    qreal wrapWidth() const { return m_wrapWidth; }
    int rowHeight() const { return m_rowHeight; }

    // Text being composed by an input method, shown inside line `line` at
    // `column` with `formats` (positions in `text`; an empty text removes it).
    void setPreedit(qint64 line, int column, const QString& text,
                    const QList<QTextLayout::FormatRange>& formats);

    // The layout of line `line` of `content`, valid until the next call.
    QTextLayout* layout(const TextContent& content, qint64 line);
    // Number of rows line `line` takes. When wrapping, each line's count is
    // kept after its first layout (until an edit of the line or a change of
    // the font, tabs or width), so counting the rows of the whole text lays
    // out each line once, not on every count.
    int rows(const TextContent& content, qint64 line);
    // Counts the rows of the lines in [first, last) not counted yet, in one
    // pass over their text and without laying them out: a line whose
    // characters' widths surely fit the width takes one row; the rows of
    // the others are estimated from their width until refineRows or a
    // layout counts them exactly.
    void countRows(const TextContent& content, qint64 first, qint64 last);
    // The rows of lines [first, last), estimates included.
    qint64 rowsIn(const TextContent& content, qint64 first, qint64 last);
    // From line `line` on, passes the whole lines whose rows, as counted
    // (estimates included), `rows` holds, taking them off `rows`; returns
    // the line reached. Stops at the last line and at a line being composed.
    qint64 skipRows(const TextContent& content, qint64 line, qint64& rows);
    // The rows of the whole text (its lines when not wrapping), estimates
    // included.
    qint64 totalRows(const TextContent& content);
    // Whether some lines' rows are estimated only.
    bool hasEstimates() const;
    // Lays out estimated lines for about `milliseconds` to count them
    // exactly; true while estimates remain.
    bool refineRows(const TextContent& content, int milliseconds);

    // Follows an edit of lines [first, last] (numbers before it) that changed
    // the number of lines by `delta`.
    void linesChanged(qint64 first, qint64 last, qint64 delta);
    void clear();

    // The widest line laid out so far, in pixels.
    qreal widestLine() const { return m_widest; }
    // Layouts made since the cache was created (for tests and benchmarks).
    qint64 layoutsMade() const { return m_layoutsMade; }

private:
    struct Entry {
        qint64 line;
        std::unique_ptr<QTextLayout> layout;
    };
    using Lru = std::list<Entry>;

    std::unique_ptr<QTextLayout> makeLayout(const TextContent& content, qint64 line);
    void drop(qint64 line);
    void sizeRowCounts(const TextContent& content);
    // Counts line `line`, whose text is `text`: one row for certain when its
    // characters all have a known advance and their sum, with room to spare
    // for kerning and every tab taken to its next stop, fits the width;
    // otherwise an estimate from that width.
    void countByWidth(qint64 line, QStringView text);
    int estimatedRows(qint64 characters) const;
    int measure(const TextContent& content, qint64 line);

    std::size_t m_capacity;
    RowCounts m_rowCounts; // per line when wrapping
    // Advance of each Latin-1 character in the font; negative for control
    // characters, whose width a layout decides.
    std::array<qreal, 256> m_advances{};
    qreal m_widestAdvance = 0;
    qreal m_averageAdvance = 1;
    qreal m_wideAdvance = 0; // taken for characters beyond Latin-1
    qint64 m_refineFrom = 0; // where refineRows goes on
    Lru m_lru;               // most recently used first
    std::unordered_map<qint64, Lru::iterator> m_index;
    QFont m_font;
    qreal m_tabDistance = 0;
    bool m_tabDistanceSet = false;
    qreal m_wrapWidth = 0;
    int m_rowHeight = 1;
    qreal m_widest = 0;
    qint64 m_layoutsMade = 0;
    qint64 m_preeditLine = -1;
    int m_preeditColumn = 0;
    QString m_preeditText;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
