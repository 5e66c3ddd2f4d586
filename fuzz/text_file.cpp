// A plain text file opened in the editor and saved unchanged: decoding never
// crashes, every file the editor can hold exactly is saved back to the same
// bytes, and any file, once saved, saves to the same bytes again.

#include "FuzzSupport.h"
#include "TextRoundTrip.h"

#include <QApplication>

namespace {

RichTextBox* box = nullptr;

QString problem(const QByteArray& bytes) {
    return textRoundTrip::problem(*box, fuzz::scratch() + QStringLiteral("/document.txt"), bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QApplication(*argc, *argv);
    // The box and the fonts are made before the first input, whose time
    // limit they would use up otherwise.
    box = new RichTextBox;
    problem("warm-up\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString problem = ::problem(fuzz::bytes(data, size));
    fuzz::check(problem.isEmpty(), "text file round trip", problem);
    return 0;
}
