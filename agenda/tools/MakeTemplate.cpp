// Build-time tool: makes the empty template agenda from the schema file.
// Usage: MakeTemplate <schema.sql> <output file>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s schema.sql output\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream schema;
    schema << in.rdbuf();

    // Built beside the target and renamed, so a failed run leaves no half file.
    std::string part = std::string(argv[2]) + ".part";
    std::remove(part.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(part.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", part.c_str());
        return 1;
    }
    char* error = nullptr;
    if (sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "schema failed: %s\n", error ? error : "?");
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(part.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(part.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
