/*
 * Passes targets to the platform shell, asking for a normal window or, in the second overload, a
 * minimized one.
 */
#include "RunDefApp.h"

#include "Shell.h"

bool OpenWithDefaultProgram(const QString& target) {
    return platform::shell().open(target, platform::Shell::WindowMode::Normal);
}

void OpenWithDefaultProgram(const QString& target, QWidget*) {
    if (target.isEmpty())
        return;
    platform::shell().open(target, platform::Shell::WindowMode::Minimized);
}
