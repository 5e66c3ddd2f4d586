#pragma once

#include <QDateTime>

namespace platform {

// Where every reading of the date and time comes from, so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

Clock& clock();
void setClock(Clock* replacement); // not owned; nullptr restores the system clock

// A clock for tests: stands still at the time it is given, until set again.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& time) : current(time) { setClock(this); }
    ~FixedClock() override {
        if (&clock() == this)
            setClock(nullptr);
    }
    QDateTime now() const override { return current; }
    void set(const QDateTime& time) { current = time; }
    void advanceSeconds(qint64 seconds) { current = current.addSecs(seconds); }

private:
    QDateTime current;
};

} // namespace platform
