#pragma once

#include <QRandomGenerator>
#include <QStringList>

// The lines of a tips file, one tip each, and the number of the tip on show.
class TipList {
public:
    // Seeds the random choice from the clock.
    TipList();

    // Reads every line of the file (empty lines included) and picks a random tip;
    // false for an empty path or a missing file.
    bool LoadTips(const QString& path);
    // current := Int(number of tips x random + 1).
    void showRandomTip();

    const QStringList& tips() const { return lines; }
    int current() const { return currentTip; }
    // The tip on show, or empty text when the list is empty.
    QString currentText() const;

private:
    QStringList lines;
    int currentTip = 0;
    QRandomGenerator random;
};
