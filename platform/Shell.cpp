#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {
Shell* installedShell = nullptr;
}

bool Shell::open(const QString& target, WindowMode) {
    // Desktop openers have no "start minimised" request; the mode is a hint only.
    QUrl url(target);
    if (url.scheme().length() <= 1 || QFileInfo::exists(target))
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

Shell& shell() {
    static Shell desktop;
    return installedShell ? *installedShell : desktop;
}

void setShell(Shell* replacement) {
    installedShell = replacement;
}

} // namespace platform
