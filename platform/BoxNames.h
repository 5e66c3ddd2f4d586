#pragma once

class QComboBox;
class QLabel;
class QString;

namespace platform {

// Names an editable combo box for a screen reader by what it is for. Qt on
// Linux reads such a box's own name from its text and takes its caption
// from the label tied to it, so the name goes to the box, to its line edit
// and, when the box has no caption on screen, to a hidden label tied to it
// (created beside the box: call this once the box has its parent).
void nameEditableBox(QComboBox* box, const QString& name, QLabel* caption = nullptr);

} // namespace platform
