#pragma once

#include <QString>

// Makes the desktop open files of the type with this program (its file's path
// as the command line). Does nothing when `typeName` is empty. Failures are
// silent: the program works the same without the association.
void RegisterAgendaType(const QString& typeName, const QString& extension,
                        const QString& description, const QString& iconPath,
                        const QString& extraArguments = QString());

// The agenda type as the program registers it at a start without an agenda.
void RegisterAgendaType();
