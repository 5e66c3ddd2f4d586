/*
 * Hands out rows and byte copies from chunks that are never resized, so a pointer stays good until
 * reset() or the end of the store. appendRow() and copyBytes() cut from the newest chunk and begin
 * another when its rest is too small, leaving that rest unused. eraseRow() drops only the row's
 * pointer; its cells and bytes stay until reset().
 */
#include "RecordStore.h"

#include <algorithm>
#include <cstring>

namespace {
// 64 KiB chunks stay below the allocator's mmap threshold, so their memory is
// reused from one query to the next instead of being mapped afresh.
constexpr size_t CellChunk = 4096;
constexpr size_t ByteChunk = 65536;
} // namespace

void RecordStore::reset(int fieldsPerRow) {
    fields = fieldsPerRow;
    rows.clear();
    cellChunks.clear();
    byteChunks.clear();
    nextCell = nullptr;
    cellsLeft = 0;
    nextByte = nullptr;
    bytesLeft = 0;
}

RecordStore::Cell* RecordStore::appendRow() {
    // A store without fields still takes one cell per row, so each row has its own address.
    size_t need = size_t(std::max(fields, 1));
    if (cellsLeft < need) {
        size_t size = std::max(CellChunk, need);
        cellChunks.push_back(std::make_unique<Cell[]>(size));
        nextCell = cellChunks.back().get();
        cellsLeft = size;
    }
    Cell* row = nextCell;
    nextCell += need;
    cellsLeft -= need;
    rows.push_back(row);
    return row;
}

void RecordStore::eraseRow(int index) {
    rows.erase(rows.begin() + index);
}

const char* RecordStore::copyBytes(const char* data, int length) {
    size_t size = size_t(length);
    if (size == 0)
        return "";
    if (bytesLeft < size) {
        size_t chunk = std::max(ByteChunk, size);
        byteChunks.push_back(std::unique_ptr<char[]>(new char[chunk]));
        nextByte = byteChunks.back().get();
        bytesLeft = chunk;
    }
    char* copy = nextByte;
    std::memcpy(copy, data, size);
    nextByte += size;
    bytesLeft -= size;
    return copy;
}
