#include "LineLayoutCache.h"

#include "TextContent.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <cmath>
#include <vector>

namespace {
// Width given to a line that does not wrap: wider than any line shown.
constexpr qreal kUnwrappedWidth = 1 << 24;
} // namespace

LineLayoutCache::LineLayoutCache(std::size_t capacity) : m_capacity(capacity) {
    setFont(QFont());
}

void LineLayoutCache::setFont(const QFont& font) {
    m_font = font;
    m_rowHeight = std::max(1, int(std::ceil(QFontMetricsF(font).lineSpacing())));
    if (!m_tabDistanceSet)
        m_tabDistance = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8;
    clear();
}

void LineLayoutCache::setTabDistance(qreal pixels) {
    m_tabDistance = pixels;
    m_tabDistanceSet = true;
    clear();
}

void LineLayoutCache::setWrapWidth(qreal pixels) {
    m_wrapWidth = pixels;
    clear();
}

void LineLayoutCache::setPreedit(qint64 line, int column, const QString& text,
                                 const QList<QTextLayout::FormatRange>& formats) {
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
        if (changed >= 0 && std::size_t(changed) < m_rowCounts.size())
            m_rowCounts[std::size_t(changed)] = 0;
}

QTextLayout* LineLayoutCache::layout(const TextContent& content, qint64 line) {
    const auto found = m_index.find(line);
    if (found != m_index.end()) {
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
    if (m_rowCounts.size() != std::size_t(content.lineCount()))
        m_rowCounts.assign(std::size_t(content.lineCount()), 0);
    int& known = m_rowCounts[std::size_t(line)];
    if (known == 0)
        known = layout(content, line)->lineCount();
    return known;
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
    if (!m_rowCounts.empty() && std::size_t(last) < m_rowCounts.size() && first <= last) {
        m_rowCounts.erase(m_rowCounts.begin() + first, m_rowCounts.begin() + last + 1);
        m_rowCounts.insert(m_rowCounts.begin() + first, std::size_t(last - first + 1 + delta), 0);
    } else {
        m_rowCounts.clear();
    }
}

void LineLayoutCache::clear() {
    m_lru.clear();
    m_index.clear();
    m_rowCounts.clear();
}
