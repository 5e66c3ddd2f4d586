#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where a program finds its shipped files, keeps user data and scratch files.
namespace AppPaths {

// Call first thing in main(), before anything changes the current folder.
void rememberStartFolder();
// The folder the program was started in.
QString startFolder();

// The folder of the executable.
QString programFolder();

// The folder of the files the program ships and only reads (tips, template
// agenda, icons, help): <prefix>/share/vantu when the program runs installed
// in <prefix>/bin, else the folder of the executable (the build folder).
QString shippedFolder();
// The same for a program in `programFolder`.
QString shippedFolder(const QString& programFolder);

// The desktop entry `fileName` that an installation put beside the program
// `programPath` (<prefix>/share/applications), when the desktop looks there
// ($XDG_DATA_DIRS); empty when the program runs uninstalled.
QString installedDesktopEntry(const QString& programPath, const QString& fileName);

// $XDG_DATA_HOME/<program>: files the user's work creates; made when missing.
QString userDataFolder(const QString& program);

// A private (0700) folder under the system temporary folder, made once per run
// and removed at exit; scratch files live here under their fixed names.
QString tempFolder();
// Removes the scratch folders of earlier runs of this program that no longer
// run (they ended without cleaning up: a crash, a power cut); the number
// removed. A folder of a program that still runs is never touched.
int removeOrphanTempFolders();

// The program arguments joined by single spaces, as one path resolved against
// the start folder; empty when there are none.
QString commandLinePath(const QStringList& arguments);

} // namespace AppPaths
} // namespace platform
