#pragma once

#include <QAccessible>

class QWidget;

// What screen readers are told a top-level QWidget is. A plain QWidget window
// is exposed as a "filler" pane; the agenda's windows say they are a window
// or a dialog instead.
namespace WindowRole {

// Gives `window` the accessible `role`; call before it is first shown.
void set(QWidget* window, QAccessible::Role role);

} // namespace WindowRole
