#pragma once

#include <QString>

// The file work behind the tray menu's agenda commands. Each copy goes through
// a temporary file beside the target that replaces it only when complete, so a
// failed copy never leaves a half-written agenda. Every function returns an
// empty text on success, else a message for the user naming the file and reason.
namespace AgendaFiles {

// The name after the last "/" of a path.
QString fileNamePart(const QString& path);

QString copyAgenda(const QString& source, const QString& target);

// A new, empty agenda at `target`, copied from the template agenda.
QString createFromTemplate(const QString& templatePath, const QString& target);

// Where "Restore Agenda" puts `chosen`: `folder` + "/" + its file name.
QString restoreTarget(const QString& chosen, const QString& folder);

} // namespace AgendaFiles
