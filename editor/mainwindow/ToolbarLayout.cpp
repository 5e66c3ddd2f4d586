/*
 * Holds the fixed table of toolbar items and works on layouts, which are plain lists of ids
 * checked against that table. Stored text goes through decode, which accepts a layout whole or not
 * at all, and encode writes it back. The editing steps change the caller's list in place and
 * return the row to select next. A button may stand in a layout once, separators as often as
 * wanted.
 */
#include "ToolbarLayout.h"

#include <QSet>

const QString ToolbarLayout::SeparatorId = QStringLiteral("-");

namespace {

const QString formPrefix = QStringLiteral("1:");

} // namespace

const QVector<ToolbarLayout::Button>& ToolbarLayout::buttons() {
    using K = Kind;
    // The keys are what encode stores, so renaming one makes decode reject layouts saved with the
    // old key. The table is built on first use and kept until the program ends, so pointers from
    // find stay valid.
    static const QVector<Button> table = {
        {"New", "New Document", K::Button},
        {"Open", "Open Document", K::Button},
        {"Save", "Save Document", K::Button},
        {"saveAll", "Save All", K::Button},
        {"Separator", "", K::Separator},
        {"Print", "Print", K::Button},
        {"PrintPreview", "Print Priview", K::Button},
        {"", "", K::Separator},
        {"Cut", "Cut", K::Button},
        {"Copy", "Copy", K::Button},
        {"Paste", "Paste", K::Button},
        {"", "", K::Separator},
        {"Undo", "Undo", K::Button},
        {"Redo", "Redo", K::Button},
        {"", "", K::Separator},
        {"Find", "Find", K::Button},
        {"FindP", "Find Previous", K::Button},
        {"FindN", "Find Next", K::Button},
        {"Replace", "Replace Text", K::Button},
        {"", "", K::Separator},
        {"NextWindow", "Activate Next Window", K::Button},
        {"PrevWindow", "Activate Previous Window", K::Button},
        {"TileH", "Tile Windows Horizontaly", K::Button},
        {"TileV", "Tile Windows Verticaly", K::Button},
        {"Cascade", "Cascade Windows", K::Button},
        {"SelWindow", "Select Window", K::DropDown},
        {"", "", K::Separator},
        {"Properties", "File Properties", K::Button},
    };
    return table;
}

const ToolbarLayout::Button* ToolbarLayout::find(const QString& key) {
    // The kind is tested as well, so that a separator row, whatever its key, is not taken for a
    // button.
    for (const Button& button : buttons())
        if (button.kind != Kind::Separator && button.key == key)
            return &button;
    return nullptr;
}

QStringList ToolbarLayout::defaultLayout() {
    QStringList layout;
    for (const Button& button : buttons())
        layout << (button.kind == Kind::Separator ? SeparatorId : button.key);
    return layout;
}

QString ToolbarLayout::encode(const QStringList& layout) {
    return formPrefix + layout.join(QLatin1Char(','));
}

std::optional<QStringList> ToolbarLayout::decode(const QString& text) {
    if (!text.startsWith(formPrefix))
        return std::nullopt;
    const QString items = text.mid(formPrefix.size());
    // Splitting an empty text would give one empty id, so "1:" is handled here as a toolbar with
    // no items.
    if (items.isEmpty())
        return QStringList();
    QStringList layout = items.split(QLatin1Char(','));
    QSet<QString> seen;
    for (const QString& id : layout) {
        if (id == SeparatorId)
            continue;
        // One bad id rejects the whole text: "1:New,-,-,Open" is read, "1:New,New" is not.
        if (!find(id) || seen.contains(id))
            return std::nullopt;
        seen.insert(id);
    }
    return layout;
}

QStringList ToolbarLayout::available(const QStringList& layout) {
    QStringList ids{SeparatorId};
    for (const Button& button : buttons())
        if (button.kind != Kind::Separator && !layout.contains(button.key))
            ids << button.key;
    return ids;
}

int ToolbarLayout::add(QStringList& layout, const QString& id, int position) {
    if (id != SeparatorId && (!find(id) || layout.contains(id)))
        return -1;
    // A position past the end appends: 9 in a list of 3 becomes 3.
    position = qBound(0, position, int(layout.size()));
    layout.insert(position, id);
    return position;
}

int ToolbarLayout::remove(QStringList& layout, int position) {
    if (position < 0 || position >= layout.size())
        return -1;
    layout.removeAt(position);
    // The item that moved into the gap, or the new last one: removing row 2 of 3 gives 1. Removing
    // the sole item gives -1 although the list did change.
    return qMin(position, int(layout.size()) - 1);
}

int ToolbarLayout::moveUp(QStringList& layout, int position) {
    if (position < 1 || position >= layout.size())
        return -1;
    layout.swapItemsAt(position, position - 1);
    return position - 1;
}

int ToolbarLayout::moveDown(QStringList& layout, int position) {
    if (position < 0 || position >= layout.size() - 1)
        return -1;
    layout.swapItemsAt(position, position + 1);
    return position + 1;
}
