/*
 * Holds one TextContent and swaps in a new one for each edit, so a snapshot taken earlier keeps
 * its text. Loading bytes also sets the format, which the edits leave alone and write() uses to
 * encode the text.
 */
#include "TextBuffer.h"

#include "ContentSearch.h"
#include "TextSource.h"

#include <QFile>
#include <QSaveFile>

TextBuffer::TextBuffer() = default;

bool TextBuffer::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // One read of the whole file into one allocation.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Reached only after both error checks, so a failed read leaves text and format as they were.
    loadBytes(bytes);
    return true;
}

void TextBuffer::loadBytes(const QByteArray& bytes) {
    auto source = std::make_shared<const TextSource>(bytes);
    // The format is read first because the move on the next line empties `source`.
    m_format = source->format();
    m_content = TextContent(std::move(source));
}

void TextBuffer::setText(const QString& text) {
    m_content = TextContent(text);
}

void TextBuffer::insert(qint64 pos, const QString& text) {
    m_content = m_content.replaced(pos, 0, text);
}

void TextBuffer::remove(qint64 pos, qint64 len) {
    m_content = m_content.replaced(pos, len, QString());
}

void TextBuffer::replace(qint64 pos, qint64 len, const QString& text) {
    m_content = m_content.replaced(pos, len, text);
}

void TextBuffer::replaceRanges(const QList<qint64>& starts, qint64 len, const QString& text) {
    m_content = m_content.replacedRanges(starts, len, text);
}

qint64 TextBuffer::replaceAll(const QString& needle, const QString& replacement,
                              Qt::CaseSensitivity cs, bool wholeWord) {
    // The hits are positions in the text before the edit, so they are replaced together; one by
    // one, each replacement could shift the later ones.
    const QList<qint64> hits =
        ContentSearch::allApart(m_content, needle, 0, m_content.length(), cs, wholeWord);
    replaceRanges(hits, needle.size(), replacement);
    return hits.size();
}

bool TextBuffer::write(QIODevice& out) const {
    return m_content.write(out, m_format);
}

bool TextBuffer::save(const QString& path, QString* error) const {
    QSaveFile file(path);
    // commit() runs only after a complete write; without it QSaveFile drops its temporary file and
    // the old file at `path` stays.
    const bool ok = file.open(QIODevice::WriteOnly) && write(file) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
