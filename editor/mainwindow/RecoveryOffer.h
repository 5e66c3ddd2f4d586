#pragma once

class frmMDI;
class RecoveryStore;

// The main window's side of the recovery files.
namespace RecoveryOffer {

// At start-up: reports the recovery files that cannot be read (they stay),
// then asks once whether to recover the documents of programs that ended
// without saving them. Yes opens each as a changed document under its
// original path (or a new untitled caption); No deletes them.
void offer(frmMDI& main, RecoveryStore& store);

// At the end of a run: this run's recovery files and its lock go.
void endSession(RecoveryStore& store);

} // namespace RecoveryOffer
