#pragma once

#include <QString>

// Where the cipher reports while it works (the crypto window's status label,
// log box and progress bar). Every call may be ignored.
class CipherListener {
public:
    virtual ~CipherListener() = default;
    virtual void cipherStatus(const QString& text) { Q_UNUSED(text); }
    virtual void cipherLog(const QString& line) { Q_UNUSED(line); }
    // A progress bar from 0 to `maximum` is shown.
    virtual void cipherProgressRange(int maximum) { Q_UNUSED(maximum); }
    // Called at most once per percent of the range, and at its end.
    virtual void cipherProgress(int value) { Q_UNUSED(value); }
};
