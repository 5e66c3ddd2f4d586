/*
 * Answers from widget state: the window title serves as caption, the text box's tag as change
 * mark, so Text1 must be set before isChanged or editAsOneStep.
 */
#include "DocumentWindow.h"

#include "RichTextBox.h"

QString DocumentWindow::caption() const {
    return windowTitle();
}

void DocumentWindow::setCaption(const QString& text) {
    setWindowTitle(text);
}

bool DocumentWindow::isUntitled() const {
    return caption().left(9) == QStringLiteral("Untitled:");
}

bool DocumentWindow::isChanged() const {
    return Text1->Tag() == QStringLiteral("docChanged");
}

void DocumentWindow::editAsOneStep(const std::function<void()>& edit) {
    Text1->editAsOneChange(edit);
}
