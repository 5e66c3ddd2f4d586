#pragma once

class DocumentTable;

// Steps through the slots of the document table for the Next and Previous
// Window commands, passing over free slots and wrapping round at either end.
class WindowSlots {
public:
    // The first slot in use after `current`, else the first in use from slot 1
    // on (possibly `current` itself); 0 when no slot is in use.
    static int next(const DocumentTable& table, int current);
    // The mirror image: slots before `current` downwards, then from the last.
    static int previous(const DocumentTable& table, int current);
};
