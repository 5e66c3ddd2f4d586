/*
 * Hands out the replacement clock while one is set, otherwise one shared system clock.
 */
#include "Clock.h"

namespace platform {

namespace {
Clock* installedClock = nullptr;
}

Clock& clock() {
    static Clock system;
    return installedClock ? *installedClock : system;
}

void setClock(Clock* replacement) {
    installedClock = replacement;
}

} // namespace platform
