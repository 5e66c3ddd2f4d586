#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;
class RecoveryStore;
class DocumentWindow;

// Keeps one document's recovery file while it has unsaved changes: written a
// few seconds after typing pauses, and at least every 30 seconds while it
// goes on. The text is taken from the text box's immutable snapshot and
// turned into bytes and written on the recovery thread, so a key press costs
// no more than restarting a timer. Writes and removals of all documents run
// one after the other on that thread, so a removal is never overtaken by an
// older write.
class DocumentRecovery : public QObject {
    Q_OBJECT

public:
    static constexpr int PauseMs = 3000;
    static constexpr int LongestWaitMs = 30000;

    explicit DocumentRecovery(DocumentWindow* document);

    // The store to write into; none (the default) keeps nothing.
    void setStore(RecoveryStore* store) { this->store = store; }

    // The text changed: schedule a write.
    void changed();
    // Writes now when the document has unsaved changes, else removes.
    void writeNow();
    // The document was saved, reverted or closed: no recovery file any more.
    void discard();

    // The document shows decrypted text, which must not reach the disk unless
    // the user saves it: from now on it keeps no recovery file (the one it had
    // goes). False when it already kept none.
    bool stopCopies();
    // A new document in the window: copies are kept again.
    void resumeCopies() { copiesKept = true; }
    bool keepsCopies() const { return copiesKept; }

    // Blocks until every queued write and removal is done.
    static void waitForWrites();

private:
    void enqueueRemoval();

    DocumentWindow* document;
    RecoveryStore* store = nullptr;
    QTimer* timer;
    QElapsedTimer pendingSince;
    bool written = false;
    bool copiesKept = true;
};
