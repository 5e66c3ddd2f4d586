#include "ActiveTextBox.h"

#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "RichTextBox.h"

namespace ActiveTextBox {

RichTextBox* of(EditorFrame* main) {
    DocumentWindow* document = main ? main->activeDocument() : nullptr;
    if (!document)
        return nullptr;
    // A window that never had the focus starts on its text box.
    QWidget* control = document->focusWidget();
    if (control && control != document && control != document->Text1 &&
        !document->Text1->isAncestorOf(control))
        return nullptr;
    return document->Text1;
}

void insert(RichTextBox* box, const QString& text) {
    box->setSelText(QString());
    box->setSelText(text);
}

} // namespace ActiveTextBox
