#pragma once

#include <QDate>
#include <QString>

class QWidget;

// The menu commands that move events and contacts in and out of the open
// agenda as files: a file dialog, a progress dialog with Cancel while a long
// file is imported, and a summary at the end. The work itself is done by
// IcsExchange and ContactsExchange.
namespace ExchangeCommands {

// "Import Events...": a .ics file, then the period its repeating events fill.
// Returns whether rows were added (the day view and editor are refreshed).
bool importEvents(QWidget* parent);
// "Export Events...": all events, or those of `day` when it is valid.
void exportEvents(QWidget* parent, const QDate& day = {});

// The contacts book's "Import...": returns whether posts were added.
bool importContacts(QWidget* parent);
// The contacts book's "Export...": asks whether to write all posts or only
// the post shown (`shownPost` > 0, named `shownName`).
void exportContacts(QWidget* parent, qint64 shownPost, const QString& shownName);

// The folder imported photos are written to.
QString photoFolder();

} // namespace ExchangeCommands
