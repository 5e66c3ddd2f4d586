// Writes the benchmark's input text: LINES lines of about 70 characters,
// one in 150 over 150 (so the whole stays just under the page limit), with parentheses and
// backslashes.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdf_bench_input OUTPUT [LINES]\n");
        return 2;
    }
    const long lines = argc > 2 ? std::atol(argv[2]) : 99000;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const std::string words[] = {"lorem", "ipsum",        "(dolor)",     "sit",
                                 "amet,", "C:\\path\\to", "consectetur", "adipiscing",
                                 "elit.", "sed",          "do",          "[tempor]"};
    unsigned seed = 12345;
    for (long i = 0; i < lines; ++i) {
        const size_t target = i % 150 == 3 ? 160 : 70;
        std::string line;
        while (line.size() < target) {
            seed = seed * 1103515245u + 12345u;
            line += words[(seed >> 16) % 12];
            line += ' ';
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
