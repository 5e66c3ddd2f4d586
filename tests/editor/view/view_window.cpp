// A window with one PlainTextView, for checks that drive it from outside
// the program (the accessibility bus). Its text is the program's arguments,
// one line each; the caret is after the first word.
#include "PlainTextView.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PlainTextView view;
    view.setAccessibleName(QStringLiteral("Document text"));
    view.setPlainText(app.arguments().mid(1).join(QLatin1Char('\n')));
    view.setSelection(view.content().text(0, view.content().lineLength(0)).indexOf(' '), 0);
    view.resize(400, 200);
    view.show();
    view.activateWindow();
    view.setFocus();
    return app.exec();
}
