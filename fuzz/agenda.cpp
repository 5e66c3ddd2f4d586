// Any file opened as an agenda: never a crash, and the file is only read: its
// bytes are the same afterwards and nothing is left beside it. Every input
// takes the check and the queries opening an agenda makes (today's events,
// the day view's days, the contacts book). Opening the windows as the tray's
// Open Agenda does is too slow for the time limit of one input on a busy
// machine: it runs before the first input, on every file of the corpus.

#include "ContactsQuery.h"
#include "Contactsbook.h"
#include "DbError.h"
#include "FuzzSupport.h"
#include "RecordSet.h"
#include "ScriptedPrompt.h"
#include "modAgenda.h"

#include <QApplication>
#include <QDir>

#include <sqlite3.h>

namespace {

// Opens the agenda at `path` as the tray does and closes it again.
void openAndClose(const QString& path) {
    AgendaPath = path;
    AgendaHooks hooks;
    hooks.loadContactsBook = [] {
        auto* book = new Contactsbook;
        book->Form_Load();
        return book;
    };
    if (OpenAgenda(hooks))
        LoadTodayEvents();
    CloseAgendaWindowsAndConnection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    static_cast<platform::ScriptedPrompt&>(platform::prompt()).records.clear();
}

// openAndClose() on a copy of `file`, which stays as it was.
void openAndCloseCopy(const QString& file) {
    const QString copy = fuzz::scratch() + QStringLiteral("/copy.adr");
    fuzz::writeFile(copy, fuzz::readFile(file));
    openAndClose(copy);
    fuzz::check(fuzz::readFile(copy) == fuzz::readFile(file),
                "opening the agenda changed its bytes", file);
}

// The check and the queries of opening an agenda, without its windows.
void checkAndRead(const QString& path) {
    AgendaPath = path;
    if (CheckAgendaFile(path).isEmpty()) {
        try {
            LoadTodayEvents();
            for (const QDate& day : {QDate(2026, 12, 15), QDate(2000, 2, 29), QDate(1899, 12, 30)})
                DayEvents(day);
            RecordSet book;
            book.open(OpenConnection(), ContactsQuery::bookSql());
            for (book.moveFirst(); !book.eof(); book.moveNext())
                for (int i = 0; i < book.fieldCount(); ++i)
                    book.value(i);
        } catch (const DbError&) {
            // reported to the user as the windows do; not a finding
        }
    }
    ReleaseConnection();
}

// An agenda made from the schema, opened once before the first input so
// that the windows' styles and fonts do not use up its time limit.
void warmUp() {
    const QString path = fuzz::scratch() + QStringLiteral("/warm-up.adr");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, fuzz::readFile(QStringLiteral(VANTU_AGENDA_SCHEMA)).constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    openAndClose(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QApplication(*argc, *argv);
    new platform::ScriptedPrompt; // messages are recorded, never shown
    QDir().mkpath(fuzz::scratch() + QStringLiteral("/agenda"));
    warmUp();
    for (int i = 1; i < *argc; ++i)
        for (const QFileInfo& file : QDir((*argv)[i]).entryInfoList(QDir::Files))
            openAndCloseCopy(file.filePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QDir folder(fuzz::scratch() + QStringLiteral("/agenda"));
    const QString path = folder.filePath(QStringLiteral("fuzz.adr"));
    fuzz::writeFile(path, input);
    checkAndRead(path);
    fuzz::check(fuzz::readFile(path) == input, "opening the agenda changed its bytes");
    const QStringList left = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    fuzz::check(left == QStringList{QStringLiteral("fuzz.adr")},
                "opening the agenda left files beside it", left.join(' '));
    return 0;
}
