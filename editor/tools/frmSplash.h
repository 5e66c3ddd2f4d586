#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// The first window: logo and version, top-most. Its timers drive the start-up:
// `trload` loads the main window, `trUnloadSplash` (enabled by the main window)
// closes the splash again.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    // `loadMain` runs on every `trload` tick (it does nothing once the main window
    // is loaded); `unloaded` runs when the splash has closed itself.
    frmSplash(std::function<void()> loadMain, std::function<void()> unloaded);

    QLabel* lblVersion = nullptr;
    QTimer* trload = nullptr;
    QTimer* trUnloadSplash = nullptr;

private:
    void trUnloadSplash_Timer();
    std::function<void()> unloaded;
};
