/*
 * Lays out logical lines as rows of text and answers how many rows a stretch of the document
 * takes. Finished layouts sit in a list ordered by last use, with an index from line number to
 * list entry; the two must change together. Row counts are kept apart from them, each unknown,
 * estimated or exact, so that a long document can be measured without laying out every line.
 * countRows() fills in unknown counts from character widths, and refineRows() later replaces
 * estimates by real layouts in short slices of time. Edits must be reported through
 * linesChanged(), while a new font, tab distance or wrap width discards everything.
 */
#include "LineLayoutCache.h"

#include "TextContent.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTextOption>

#include <climits>
#include <cmath>
#include <vector>

namespace {
// Width given to a line that does not wrap: wider than any line shown.
constexpr qreal kUnwrappedWidth = 1 << 24;
// Characters read at a time when counting the rows of many lines.
constexpr qint64 kCountWindow = 1 << 20;
} // namespace

LineLayoutCache::LineLayoutCache(std::size_t capacity) : m_capacity(capacity) {
    setFont(QFont());
}

void LineLayoutCache::setFont(const QFont& font) {
    m_font = font;
    const QFontMetricsF metrics(font);
    m_rowHeight = std::max(1, int(std::ceil(metrics.lineSpacing())));
    m_widestAdvance = 0;
    for (int c = 0; c < 256; ++c) {
        const bool printable = (c >= 0x20 && c < 0x7f) || c >= 0xa0;
        // Control characters get -1, which tells countByWidth() that their width is not known.
        m_advances[std::size_t(c)] = printable ? metrics.horizontalAdvance(QChar(c)) : -1;
        m_widestAdvance = std::max(m_widestAdvance, m_advances[std::size_t(c)]);
    }
    m_averageAdvance = std::max<qreal>(1, metrics.averageCharWidth());
    // Ideographs are about as wide as the font is high.
    m_wideAdvance = std::max(m_widestAdvance, metrics.height());
    // Eight spaces is the default tab distance; once setTabDistance() has been called, a font
    // change leaves its value alone.
    if (!m_tabDistanceSet)
        m_tabDistance = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8;
    clear();
}

void LineLayoutCache::setTabDistance(qreal pixels) {
    m_tabDistance = pixels;
    m_tabDistanceSet = true;
    clear();
}

// Zero or less turns wrapping off, and each line then counts as one row.
void LineLayoutCache::setWrapWidth(qreal pixels) {
    m_wrapWidth = pixels;
    clear();
}

void LineLayoutCache::setPreedit(qint64 line, int column, const QString& text,
                                 const QList<QTextLayout::FormatRange>& formats) {
    // The line composed so far loses its layout before m_preeditLine is overwritten, or the old
    // composed text would stay in the cache. Empty text ends the composition.
    if (m_preeditLine >= 0)
        drop(m_preeditLine);
    m_preeditLine = text.isEmpty() ? -1 : line;
    m_preeditColumn = column;
    m_preeditText = text;
    m_preeditFormats = formats;
    if (line >= 0)
        drop(line);
    // The line's rows change with the composed text.
    for (const qint64 changed : {m_preeditLine, line})
        if (changed >= 0 && changed < m_rowCounts.lines())
            m_rowCounts.forget(changed);
}

// The cache owns the layout; the pointer holds until the line is evicted, changed or cleared. The
// capacity must be at least 1, or the new entry would itself be evicted.
QTextLayout* LineLayoutCache::layout(const TextContent& content, qint64 line) {
    const auto found = m_index.find(line);
    if (found != m_index.end()) {
        // Splicing moves the list node without invalidating iterators, so the index needs no
        // update.
        m_lru.splice(m_lru.begin(), m_lru, found->second);
        return m_lru.front().layout.get();
    }
    m_lru.push_front(Entry{line, makeLayout(content, line)});
    m_index[line] = m_lru.begin();
    if (m_lru.size() > m_capacity) {
        m_index.erase(m_lru.back().line);
        m_lru.pop_back();
    }
    return m_lru.front().layout.get();
}

int LineLayoutCache::rows(const TextContent& content, qint64 line) {
    if (m_wrapWidth <= 0 || line == m_preeditLine)
        return layout(content, line)->lineCount();
    sizeRowCounts(content);
    // An estimate is not exact, so asking for a single line replaces its estimate by the laid-out
    // count.
    if (!m_rowCounts.isExact(line))
        m_rowCounts.set(line, layout(content, line)->lineCount());
    return m_rowCounts.at(line);
}

