#include "MainStatusBar.h"

#include "Clock.h"
#include "RichTextBox.h"
#include "StatusTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QStatusBar>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>

namespace {

// A key pressed in a document's text box: the box hands its focus, and so
// its keys, to the widget that shows the text.
RichTextBox* textBoxOfWidget(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return nullptr;
    for (QObject* parent = widget->parent(); parent; parent = parent->parent())
        if (auto* box = qobject_cast<RichTextBox*>(parent))
            return box->focusProxy() == widget ? box : nullptr;
    return nullptr;
}

// Width of a panel showing `text`, frame and margins included.
int widthFor(const QLabel* label, const QString& text) {
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() +
           2 * label->frameWidth();
}

// A panel at least as wide as a typical text of its kind; wider texts widen it.
void fitText(QLabel* label, const QString& sample) {
    label->setProperty("sampleWidth", widthFor(label, sample));
    label->setMinimumWidth(widthFor(label, sample));
}

} // namespace

MainStatusBar::MainStatusBar(QStatusBar* bar, std::function<RichTextBox*()> activeBox)
    : QObject(bar), statusBar(bar), activeTextBox(std::move(activeBox)) {
    statusBar->setSizeGripEnabled(true);
    addPanel(QStringLiteral("Messages"), QString(), 1);
    addPanel(QStringLiteral("Caret position"), QStringLiteral("Line+Col"), 0);
    addPanel(QStringLiteral("Information"), QString(), 0);
    addPanel(QStringLiteral("Last modification"), QStringLiteral("Mod:"), 0);
    addPanel(QStringLiteral("File size"), QStringLiteral("File Size: "), 0);
    addPanel(QStringLiteral("Overwrite mode"), QStringLiteral("INS"), 0);
    addPanel(QStringLiteral("Caps Lock"), QStringLiteral("CAPS"), 0);
    fitText(panel(2), QStringLiteral("Pos: 00000  Ln 000/000  Col 000 "));
    panel(3)->setMinimumWidth(20);
    // The free-text panels stay flat while they are empty.
    for (int n : {1, 3})
        panel(n)->setFrameShape(QFrame::NoFrame);
    fitText(panel(4), QStringLiteral("Mod: 00.00.0000 00:00:00 "));
    fitText(panel(5), QStringLiteral("File Size: 00000 Bytes"));
    for (int n : {6, 7})
        panel(n)->setAlignment(Qt::AlignCenter);
    panel(6)->setToolTip(QStringLiteral("Overwrite mode (Insert key)"));
    panel(7)->setToolTip(QStringLiteral("Caps Lock"));
    qApp->installEventFilter(this);
    refreshKeyStates();
}

QLabel* MainStatusBar::addPanel(const QString& name, const QString& text, int stretch) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("SBarMainPanel%1").arg(panels.size() + 1));
    // No accessible name: a screen reader then reads the text shown, and what
    // the value is comes from the description.
    label->setAccessibleDescription(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    // The first panel takes the free width at the left, the others keep theirs.
    if (panels.isEmpty())
        statusBar->addWidget(label, stretch);
    else
        statusBar->addPermanentWidget(label, stretch);
    panels << label;
    return label;
}

void MainStatusBar::showText(int n, const QString& text) {
    QLabel* label = panel(n);
    label->setText(text);
    // The panel never cuts its text: it is as wide as the text needs.
    label->setMinimumWidth(std::max(label->property("sampleWidth").toInt(), widthFor(label, text)));
}

void MainStatusBar::DocumentSelChange(RichTextBox* box) {
    if (!box)
        return;
    const int start = box->SelStart();
    const int line = box->GetLineFromChar(start);
    showText(2, StatusTexts::selection(start, box->SelLength(), line, box->GetLineCount(),
                                       box->LineIndex(line)));
    panel(6)->setEnabled(box->Overwrite());
}

void MainStatusBar::UpdateFileStatus(const QString& caption) {
    const StatusTexts::FileStatus status =
        StatusTexts::forCaption(caption, platform::clock().now());
    showText(4, status.modified);
    showText(5, status.size);
}

void MainStatusBar::refreshKeyStates() {
    const RichTextBox* box = activeTextBox ? activeTextBox() : nullptr;
    panel(6)->setEnabled(box && box->Overwrite());
    panel(7)->setEnabled(capsLockState() == 1);
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == statusBar && type == QEvent::Show) {
        emit shown();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ApplicationActivate)
        return false;
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The Insert key switches the text box between inserting and overwriting.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            if (RichTextBox* box = textBoxOfWidget(watched)) {
                box->setOverwrite(!box->Overwrite());
                refreshKeyStates();
                return true;
            }
        }
        return false;
    }
    if (type == QEvent::ApplicationActivate ||
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock)
        refreshKeyStates();
    return false;
}

// ---------------------------------------------------------------- Caps Lock

int MainStatusBar::capsLockState() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return -1;
    // libX11 is asked at run time, so the program also runs where it is absent.
    using GetIndicatorState = int (*)(void*, unsigned int, unsigned int*);
    static const auto getState = reinterpret_cast<GetIndicatorState>(
        QLibrary::resolve(QStringLiteral("X11"), 6, "XkbGetIndicatorState"));
    if (!getState)
        return -1;
    const unsigned int useCoreKeyboard = 0x0100;
    unsigned int state = 0;
    if (getState(x11->display(), useCoreKeyboard, &state) != 0)
        return -1;
    return (state & 1u) ? 1 : 0;
#else
    return -1;
#endif
}
