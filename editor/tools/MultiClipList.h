#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The multi-clipboard's entries without a window: kept in alphabetical order
// with letter case ignored, as the list box shows them. Changes are reported
// as positions so that the window can apply each one to its list without
// refilling it.
class MultiClipList {
public:
    // Called between steps of the long loops so that pending events can run.
    using Yield = std::function<void()>;

    // `text` with every space (code 32) removed; other white space stays.
    static QString trimtext(const QString& text, const Yield& yield = {});

    // Adds `text` in sorted place (after entries that compare equal); its position.
    int add(const QString& text);
    // Removes neighbouring duplicates: walking from the top, an entry equal to
    // the entry after it (an entry past the end reads as empty text) once
    // spaces are removed and case folded is removed, and the same position is
    // looked at again. Returns the positions removed, each at the time of its
    // removal.
    QList<int> KillDupes(const Yield& yield = {});
    void removeAt(int index);
    void clear();

    int count() const { return entries.size(); }
    const QString& at(int index) const { return entries.at(index); }
    const QStringList& texts() const { return entries; }

private:
    QString keyOf(int index) const;

    QStringList entries;
    // trimtext + lower case of each entry, computed once when it is added.
    QStringList keys;
};