void LineLayoutCache::sizeRowCounts(const TextContent& content) {
    // Only a different number of lines is noticed here; an edit that keeps the number has to come
    // through linesChanged().
    if (m_rowCounts.lines() != content.lineCount())
        m_rowCounts.reset(content.lineCount());
}

// Gives the unknown lines in [first, last) a count, reading the text a window at a time rather
// than line by line. The line being composed is passed over, and callers add its rows themselves.
void LineLayoutCache::countRows(const TextContent& content, qint64 first, qint64 last) {
    if (m_wrapWidth <= 0)
        return;
    sizeRowCounts(content);
    if (m_rowCounts.unknown() == 0)
        return; // every line counted: nothing to look for
    last = std::min(last, content.lineCount());
    QString window;
    for (qint64 line = m_rowCounts.nextUnknown(first); line < last;
         line = m_rowCounts.nextUnknown(line)) {
        const qint64 windowStart = content.lineStart(line);
        content.read(windowStart, kCountWindow, window);
        const bool toTheEnd = windowStart + window.size() >= content.length();
        qsizetype at = 0;
        for (; line < last; ++line) {
            // The text never holds a lone CR: each one starts a CR LF.
            const qsizetype end = window.indexOf(QLatin1Char('\r'), at);
            // The window cut this line off. It is read again from its start in the next window,
            // unless it already began this one: then it would never fit, and its length alone has
            // to give an estimate.
            if (end < 0 && !toTheEnd) {
                if (at == 0) { // one line longer than the window
                    m_rowCounts.estimate(line, estimatedRows(content.lineLength(line)));
                    ++line;
                }
                break;
            }
            const qsizetype length = (end < 0 ? window.size() : end) - at;
            if (m_rowCounts.at(line) == 0 && line != m_preeditLine)
                countByWidth(line, QStringView(window).mid(at, length));
            // The 2 steps over the CR LF: a line of 2 characters at 0 puts the next one at 4.
            at += length + 2;
        }
    }
}

qint64 LineLayoutCache::rowsIn(const TextContent& content, qint64 first, qint64 last) {
    if (m_wrapWidth <= 0)
        return std::max<qint64>(0, last - first);
    countRows(content, first, last);
    qint64 counted = m_rowCounts.rowsIn(first, last);
    // A line being composed is laid out on every count.
    if (m_preeditLine >= first && m_preeditLine < last)
        counted += rows(content, m_preeditLine);
    return counted;
}

qint64 LineLayoutCache::skipRows(const TextContent& content, qint64 line, qint64& rows) {
    if (m_wrapWidth <= 0)
        return line;
    const qint64 lastLine = content.lineCount() - 1;
    countRows(content, line, lastLine);
    // A line being composed is not counted: the skip stops there.
    const qint64 end = m_preeditLine >= line ? std::min(m_preeditLine, lastLine) : lastLine;
    return m_rowCounts.skip(line, rows, end);
}

qint64 LineLayoutCache::totalRows(const TextContent& content) {
    if (m_wrapWidth <= 0)
        return content.lineCount();
    countRows(content, 0, content.lineCount());
    qint64 total = m_rowCounts.countedRows();
    if (m_preeditLine >= 0 && m_preeditLine < content.lineCount())
        total += rows(content, m_preeditLine);
    return total;
}

bool LineLayoutCache::hasEstimates() const {
    return m_wrapWidth > 0 && m_rowCounts.estimated() > 0;
}

// Returns true while estimates remain, so the caller knows to call again. The time is checked
// between lines, so one very long line can overrun it.
bool LineLayoutCache::refineRows(const TextContent& content, int milliseconds) {
    if (!hasEstimates() || m_rowCounts.lines() != content.lineCount())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(milliseconds)) {
        m_refineFrom = m_rowCounts.nextEstimated(m_refineFrom);
        if (m_refineFrom >= m_rowCounts.lines()) {
            // The search resumes where the last slice stopped and wraps to the top once; finding
            // nothing there either means that no estimate is left.
            m_refineFrom = m_rowCounts.nextEstimated(0);
            if (m_refineFrom >= m_rowCounts.lines())
                return false;
        }
        m_rowCounts.set(m_refineFrom, measure(content, m_refineFrom));
    }
    return hasEstimates();
}

