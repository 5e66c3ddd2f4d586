// Any file opened as an agenda, as the tray's Open Agenda does (check, day
// view, contacts book, event editor, today's events): never a crash, and the
// file is only read: its bytes are the same afterwards and nothing is left
// beside it.

#include "Contactsbook.h"
#include "FuzzSupport.h"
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
    if (OpenAgenda(hooks)) {
        LoadTodayEvents();
        for (const QDate& day : {QDate(2026, 12, 15), QDate(2000, 2, 29), QDate(1899, 12, 30)})
            DayEvents(day);
    }
    CloseAgendaWindowsAndConnection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    static_cast<platform::ScriptedPrompt&>(platform::prompt()).records.clear();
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QDir folder(fuzz::scratch() + QStringLiteral("/agenda"));
    const QString path = folder.filePath(QStringLiteral("fuzz.adr"));
    fuzz::writeFile(path, input);
    openAndClose(path);
    fuzz::check(fuzz::readFile(path) == input, "opening the agenda changed its bytes");
    const QStringList left = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    fuzz::check(left == QStringList{QStringLiteral("fuzz.adr")},
                "opening the agenda left files beside it", left.join(' '));
    return 0;
}
