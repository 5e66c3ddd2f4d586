#pragma once

struct sqlite3;

// The order of people's names: the way the user's language sorts them, letter
// case ignored ("Åberg" with the A's in English, after "Z" in Swedish; "de Vries"
// among the D's). Every agenda connection has it as the SQLite collation "NAMES"
// (`Name`) for queries to sort by ("ORDER BY LastName COLLATE NAMES").
namespace NameCollation {

constexpr const char* Name = "NAMES";

// Registers the collation on `db` with the locale in force now. Returns the
// SQLite result code.
int install(sqlite3* db);

} // namespace NameCollation
