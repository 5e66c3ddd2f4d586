#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;
class frmMDI;
class frmNotePad;

// The Window commands of the main window: next and previous window over the
// slots in use, cascade, tiles, minimise / maximise / restore all, arranging
// icons, and the lists of loaded windows (the Select Window drop-down and the
// open windows at the end of each document's Window menu).
class WindowCommands : public QObject {
    Q_OBJECT
public:
    explicit WindowCommands(frmMDI* mdi);

    void SelNextWin();
    void SelPrevWin();
    void cascade();
    // Qt::Vertical stacks the windows one above the other ("Tile Horizontal"),
    // Qt::Horizontal places them side by side ("Tile Vertical").
    void tile(Qt::Orientation stacking);
    void minimizeAll();
    void maximizeAll();
    void restoreAll();
    void arrangeIcons();

    // The editor's loaded windows in load order: the main window first, then
    // the open document windows and any shown dialog.
    QList<QWidget*> loadedWindows();
    static QString captionOf(QWidget* window);
    // Entries 1 to count - 1 of the load order, by caption.
    void FillSelWindowMenu(QMenu* menu);
    // Gives the focus to every loaded window with this caption, in load order.
    void selectWindow(const QString& caption);
    // The list and the window buttons after a window was activated or closed.
    void ChildStatusChanged();
    // Appends the open document windows to a document's Window menu each time
    // it opens; choosing one activates it.
    void attachWindowList(QMenu* windowMenu);

    void activate(frmNotePad* document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setStateOfAll(Qt::WindowState state);
    void fillWindowList(QMenu* windowMenu);
    QList<frmNotePad*> arrangeable() const;

    frmMDI* main;
    QList<QPointer<QWidget>> loadOrder;
};
