#pragma once

#include <functional>

class QWidget;

namespace platform {

// Gives Enter (and the keypad's Enter) in `widget` an action. The action
// returns whether it took the key; a key it leaves goes on as usual.
//
// An editable combo box has the focus itself and hands its keys to its line
// edit directly, past the line edit's event filters; a key a program sends
// to the line edit goes there. Both are watched, so Enter acts whichever of
// the two receives it.
void onEnter(QWidget* widget, std::function<bool()> action);

} // namespace platform
