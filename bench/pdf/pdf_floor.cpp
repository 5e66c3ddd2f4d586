// The least work a text-to-PDF job needs: read each line and write it
// wrapped in "T* (" ... ") Tj". The yardstick for the conversion library.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!in || !out)
        return 1;
    static char data[1 << 16];
    std::string line, buffer;
    size_t count;
    while ((count = std::fread(data, 1, sizeof data, in)) > 0) {
        for (size_t i = 0; i < count; ++i) {
            if (data[i] == '\n') {
                buffer += "T* (";
                buffer += line;
                buffer += ") Tj\r";
                line.clear();
                if (buffer.size() > 32000) {
                    std::fwrite(buffer.data(), 1, buffer.size(), out);
                    buffer.clear();
                }
            } else if (data[i] != '\r') {
                line += data[i];
            }
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
