#include "FindResultsList.h"

#include "FileSearch.h"
#include "modFileIO.h"

#include <QHeaderView>
#include <QStyle>

namespace {

enum Column { NameColumn, SizeColumn, LocationColumn };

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
}

void FindResultsList::PrepFindResults() {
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
        search.setListIndex(i);
        auto* row = new QTreeWidgetItem;
        row->setText(NameColumn, search.filename());
        row->setText(SizeColumn, QString::number(FileSearch::sizeInKB(search.FileLenght())));
        row->setText(LocationColumn, search.location());
        row->setIcon(NameColumn, textFile);
        rows << row;
    }
    addTopLevelItems(rows);
}

QString FindResultsList::pathOf(const QTreeWidgetItem* row) {
    return row->text(LocationColumn) + row->text(NameColumn);
}

void FindResultsList::openRow(QTreeWidgetItem* row) {
    if (row)
        modFileIO::openWithRules(pathOf(row), modFileIO::OpenCaller::Sidebar);
}
