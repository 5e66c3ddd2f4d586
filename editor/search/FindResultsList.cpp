/*
 * Shows the results of a file search as rows and opens the chosen one. showResults walks the
 * FileSearch by making each result current, copies its texts into a row and keeps the path's raw
 * bytes in the row's data. Double-click and Enter both end in openRow, which hands those bytes to
 * modFileIO. The columns are set up on the first fill, when the list has a real width to divide.
 */
#include "FindResultsList.h"

#include "EnterKey.h"
#include "FileSearch.h"
#include "modFileIO.h"

#include <QFile>
#include <QHeaderView>
#include <QStyle>

namespace {

enum Column { NameColumn, SizeColumn, LocationColumn };

// The result's path as the file system spells it.
const int PathRole = Qt::UserRole;

// A twip is 1/1440 inch, so at 96 dpi 2000 twips give 133 pixels and 8500 give 567.
int twipsToPixels(const QWidget* widget, int twips) {
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

} // namespace

FindResultsList::FindResultsList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("lvFindResults"));
    setAccessibleName(QStringLiteral("Find results"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { openRow(row); });
    platform::onEnter(this, [this] {
        if (!currentItem())
            return false;
        openRow(currentItem());
        return true;
    });
}

void FindResultsList::PrepFindResults() {
    // Later searches return here, so widths the user has dragged are kept.
    if (prepared)
        return;
    prepared = true;
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Location")});
    setColumnWidth(NameColumn, twipsToPixels(this, 2000));
    setColumnWidth(SizeColumn, width() / 3);
    setColumnWidth(LocationColumn, twipsToPixels(this, 8500));
}

void FindResultsList::showResults(FileSearch& search) {
    PrepFindResults();
    clear();
    const QIcon textFile = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(search.FileCount());
    for (int i = 0; i < search.FileCount(); ++i) {
        // The getters below describe the current result only, so this call must come before them
        // in each round.
        search.setListIndex(i);
        auto* row = new QTreeWidgetItem;
        row->setText(NameColumn, search.filename());
        row->setText(SizeColumn, QString::number(FileSearch::sizeInKB(search.FileLenght())));
        row->setText(LocationColumn, search.location());
        for (int column : {NameColumn, SizeColumn, LocationColumn})
            row->setToolTip(column, row->text(column));
        row->setData(NameColumn, PathRole, search.path());
        row->setIcon(NameColumn, textFile);
        rows << row;
    }
    // The tree takes ownership of the rows here, and the next clear() deletes them.
    addTopLevelItems(rows);
}

QString FindResultsList::pathOf(const QTreeWidgetItem* row) {
    // No separator is added, so the location text has to end with one.
    return row->text(LocationColumn) + row->text(NameColumn);
}

// No already-open test: a document open already opens once more.
void FindResultsList::openRow(QTreeWidgetItem* row) {
    if (!row)
        return;
    // The raw bytes come first because a name that is not valid in the file system's encoding may
    // not survive the trip through QString.
    const QByteArray path = row->data(NameColumn, PathRole).toByteArray();
    modFileIO::openAgain(path.isEmpty() ? QFile::encodeName(pathOf(row)) : path);
}
