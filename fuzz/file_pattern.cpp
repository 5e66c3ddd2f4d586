// File-search patterns: any filter text against any file name (up to the
// 255 bytes a file system allows) ends quickly without a crash, and the
// patterns mean what they say for names they spell out.
//
// Input: the filter text, a NUL, then the file name.

#include "FileSearch.h"
#include "FuzzSupport.h"

#include <QCoreApplication>

namespace {

bool hasWildcard(const QString& text) {
    for (QChar c : text)
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QString filters = QString::fromUtf8(input.left(nul < 0 ? input.size() : nul));
    const QString name = nul < 0 ? QString() : QString::fromUtf8(input.mid(nul + 1, 255)).toLower();
    const QStringList patterns = FileSearch::splitFilters(filters);
    for (const QString& pattern : patterns) {
        fuzz::check(!pattern.isEmpty() && pattern == pattern.trimmed() &&
                        pattern == pattern.toLower(),
                    "a split pattern is empty, padded or not lower case", pattern);
        FileSearch::MatchPattern(name, pattern);
    }
    fuzz::check(FileSearch::MatchPattern(name, QStringLiteral("*")), "\"*\" misses a name", name);
    if (!name.isEmpty() && !hasWildcard(name)) {
        fuzz::check(FileSearch::MatchPattern(name, name), "a name misses itself", name);
        fuzz::check(FileSearch::MatchPattern(name, QLatin1Char('*') + name.right(1)),
                    "\"*\" and the last character miss the name", name);
        fuzz::check(!FileSearch::MatchPattern(name, name + QLatin1Char('?')),
                    "a pattern one character longer matches", name);
    }
    return 0;
}
