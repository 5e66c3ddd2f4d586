#pragma once

// What the editor's benchmarks share: a private home, the main window loaded
// as start-up loads it, and timing that takes the best of several runs.

#include "SettingsStore.h"
#include "frmMDI.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace bench {

// Points the desktop folders into `home`, so no user setting is read or
// changed; call it before the application object exists.
inline void usePrivateHome(const QTemporaryDir& home) {
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
}

// Loads `mdi` as the program does, without the tip of the day, and keeps the
// benchmark running when the window closes.
inline void loadMainWindow(frmMDI& mdi, const QString& commandLine = QString()) {
    SettingsStore::write(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("0"));
    mdi.endProgram = [] {};
    mdi.Form_Load(nullptr, commandLine);
}

// Loads `mdi` as above, 1000 x 800 pixels, shown and painted.
inline void showMainWindow(frmMDI& mdi) {
    mdi.resize(1000, 800);
    loadMainWindow(mdi);
    mdi.show();
    QApplication::processEvents();
}

// Milliseconds one run of `work` takes: the best of `runs`, the figure least
// disturbed by other work on the machine.
inline double bestMs(int runs, const std::function<void()>& work) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace bench
