#include "Clock.h"

namespace platform {

namespace {
Clock* installed = nullptr;
}

Clock& clock() {
    static Clock system;
    return installed ? *installed : system;
}

void setClock(Clock* replacement) {
    installed = replacement;
}

} // namespace platform
