#pragma once

#include <QVector>

class frmNotePad;

// The editor-wide table of document windows: two parallel arrays indexed from 1,
// the window of each slot and its state (0 in use, -1 free). Slots are never
// removed; the lowest free slot is reused.
class DocumentTable {
public:
    static constexpr qint16 InUse = 0;
    static constexpr qint16 Free = -1;

    // N = 1 with slot 1 in use.
    DocumentTable();

    // Takes the lowest free slot, growing the table by one when none is free.
    qint16 TakeSlot();
    bool AnyDocumentOpen() const;
    void freeSlot(int slot);

    int count() const { return int(SlotStates.size()); }
    bool inUse(int slot) const;
    // The window of a slot (nullptr before its first use).
    frmNotePad* window(int slot) const;
    void setWindow(int slot, frmNotePad* window);

    qint16 LastSlot = 1;

private:
    QVector<frmNotePad*> DocumentWindows;
    QVector<qint16> SlotStates;
};
