#pragma once

struct sqlite3;

// Letter case for searches in every script: the SQLite function FOLD(text)
// (`Name`) gives the text case-folded the way Qt folds it, so that
// "FOLD(LastName) LIKE FOLD(?1)" finds "öztürk" for "Ö%" and "Σμίθ" for "σμίθ",
// where SQLite's own LIKE ignores the case of A to Z only. "%" and "_" keep
// their meaning. NULL stays NULL.
namespace CaseFold {

constexpr const char* Name = "FOLD";

// Registers the function on `db`. Returns the SQLite result code.
int install(sqlite3* db);

} // namespace CaseFold
