#pragma once

#include "FolderListing.h"

#include <QAbstractTableModel>

// The rows of the sidebar's file list as a model with the columns "Name",
// "Size" and "Date". A folder's rows are all read at once but handed to the
// view in batches as it scrolls, so a folder of many thousands of files shows
// at once. Every cell's tool tip is its full text, for a narrow list.
class FolderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, SizeColumn, DateColumn };
    // The entry's path as the file system spells it (QByteArray).
    static constexpr int PathRole = Qt::UserRole;
    // The row's Kind as an int.
    static constexpr int KindRole = Qt::UserRole + 1;
    // How many rows the view gets at a time.
    static constexpr int BatchSize = 256;

    explicit FolderModel(QObject* parent = nullptr);

    // Replaces the rows; the ".." row stays first in any order.
    void setRows(QList<FolderListing::Row> rows);
    void clear();
    const FolderListing::Row& row(int index) const { return rows.at(index); }
    // The rows read, also those not yet handed to the view.
    int totalRows() const { return int(rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();
    QVariant text(const FolderListing::Row& row, int column) const;

    QList<FolderListing::Row> rows;
    int shown = 0;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};
