/*
 * Collects copied texts in a list window and pastes the selected ones into the active text box.
 * collect() takes the clipboard's text, creating the window unseen if need be, adds it and removes
 * duplicates. The texts live in list and again as rows of lstClip; an index must mean the same
 * text in both, as pasting and tooltips look up rows in list. Mouse actions on the rows arrive
 * through eventFilter().
 */
#include "frmMultiClip.h"

#include "ActiveTextBox.h"
#include "BannerPicture.h"
#include "EditorFrame.h"
#include "RichTextBox.h"
#include "ToolWindowPlace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

QPointer<frmMultiClip> multiClipWindow;

// Lets painting and timers run now and then during a long walk over the list.
// Input waits until the walk ends, so the list cannot change under it.
void letEventsRun() {
    // Shared by all walks. The first call runs events at once; later ones return early until 50 ms
    // have passed since the last run ended.
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 50)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since.start();
}

} // namespace

frmMultiClip::frmMultiClip(EditorFrame* mdi)
    : QWidget(mdi,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main(mdi) {
    setObjectName(QStringLiteral("frmMultiClip"));
    setWindowTitle(QStringLiteral("MultiClip"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picBorder = new BannerPicture(QStringLiteral("Quillo MultiClip"));
    lstClip = new QListWidget;
    lstClip->setObjectName(QStringLiteral("lstClip"));
    lstClip->setAccessibleName(QStringLiteral("Copied texts"));
    lstClip->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tooltips follow the pointer with no button held, and such moves are reported only with
    // tracking on.
    lstClip->setMouseTracking(true);
    lstClip->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events go to the viewport, not to the list widget itself.
    lstClip->viewport()->installEventFilter(this);

    mnuMultiClip = new QMenu(QStringLiteral("Edit"), this);
    mnuMultiClip->setObjectName(QStringLiteral("mnuMultiClip"));
    mnuPaste = mnuMultiClip->addAction(QStringLiteral("Paste"));
    mnuDelete = mnuMultiClip->addAction(QStringLiteral("Delete"));
    mnuMultiClip->addSeparator();
    mnuClose = mnuMultiClip->addAction(QStringLiteral("Close"));
    connect(mnuPaste, &QAction::triggered, this, &frmMultiClip::pasteSelected);
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picBorder);
    layout->addWidget(lstClip, 1);
    setFixedSize(300, 260);
}

frmMultiClip::~frmMultiClip() = default;

frmMultiClip* frmMultiClip::loaded() {
    return multiClipWindow;
}

frmMultiClip* frmMultiClip::load(EditorFrame* main) {
    if (!multiClipWindow)
        multiClipWindow = new frmMultiClip(main);
    return multiClipWindow;
}

frmMultiClip* frmMultiClip::showMultiClip(EditorFrame* main) {
    frmMultiClip* window = load(main);
    // Comes before show() so that the window does not appear elsewhere first and then jump.
    ToolWindowPlace::placeAtFirstShow(window, main);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void frmMultiClip::collect(EditorFrame* main) {
    frmMultiClip* window = load(main);
    window->addText(QApplication::clipboard()->text());
    window->KillDupes();
}

void frmMultiClip::addText(const QString& text) {
    // add() answers with the index for the text, and the row goes in at that same index.
    lstClip->insertItem(list.add(text), text);
}

void frmMultiClip::KillDupes() {
    // Rows are removed one by one in the order received, so each index must fit the list as the
    // earlier removals left it. takeItem() hands over ownership, hence the delete.
    for (int index : list.KillDupes(letEventsRun))
        delete lstClip->takeItem(index);
}

// Pastes from top to bottom, whatever the order of selection: rows 0 and 2 give list.at(0), then
// list.at(2). It stops as soon as there is no text box to paste into.
void frmMultiClip::pasteSelected() {
    for (int row = 0; row < lstClip->count(); ++row) {
        if (!lstClip->item(row)->isSelected())
            continue;
        RichTextBox* box = ActiveTextBox::of(main);
        if (!box)
            return;
        ActiveTextBox::insert(box, list.at(row));
        box->setFocus();
    }
}

bool frmMultiClip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstClip->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            pasteSelected();
            break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The right button keeps the selection the menu's Paste works on.
            if (mouse->button() == Qt::RightButton) {
                mnuMultiClip->popup(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton)
                showToolTipAt(mouse->position().toPoint());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows at most 80 characters plus the dots, which short texts get too: "abc" becomes "abc....".
// Away from the rows the tooltip is emptied, so the last one does not linger.
void frmMultiClip::showToolTipAt(const QPoint& point) {
    const QModelIndex index = lstClip->indexAt(point);
    lstClip->setToolTip(index.isValid() ? list.at(index.row()).left(80) + QStringLiteral("....")
                                        : QString());
}
