// Vantu Quillo: the splash window comes first; its timer loads the main window.

#include "AppPaths.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmSplash.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char* argv[]) {
    platform::AppPaths::rememberStartFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillo"));
    QApplication::setApplicationDisplayName(SettingsStore::AppTitle);
    // The whole command line names one file; a blank one names none.
    const QStringList arguments = app.arguments().mid(1);
    const QString commandLine = arguments.join(QLatin1Char(' ')).trimmed().isEmpty()
                                    ? QString()
                                    : platform::AppPaths::commandLinePath(arguments);

    QPointer<frmSplash> splash;
    splash = new frmSplash(
        [&splash, commandLine] {
            if (frmMDI::instance())
                return;
            auto* main = new frmMDI;
            main->setAttribute(Qt::WA_DeleteOnClose);
            main->Form_Load(splash, commandLine);
        },
        [] {
            if (frmMDI* main = frmMDI::instance())
                main->ChildStatusChanged();
        });
    splash->show();
    return app.exec();
}
