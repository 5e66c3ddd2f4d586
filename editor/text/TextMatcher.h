#pragma once

#include <QList>
#include <QString>
#include <QStringMatcher>

// Finds a needle in one window of text, by the editor's matching rules:
// with case, code unit by code unit; without case, both sides compared in
// upper case code unit by code unit (each character keeps its place, so
// positions never move), with a Horspool skip table, so a scan without case
// costs about what one with case does.
class TextMatcher {
public:
    TextMatcher(const QString& needle, Qt::CaseSensitivity cs);

    qsizetype needleLength() const { return m_upper.size(); }
    void setWindow(const QString& window) { m_window = &window; }

    // The first hit starting at `from` or later in the window, or -1.
    qsizetype indexIn(qsizetype from) const;
    // The last hit starting at `from` or before (-1: anywhere), or -1.
    qsizetype lastIndexIn(qsizetype from = -1) const;

    // A character of a word: letters, digits and "_". A whole-word hit has
    // none right before or after it.
    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

private:
    bool matchesAt(const char16_t* at) const;

    bool m_sensitive;
    QStringMatcher m_exact;
    QList<char16_t> m_upper;
    int m_skip[256];
    int m_latinSkip[256];
    bool m_latinLast[256];
    const QString* m_window = nullptr;
};
