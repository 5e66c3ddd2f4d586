// Prints how long the sidebar takes to show a large project group file and a
// large folder (each figure the best of several runs), once with
// accessibility off and once with it on, as a screen reader has it. Beside
// the time on the clock stands the processor time of the program, the figure
// to read on a machine busy with other work.
//   sidebar_bench [--quick]
#include "BenchSupport.h"
#include "FileBrowser.h"
#include "FolderModel.h"
#include "ProjectGroups.h"
#include "ProjectTree.h"
#include "ScriptedPrompt.h"
#include "SideBar.h"
#include "frmMDI.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// A group file of `groups` groups with `documents` documents each.
QString writeGroups(const QTemporaryDir& dir, int groups, int documents) {
    QByteArray text;
    for (int g = 0; g < groups; ++g) {
        text += "Group " + QByteArray::number(g) + "\r\n";
        for (int d = 0; d < documents; ++d)
            text += "\t/home/user/projects/group" + QByteArray::number(g) + "/document" +
                    QByteArray::number(d) + ".txt\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("groups.qlp"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QString makeFolder(const QTemporaryDir& dir, int files) {
    const QString folder = dir.filePath(QStringLiteral("many"));
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile file(folder + QStringLiteral("/file%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    return folder;
}

struct Figures {
    double wallMs;
    double cpuMs;
};

// The best of `runs` on the clock and in processor time.
Figures best(int runs, const std::function<void()>& work) {
    Figures figures{0, -1};
    figures.wallMs = bench::bestMs(runs, [&] {
        const std::clock_t start = std::clock();
        work();
        const double cpu = double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
        figures.cpuMs = figures.cpuMs < 0 ? cpu : std::min(figures.cpuMs, cpu);
    });
    return figures;
}

void run(frmMDI& mdi, const QString& groups, int groupCount, const QString& folder, int fileCount,
         int runs, const char* accessibility) {
    SideBar* bar = mdi.sideBar;
    mdi.showSideBarTab(SideBar::ProjectsTab);
    const Figures load = best(runs, [&] {
        bar->projects->LoadProjectGroups(groups);
        QApplication::processEvents();
    });
    std::printf("project groups %6d groups x 10 documents  accessibility %-3s  %8.1f ms"
                "  (processor %.1f ms)\n",
                groupCount, accessibility, load.wallMs, load.cpuMs);
    mdi.showSideBarTab(SideBar::FilesTab);
    const Figures show = best(runs, [&] {
        bar->files->showFolder(QDir::homePath());
        QApplication::processEvents();
        bar->files->showFolder(folder);
        QApplication::processEvents();
    });
    std::printf("folder list    %6d files                  accessibility %-3s  %8.1f ms"
                "  (processor %.1f ms)\n",
                fileCount, accessibility, show.wallMs, show.cpuMs);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::usePrivateHome(home);
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int groupCount = quick ? 1000 : 10000;
    const int fileCount = quick ? 1000 : 10000;
    const int runs = quick ? 1 : 3;
    platform::ScriptedPrompt prompt;
    SettingsStore::write(QStringLiteral("Apperance"), QStringLiteral("ShowSideBar"),
                         QStringLiteral("1"));
    frmMDI mdi;
    bench::loadMainWindow(mdi);
    mdi.resize(1000, 700);
    mdi.show();
    QApplication::processEvents();
    const QString groups = writeGroups(home, groupCount, 10);
    const QString folder = makeFolder(home, fileCount);
    run(mdi, groups, groupCount, folder, fileCount, runs, "off");
    // What a screen reader does: the bridge is on and the lists have their
    // accessible interfaces.
    QAccessible::setActive(true);
    QAccessible::queryAccessibleInterface(mdi.sideBar->projects->TVProjects);
    QAccessible::queryAccessibleInterface(mdi.sideBar->files->ListView1);
    run(mdi, groups, groupCount, folder, fileCount, runs, "on");
    return 0;
}
