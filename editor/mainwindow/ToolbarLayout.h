#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The buttons the main window's toolbar can show and the order the user gave
// them. A layout is a list of item ids: a button's key, or "-" for a separator.
// Stored as text: "1:" followed by the ids joined with ",".
class ToolbarLayout {
public:
    enum class Kind { Button, Separator, DropDown };
    struct Button {
        QString key;
        QString toolTip;
        Kind kind;
    };
    static const QString SeparatorId; // "-"

    // The 28 buttons of the standard toolbar, in their order.
    static const QVector<Button>& buttons();
    // The button with this key, or nullptr (separators have no entry here).
    static const Button* find(const QString& key);
    static QStringList defaultLayout();

    static QString encode(const QStringList& layout);
    // The layout stored in `text`, or nothing when the text cannot be read
    // (wrong form, unknown key, a button twice).
    static std::optional<QStringList> decode(const QString& text);

    // What the customise dialog offers to add: a separator, then every button
    // not on the toolbar, in the standard order.
    static QStringList available(const QStringList& layout);

    // Editing steps of the customise dialog; each returns the position of the
    // moved or added item, or -1 when nothing changed.
    static int add(QStringList& layout, const QString& id, int position);
    static int remove(QStringList& layout, int position);
    static int moveUp(QStringList& layout, int position);
    static int moveDown(QStringList& layout, int position);
};
