// The converter's layout and PDF writer on arbitrary text: every conversion
// of a non-empty file succeeds and writes a PDF whose cross-references and
// stream lengths hold (the corpus test runs qpdf --check over the corpus).

#include "FuzzSupport.h"
#include "PdfCheck.h"
#include "PdfCorpusSettings.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    const QString input = fuzz::scratch() + QStringLiteral("/in.txt");
    const QString output = fuzz::scratch() + QStringLiteral("/out.pdf");
    fuzz::writeFile(input, text);
    QStringList messages;
    const bool ok = pdf::ConvertToPDF(
        input.toStdString(), output.toStdString(), corpusSettings(text),
        [&](const std::string& message) { messages << QString::fromStdString(message); });
    if (text.isEmpty()) {
        fuzz::check(!ok, "an empty file was converted");
        return 0;
    }
    fuzz::check(ok, "a conversion failed", messages.join('\n'));
    PdfLayoutCheck check(fuzz::readFile(output));
    const QString problem = check.verify();
    fuzz::check(problem.isEmpty(), "the PDF is malformed", problem);
    return 0;
}
