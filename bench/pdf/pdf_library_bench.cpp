// Runs the conversion library alone on one input and prints its time and
// the process's peak memory.
#include "ConvertToPDF.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const auto start = std::chrono::steady_clock::now();
    pdf::ConversionSettings settings;
    settings.creator = "Vantu PDF Converter v2.0";
    const bool ok = pdf::ConvertToPDF(argv[1], argv[2], settings, [](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %ld\n", seconds, usage.ru_maxrss);
    return ok ? 0 : 1;
}
