/*
 * Gives the box, its line edit and a buddy label one name; a label made here belongs to the box's
 * parent and stays hidden.
 */
#include "BoxNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace platform {

void nameEditableBox(QComboBox* box, const QString& name, QLabel* caption) {
    box->setAccessibleName(name);
    if (box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
    if (!caption) {
        caption = new QLabel(name, box->parentWidget());
        caption->setObjectName(box->objectName() + QStringLiteral("Caption"));
        caption->hide();
    }
    caption->setBuddy(box);
}

} // namespace platform
