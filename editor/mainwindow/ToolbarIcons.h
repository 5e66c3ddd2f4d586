#pragma once

#include <QIcon>
#include <QString>

class QPixmap;

// The toolbar's pictures, drawn in one style: outlined shapes on a 16-unit grid
// with a small shared palette. The normal picture is a softer version of the
// highlighted one, which the toolbar shows under the pointer.
class ToolbarIcons {
public:
    // The picture of a button key at `size` pixels (device pixels = size * ratio).
    static QPixmap picture(const QString& key, bool highlighted, int size, qreal ratio = 1.0);
    // Both pictures as one icon (normal state, and the active state for the
    // highlight), in the toolbar's sizes.
    static QIcon icon(const QString& key);
};
