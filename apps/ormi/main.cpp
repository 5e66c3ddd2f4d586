#include "AppPaths.h"
#include "frmMenu.h"

#include <QApplication>
#include <QIcon>

// Vantu Ormi: the agenda program in the tray. Its command line, joined, is the
// agenda to open.
int main(int argc, char* argv[]) {
    platform::AppPaths::rememberStartFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ormi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantu Ormi"));
    QApplication::setOrganizationName(QStringLiteral("Vantu"));
    // The agenda windows hide instead of closing; the tray window's end ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    frmMenu menu;
    QApplication::setWindowIcon(menu.windowIcon());
    QObject::connect(&menu, &frmMenu::programEnds, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    menu.Form_Load(platform::AppPaths::commandLinePath(app.arguments().mid(1)));
    return app.exec();
}
