/*
 * Registers a file type with the desktop for the running executable; the overload without
 * arguments supplies the agenda's .adr type and its icon.
 */
#include "modAssociate.h"

#include "AppPaths.h"
#include "DesktopAssociation.h"

#include <QCoreApplication>

void RegisterAgendaType(const QString& typeName, const QString& extension,
                        const QString& description, const QString& iconPath,
                        const QString& extraArguments) {
    if (typeName.isEmpty())
        return;
    // applicationFilePath() needs the application object, so registration must wait until one has
    // been created.
    DesktopAssociation association(QCoreApplication::applicationFilePath(),
                                   QStringLiteral("Vantu Ormi"));
    association.setInstalledEntry(QStringLiteral("org.vantu.Ormi.desktop"));
    association.registerType({typeName, extension, description, iconPath, extraArguments});
}

void RegisterAgendaType() {
    RegisterAgendaType(QStringLiteral("Agenda"), QStringLiteral(".adr"),
                       QStringLiteral("Agenda File"),
                       platform::AppPaths::shippedFolder() + QStringLiteral("/BOOK02.ICO"));
}
