#pragma once

#include <QTreeWidget>

class FileSearch;

// The file search's result list `lvFindResults`: one row per result with its
// name, size in KB and folder. A double-click or Enter opens the file as a
// document, in a new window even when it is open already.
class FindResultsList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FindResultsList(QWidget* parent = nullptr);

    // The columns "Name", "Size" (a third of the list's width now) and
    // "Location", set up once: when the list has its place and size.
    void PrepFindResults();
    // Empties the list and adds every result of `search`.
    void showResults(FileSearch& search);
    // The path a row stands for: its folder followed by its name.
    static QString pathOf(const QTreeWidgetItem* row);

private:
    void openRow(QTreeWidgetItem* row);

    bool prepared = false;
};
