/*
 * Hands out slot numbers from 1 and keeps each slot's window and state at index slot - 1 of two
 * arrays that must grow together. Freeing a slot changes only its state, so its window pointer
 * stays for the next use. Slot numbers out of range are ignored or answered with false or nullptr.
 */
#include "DocumentTable.h"

DocumentTable::DocumentTable() : DocumentWindows(1, nullptr), SlotStates(1, InUse) {}

qint16 DocumentTable::TakeSlot() {
    for (int i = 0; i < SlotStates.size(); ++i) {
        if (SlotStates[i] != InUse) {
            SlotStates[i] = InUse;
            return qint16(i + 1);
        }
    }
    SlotStates.append(InUse);
    DocumentWindows.append(nullptr);
    return qint16(SlotStates.size());
}

bool DocumentTable::AnyDocumentOpen() const {
    for (qint16 state : SlotStates)
        if (state != Free)
            return true;
    return false;
}

void DocumentTable::freeSlot(int slot) {
    if (slot >= 1 && slot <= SlotStates.size())
        SlotStates[slot - 1] = Free;
}

bool DocumentTable::inUse(int slot) const {
    return slot >= 1 && slot <= SlotStates.size() && SlotStates[slot - 1] == InUse;
}

frmNotePad* DocumentTable::window(int slot) const {
    return slot >= 1 && slot <= DocumentWindows.size() ? DocumentWindows[slot - 1] : nullptr;
}

void DocumentTable::setWindow(int slot, frmNotePad* window) {
    if (slot >= 1 && slot <= DocumentWindows.size())
        DocumentWindows[slot - 1] = window;
}
