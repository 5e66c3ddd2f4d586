#pragma once

#include <QString>

class QDate;

// The file work behind the tray menu's agenda commands. Each copy goes through
// a temporary file beside the target that replaces it only when complete, so a
// failed copy never leaves a half-written agenda. Every function returns an
// empty text on success, else a message for the user naming the file and reason.
namespace AgendaFiles {

// The name after the last "/" of a path.
QString fileNamePart(const QString& path);

// Copies `source` over `target`; a target that is the source itself is left as it is.
QString copyAgenda(const QString& source, const QString& target);

// The name "Backup Agenda" proposes: the agenda's name with the date, as
// "home-2026-12-15.adr" for "home.adr".
QString backupName(const QString& agenda, const QDate& date);

// copyAgenda for a backup: a target that is the agenda itself is refused (it
// would copy nothing), and success means the copy is there.
QString backupAgenda(const QString& agenda, const QString& target);

// A new, empty agenda at `target`, copied from the template agenda.
QString createFromTemplate(const QString& templatePath, const QString& target);

// Where "Restore Agenda" puts `chosen`: `folder` + "/" + its file name.
QString restoreTarget(const QString& chosen, const QString& folder);

} // namespace AgendaFiles
