// The RTF reader on arbitrary bytes: it never crashes or hangs, and whatever
// it reads, the RTF we write of it reads back to the same text and formats.

#include "FuzzSupport.h"
#include "RtfRoundTrip.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString problem = rtfRoundTrip::problem(fuzz::bytes(data, size));
    fuzz::check(problem.isEmpty(), "RTF round trip", problem);
    return 0;
}
