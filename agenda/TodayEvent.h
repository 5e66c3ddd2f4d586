#pragma once

#include <QString>

// One of today's events, as the day view lists and alerts it.
struct TodayEvent {
    QString time; // "HH:mm" of the event's time, seconds dropped
    QString description;
    QString memo;
    QString sound;     // path of the sound file; empty when none (or already played)
    int listindex = 0; // the event's line in the day's list, from 0
};
