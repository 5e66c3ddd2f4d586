/*
 * Holds one folder's rows for a table view, sorts them and releases them in batches. `rows` is the
 * complete list, while `shown` counts the rows at its front that the view knows about; rowCount()
 * and data() answer for those alone. setRows() sorts and then starts again with the first batch,
 * and the view raises `shown` through canFetchMore() and fetchMore(). Sorting works on the
 * complete list, so rows not yet released can move into the visible part.
 */
#include "FolderModel.h"

#include "SideBarImages.h"

#include <algorithm>

using FolderListing::Kind;
using FolderListing::Row;

namespace {

// Equal sizes and dates fall back on the names.
bool lessThan(const Row& a, const Row& b, int column) {
    if (column == FolderModel::SizeColumn) {
        // Anything but a file counts as -1, which puts folders before an empty file of size 0 in
        // ascending order.
        const qint64 sa = a.kind == Kind::File ? a.size : -1;
        const qint64 sb = b.kind == Kind::File ? b.size : -1;
        if (sa != sb)
            return sa < sb;
    } else if (column == FolderModel::DateColumn && a.modified != b.modified) {
        return a.modified < b.modified;
    }
    // Names that differ only in case compare as equal, and the stable sort then keeps their
    // previous order.
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

QString pictureOf(Kind kind) {
    return QString::fromLatin1(kind == Kind::UpDir    ? "UpDir"
                               : kind == Kind::Folder ? "FolderClosed"
                                                      : "TextFile");
}

} // namespace

FolderModel::FolderModel(QObject* parent) : QAbstractTableModel(parent) {}

void FolderModel::setRows(QList<Row> list) {
    beginResetModel();
    rows = std::move(list);
    // A sort column chosen earlier also applies to the new rows. Sorting has to happen inside the
    // reset, since it moves rows without telling the view where they went.
    sortRows();
    shown = qMin(int(rows.size()), BatchSize);
    endResetModel();
}

void FolderModel::clear() {
    setRows({});
}

int FolderModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : shown;
}

int FolderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant FolderModel::text(const Row& row, int column) const {
    if (column == NameColumn)
        return row.name;
    if (column == SizeColumn)
        return FolderListing::sizeText(row);
    return FolderListing::dateText(row);
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown)
        return {};
    const Row& row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(row, index.column());
    case Qt::DecorationRole:
        return index.column() == NameColumn ? QVariant(SideBarImages::image(pictureOf(row.kind)))
                                            : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant();
    case PathRole:
        return row.path;
    case KindRole:
        return int(row.kind);
    default:
        return {};
    }
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > 2)
        return {};
    if (role == Qt::DisplayRole)
        return QStringList{QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")}
            .at(section);
    if (role == Qt::TextAlignmentRole && section == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool FolderModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && shown < rows.size();
}

void FolderModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // With 600 rows, the first batch shows 256; the next call announces rows 256 to 511 and the
    // last one 512 to 599. The end index is inclusive, and the announcement must come before
    // `shown` grows.
    const int more = qMin(BatchSize, int(rows.size()) - shown);
    beginInsertRows({}, shown, shown + more - 1);
    shown += more;
    endInsertRows();
}

void FolderModel::sort(int column, Qt::SortOrder order) {
    // Both values are kept for the next setRows(). The number of released rows stays the same, but
    // the reset makes the view drop its selection and current row.
    sortColumn = column;
    sortOrder = order;
    beginResetModel();
    sortRows();
    endResetModel();
}

// The ".." row stays on top in either direction.
void FolderModel::sortRows() {
    // Without a chosen column the rows stay as they were handed in. Once one is chosen, folders
    // and files are no longer separate groups.
    if (sortColumn < 0)
        return;
    // The result points at the first row after "..", where sorting begins.
    const auto body = std::stable_partition(rows.begin(), rows.end(), [](const Row& row) {
        return row.kind == Kind::UpDir;
    });
    const int column = sortColumn;
    // Descending order swaps the arguments instead of negating the result; a negated comparison
    // would be true for equal rows, which the sort does not permit.
    if (sortOrder == Qt::AscendingOrder)
        std::stable_sort(body, rows.end(),
                         [column](const Row& a, const Row& b) { return lessThan(a, b, column); });
    else
        std::stable_sort(body, rows.end(),
                         [column](const Row& a, const Row& b) { return lessThan(b, a, column); });
}
