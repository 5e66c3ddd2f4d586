#pragma once

#include <QList>
#include <QString>

// Project group files (".qlp"): one entry per line, each ended by CR LF. A line
// without a leading TAB is a group; a line with n leading TABs is a document
// under the latest node one level up. Reading is all or nothing: a file that is
// not a project group file leaves the caller's tree as it was.
namespace ProjectGroups {

// One node of the project tree: a group (top level) or a document path.
struct Node {
    QString text;
    bool group = false;
    QList<Node> children;

    bool operator==(const Node& other) const {
        return text == other.text && group == other.group && children == other.children;
    }
};

using Tree = QList<Node>;

// The nodes the lines of `text` describe; false with `error` set when a
// document line has no node to belong to.
bool parse(const QString& text, Tree& tree, QString& error);

// The file text of a tree: each group, then every node below it in tree order
// with one TAB, each line ended by CR LF.
QString format(const Tree& tree);

// The file contents of a tree as save() writes them: UTF-8, with a byte order
// mark only when the text itself starts with U+FEFF.
QByteArray encode(const Tree& tree);

// File contents decoded as project files are: UTF-16 with a byte order mark,
// else UTF-8 when valid, else Windows-1252.
QString decode(const QByteArray& bytes);

// Reads `path` into `tree`; false with a message for the user in `error` when
// the file cannot be read or is not a project group file (`tree` unchanged).
bool load(const QString& path, Tree& tree, QString& error);

// Writes encode(tree) to `path`, replacing the file only once every byte
// is written; false with the reason in `error`.
bool save(const QString& path, const Tree& tree, QString& error);

} // namespace ProjectGroups
