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

// The folder of the executable: files the program ships and only reads.
QString programFolder();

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
