#pragma once

#include <QString>

class QDate;

// The file work behind the tray menu's agenda commands. A failed copy never
// leaves a half-written agenda: a new file is made beside the target and
// replaces it only when complete, and an agenda is overwritten in one
// database transaction. Every function returns an
// empty text on success, else a message for the user naming the file and reason.
namespace AgendaFiles {

// The name after the last "/" of a path.
QString fileNamePart(const QString& path);

// Copies `source` over `target`; a target that is the source itself is left as it is.
QString copyAgenda(const QString& source, const QString& target);

// The name "Backup Agenda" proposes: the agenda's name with the date, as
// "home-2026-12-15.adr" for "home.adr".
QString backupName(const QString& agenda, const QDate& date);

// A backup of the agenda at `target`: a consistent snapshot taken through
// SQLite (never a torn copy of a file being written), put in place only when
// complete. A target that is the agenda itself is refused (it would copy nothing).
QString backupAgenda(const QString& agenda, const QString& target);

// Puts the agenda `backup` at `target`. An agenda already at `target` is
// overwritten through SQLite's locks, so a program that has it open sees the
// restored rows at its next query and can go on writing.
QString restoreAgenda(const QString& backup, const QString& target);

// A new, empty agenda at `target`, copied from the template agenda.
QString createFromTemplate(const QString& templatePath, const QString& target);

// `path` with the agenda ending ".adr" added when it has none (case ignored),
// so that the agenda dialogs' filter shows the file.
QString withAgendaSuffix(const QString& path);

// Where "Restore Agenda" puts `chosen`: `folder` + "/" + its file name.
QString restoreTarget(const QString& chosen, const QString& folder);

} // namespace AgendaFiles
