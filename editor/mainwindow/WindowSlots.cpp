/*
 * Each search runs from the neighbour of `current` to the end of the table, then over the whole
 * table from the other side: with slots 1 and 3 of 4 in use, next after 3 is 1.
 */
#include "WindowSlots.h"

#include "DocumentTable.h"

int WindowSlots::next(const DocumentTable& table, int current) {
    for (int slot = current + 1; slot <= table.count(); ++slot)
        if (table.inUse(slot))
            return slot;
    for (int slot = 1; slot <= table.count(); ++slot)
        if (table.inUse(slot))
            return slot;
    return 0;
}

int WindowSlots::previous(const DocumentTable& table, int current) {
    for (int slot = current - 1; slot >= 1; --slot)
        if (table.inUse(slot))
            return slot;
    for (int slot = table.count(); slot >= 1; --slot)
        if (table.inUse(slot))
            return slot;
    return 0;
}