void LineLayoutCache::countByWidth(qint64 line, QStringView text) {
    // One widest character to spare covers the kerning of a line of text.
    qreal width = m_widestAdvance;
    bool sure = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' && m_tabDistance > 0) {
            // The tab moves to the next stop, and the spare is added again because the jump may
            // have swallowed it. With stops every 40 and a widest character of 10, a width of 50
            // becomes 80 + 10 = 90.
            width = (std::floor(width / m_tabDistance) + 1) * m_tabDistance + m_widestAdvance;
        } else if (u < 256 && m_advances[u] >= 0) {
            width += m_advances[u];
        } else {
            sure = false;
            width += m_wideAdvance;
        }
    }
    // Only a line of known widths that fits is certain to take one row. Anything else is
    // estimated: a width of 950 at a wrap width of 400 gives 3 rows.
    if (sure && width <= m_wrapWidth)
        m_rowCounts.set(line, 1);
    else
        m_rowCounts.estimate(
            line, int(std::clamp<qreal>(std::ceil(width / m_wrapWidth), 1, INT_MAX / 2)));
}

int LineLayoutCache::estimatedRows(qint64 characters) const {
    const qreal width = qreal(characters) * m_averageAdvance;
    // The upper bound keeps the conversion to int in range for huge lines. For example, 2,000,000
    // characters averaging 7 pixels at a wrap width of 700 give 20,000 rows.
    return int(std::clamp<qreal>(std::ceil(width / m_wrapWidth), 1, INT_MAX / 2));
}

// The rows of a line laid out only to count them, kept out of the cache of
// shown lines.
int LineLayoutCache::measure(const TextContent& content, qint64 line) {
    // A cached layout is used without moving it to the front, so background counting does not
    // disturb the order of the shown lines.
    const auto found = m_index.find(line);
    if (found != m_index.end())
        return found->second->layout->lineCount();
    return makeLayout(content, line)->lineCount();
}

std::unique_ptr<QTextLayout> LineLayoutCache::makeLayout(const TextContent& content, qint64 line) {
    ++m_layoutsMade;
    auto layout = std::make_unique<QTextLayout>(content.lineText(line), m_font);
    QTextOption option;
    option.setTabStopDistance(m_tabDistance);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(m_wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (line == m_preeditLine) {
        layout->setPreeditArea(m_preeditColumn, m_preeditText);
        // The input method places its formats in the composed text.
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        for (QTextLayout::FormatRange& format : formats)
            format.start += m_preeditColumn;
        layout->setFormats(formats);
    }
    layout->beginLayout();
    for (int row = 0;; ++row) {
        QTextLine textLine = layout->createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(m_wrapWidth > 0 ? m_wrapWidth : kUnwrappedWidth);
        // Rows are placed at multiples of one fixed height, whatever height a row's own glyphs
        // would ask for.
        textLine.setPosition(QPointF(0, row * m_rowHeight));
        m_widest = std::max(m_widest, textLine.naturalTextWidth());
    }
    layout->endLayout();
    return layout;
}

void LineLayoutCache::drop(qint64 line) {
    const auto found = m_index.find(line);
    if (found == m_index.end())
        return;
    m_lru.erase(found->second);
    m_index.erase(found);
}

// `first` and `last` are inclusive and use the numbering before the edit; `delta` is the change in
// the number of lines.
void LineLayoutCache::linesChanged(qint64 first, qint64 last, qint64 delta) {
    std::vector<Lru::iterator> moved;
    for (auto it = m_lru.begin(); it != m_lru.end();) {
        if (it->line >= first && it->line <= last) {
            m_index.erase(it->line);
            it = m_lru.erase(it);
            continue;
        }
        if (it->line > last && delta != 0) {
            m_index.erase(it->line);
            moved.push_back(it);
        }
        ++it;
    }
    for (const Lru::iterator& it : moved) {
        it->line += delta;
        m_index[it->line] = it;
    }
    if (m_preeditLine > last)
        m_preeditLine += delta;
    // A range that does not fit the counts held cannot be patched, so they are all dropped and
    // built again on demand.
    if (m_rowCounts.lines() > 0 && last < m_rowCounts.lines() && first <= last)
        m_rowCounts.replaceLines(first, last, delta);
    else
        m_rowCounts.clear();
}

void LineLayoutCache::clear() {
    m_lru.clear();
    m_index.clear();
    m_rowCounts.clear();
}
