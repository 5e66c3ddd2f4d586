#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// The rows of a record set: fields kept in fixed-size chunks, texts in a byte
// arena, so reading a large result never moves or copies again what was read.
class RecordStore {
public:
    // One field. `type` is an SQLite fundamental type (SQLITE_INTEGER ... SQLITE_NULL).
    struct Cell {
        union {
            qint64 number = 0;
            double real;
            const char* bytes; // text (UTF-8) or blob, in the arena
        };
        int length = 0;
        int type = 5; // SQLITE_NULL
    };

    void reset(int fieldsPerRow);
    int rowCount() const { return int(rows.size()); }
    Cell* row(int index) const { return rows[size_t(index)]; }
    // A new row of null fields at the end.
    Cell* appendRow();
    void eraseRow(int index);
    // A copy of `length` bytes that lives as long as the store.
    const char* copyBytes(const char* data, int length);

private:
    int fields = 0;
    std::vector<Cell*> rows;
    std::vector<std::unique_ptr<Cell[]>> cellChunks;
    Cell* nextCell = nullptr;
    size_t cellsLeft = 0;
    std::vector<std::unique_ptr<char[]>> byteChunks;
    char* nextByte = nullptr;
    size_t bytesLeft = 0;
};
