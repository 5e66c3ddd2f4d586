// Shows the plain-text view twice, not wrapped and wrapped at its width,
// over a text with tabs, CJK, Arabic, combining marks, a selection and
// colour runs, to look at.
//   view_demo [--states] [FILE]
// --states shows the left view's caret in overwrite mode and text being
// composed by an input method in the right one.
#include "PlainTextView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kSample =
    "Plain text view demo\n"
    "\tone tab\t\ttwo tabs\tthen text\n"
    "CJK: \xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c "
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\n"
    "Arabic: \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 "
    "\xd8\xa8\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85 (hello)\n"
    "Marks: cafe\xcc\x81 n\xcc\x83 a\xcc\x8a \xf0\x9f\x98\x80 emoji\n"
    "A long line that goes on and on, so that the wrapped view has to break it over several "
    "rows while the other one scrolls sideways to show its end.\n"
    "Mark this word and that one.\n"
    "\n"
    "Last line without a break";

void fill(PlainTextView& view, const QString& path) {
    if (path.isEmpty() || !view.load(path))
        view.setPlainText(QString::fromUtf8(kSample));
    const QString text = view.content().toString();
    view.setColorRun(text.indexOf(QStringLiteral("this")), 4, Qt::red);
    view.setColorRun(text.indexOf(QStringLiteral("that")), 4, QColor(0, 128, 0));
    // From inside the long line over two line breaks.
    const qint64 start = text.indexOf(QStringLiteral("goes on"));
    view.setSelection(start, text.indexOf(QStringLiteral("word")) - start);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool states = args.removeAll(QStringLiteral("--states")) > 0;
    const QString path = args.value(0);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* plain = new PlainTextView;
    auto* wrapped = new PlainTextView;
    wrapped->setWrapMode(PlainTextView::WrapMode::WidgetWidth);
    fill(*plain, path);
    fill(*wrapped, path);
    layout->addWidget(plain);
    layout->addWidget(wrapped);
    window.resize(900, 400);
    window.show();
    window.activateWindow();
    wrapped->setFocus();
    if (states) {
        // The caret blinks; these states are meant to be seen still.
        QApplication::setCursorFlashTime(0);
        QTimer::singleShot(300, plain, [plain, wrapped] {
            plain->setFocus();
            plain->setOverwriteMode(true);
            plain->setSelection(plain->content().lineStart(1) + 2, 0);
            wrapped->setSelection(wrapped->content().lineStart(4) + 7, 0);
            QInputMethodEvent compose(QStringLiteral("\u306b\u307b\u3093"), {});
            QApplication::sendEvent(wrapped, &compose);
            plain->setFocus();
        });
    }
    return app.exec();
}
