#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Opening a file or an address with the program the desktop associates with it.
class Shell {
public:
    enum class WindowMode { Normal, Minimized };
    virtual ~Shell() = default;
    // `target` is a local path or an address (mailto:, http:, ...). Returns false
    // when the desktop could not open it.
    virtual bool open(const QString& target, WindowMode mode = WindowMode::Normal);
};

// The program-wide shell; the desktop one unless a test has installed another.
Shell& shell();
void setShell(Shell* replacement); // not owned; nullptr restores the desktop shell

// A shell for tests: records what was opened and opens nothing.
class RecordingShell : public Shell {
public:
    RecordingShell() { setShell(this); }
    ~RecordingShell() override {
        if (&shell() == this)
            setShell(nullptr);
    }
    bool open(const QString& target, WindowMode mode = WindowMode::Normal) override {
        opened.append(target);
        modes.append(mode);
        return result;
    }
    QStringList opened;
    QList<WindowMode> modes;
    bool result = true;
};

} // namespace platform
