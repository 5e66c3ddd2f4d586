#include "ProjectGroups.h"

#include "TextFileFormat.h"

#include <QFile>
#include <QSaveFile>

namespace ProjectGroups {

namespace {

const QChar Tab = QLatin1Char('\t');

int leadingTabs(const QString& line) {
    int n = 0;
    while (n < line.size() && line.at(n) == Tab)
        ++n;
    return n;
}

void formatNode(const Node& node, QString& out) {
    out += node.group ? node.text : Tab + node.text;
    out += QStringLiteral("\r\n");
    for (const Node& child : node.children)
        formatNode(child, out);
}

// The lines of a file; the end of the last line needs no line break. Files
// written on this system may end their lines with LF alone.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(begin, i - begin));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.append(text.mid(begin));
    return lines;
}

// UTF-16 may hold a half of a surrogate pair alone; it names no character
// and has no UTF-8 form, so it reads as U+FFFD like invalid UTF-8 does.
void replaceUnpairedSurrogates(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

bool parse(const QString& text, Tree& tree, QString& error) {
    if (text.contains(QChar(0))) {
        error = QStringLiteral("It holds binary data, not a list of groups and documents.");
        return false;
    }
    Tree result;
    // The latest node of each level, as a path of child indexes from the top.
    QList<QList<int>> latest;
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const int tabs = leadingTabs(lines.at(i));
        Node node{lines.at(i).mid(tabs), tabs == 0, {}};
        if (tabs == 0) {
            result.append(node);
            const QList<int> path{int(result.size()) - 1};
            if (latest.isEmpty())
                latest.append(path);
            else
                latest[0] = path;
            continue;
        }
        if (tabs > latest.size()) {
            error = QStringLiteral("Line %1 names a document that belongs to no group.").arg(i + 1);
            return false;
        }
        QList<int> path = latest.at(tabs - 1);
        Tree* siblings = &result;
        for (int index : path)
            siblings = &(*siblings)[index].children;
        siblings->append(node);
        path.append(int(siblings->size()) - 1);
        if (latest.size() > tabs)
            latest[tabs] = path;
        else
            latest.append(path);
    }
    tree = result;
    return true;
}

QString format(const Tree& tree) {
    QString out;
    for (const Node& node : tree)
        formatNode(node, out);
    return out;
}

QString decode(const QByteArray& bytes) {
    QString text = TextFileFormat::decode(bytes);
    replaceUnpairedSurrogates(text);
    return text;
}

bool load(const QString& path, Tree& tree, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The project group file %1 cannot be read: %2")
                    .arg(path, file.errorString());
        return false;
    }
    QString reason;
    if (!parse(decode(file.readAll()), tree, reason)) {
        error = QStringLiteral("%1 is not a project group file.\r\n%2").arg(path, reason);
        return false;
    }
    return true;
}

QByteArray encode(const Tree& tree) {
    const QString text = format(tree);
    // A text that starts with U+FEFF would read as a marked file without it.
    const QByteArray mark = text.startsWith(QChar(0xFEFF)) ? "\xEF\xBB\xBF" : "";
    return mark + text.toUtf8();
}

bool save(const QString& path, const Tree& tree, QString& error) {
    QSaveFile file(path);
    const QByteArray bytes = encode(tree);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("The project groups cannot be saved to %1: %2")
                    .arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ProjectGroups
