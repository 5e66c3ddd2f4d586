/*
 * Turns a text file into a PDF and tells the caller of failures through messages and a false
 * result. The arguments are checked first, then the input is read through once to choose between
 * UTF-8 and Windows-1252, and only after that is an old output removed. One PdfWriter then goes
 * through its start, the layout of the text and its end, in that order. The same input handle
 * serves both readings, so it has to be rewound between them.
 */
#include "ConvertToPDF.h"

#include "PdfWriter.h"
#include "TextLayout.h"
#include "Windows1252.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

namespace pdf {

namespace fs = std::filesystem;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A failed open gives an empty pointer, for which fclose is never called; errno still tells the
// caller why.
FilePtr openForReading(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"), &std::fclose);
}

std::string localCreationDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Fourteen digits and the closing NUL fit, as in 20261215093000.
    char digits[16];
    std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &local);
    return digits;
}

// Reads the whole input once to learn whether it is valid UTF-8, streaming
// so that memory does not grow with the file.
bool inputIsUtf8(std::FILE* file) {
    char buffer[1 << 16];
    std::string carry; // an incomplete sequence at a buffer's end
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        std::string chunk = carry;
        chunk.append(buffer, count);
        size_t keep = 0; // bytes of a sequence that may continue in the next chunk
        // Looks back for the lead byte of a sequence cut off by the buffer's end; three bytes are
        // enough, as a longer tail would be a complete sequence. With a chunk ending in E2 82, k=1
        // sees a continuation byte, k=2 sees E2, which needs 3 bytes, so keep becomes 2 and both
        // bytes open the next chunk.
        for (size_t k = 1; k <= 3 && k <= chunk.size(); ++k) {
            const auto b = static_cast<unsigned char>(chunk[chunk.size() - k]);
            if ((b & 0xC0) == 0xC0) {
                const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                if (need > k)
                    keep = k;
                break;
            }
            // An ASCII byte ends the search: no sequence is open, and keep stays 0.
            if ((b & 0xC0) != 0x80)
                break;
        }
        if (!encoding::isValidUtf8(std::string_view(chunk).substr(0, chunk.size() - keep)))
            return false;
        carry = chunk.substr(chunk.size() - keep);
    }
    // fread returns 0 both at the end and on an error, so only this tells a broken read from a
    // finished one.
    if (std::ferror(file))
        throw PdfError(std::string("The text file cannot be read: ") + std::strerror(errno));
    // Bytes still carried here are a sequence the file never completes, so the text is not UTF-8.
    return carry.empty();
}

// Skips a UTF-8 byte order mark at the start of the file.
void skipByteOrderMark(std::FILE* file) {
    unsigned char head[3] = {};
    size_t count = std::fread(head, 1, 3, file);
    // Without the mark, the bytes just read are text and must be read again; rewind also clears
    // the end-of-file state a shorter file has set.
    if (!(count == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF))
        std::rewind(file);
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Compares the files themselves, so two spellings of a path or a link count as the same; an
    // output that does not exist yet gives false.
    return fs::equivalent(fs::path(a), fs::path(b), error) && !error;
}

// Steps that report an error and let the job go on with the next step.
template <typename Step> bool runStep(const MessageSink& report, Step step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        report(error.what());
        return false;
    }
}

} // namespace

bool FileExists(const std::string& filename) {
    std::error_code error;
    // The error_code overload reports a missing file without throwing. An empty file gives false
    // too, so the conversion refuses it with the same message.
    const auto size = fs::file_size(fs::path(filename), error);
    return !error && size > 0;
}

bool ConvertToPDF(const std::string& filename, const std::string& outputfile,
                  const ConversionSettings& settings, const MessageSink& report) {
    if (!FileExists(filename)) {
        report("File '" + filename + "' does not exist.");
        return false;
    }
    // Has to come before the old output is removed, which would otherwise delete the input.
    if (sameFile(filename, outputfile)) {
        report("The output file '" + outputfile + "' is the input file. Choose another name.");
        return false;
    }
    // The negated comparisons also refuse a NaN page size, which a plain "< 1.0f" would let
    // through.
    if (settings.fontSize < 1 || settings.fontSize > 1000 || !(settings.pageWidth >= 1.0f) ||
        !(settings.pageHeight >= 1.0f) || settings.pageWidth > 1000.0f ||
        settings.pageHeight > 1000.0f) {
        report("The font size or page size is out of range.");
        return false;
    }

    // The input is read before the old output is deleted, so a file that
    // cannot be read costs nothing.
    FilePtr input = openForReading(filename);
    if (!input) {
        report("File '" + filename + "' cannot be read: " + std::strerror(errno));
        return false;
    }
    bool utf8 = false;
    try {
        utf8 = inputIsUtf8(input.get());
    } catch (const std::exception& error) {
        report(error.what());
        return false;
    }
    std::rewind(input.get());
    if (utf8)
        skipByteOrderMark(input.get());

    std::error_code error;
    // Checked before the removal below, since fs::remove would delete an empty folder.
    if (fs::is_directory(fs::path(outputfile), error)) {
        report("The output file '" + outputfile + "' is a folder.");
        return false;
    }
    if (fs::exists(fs::path(outputfile), error) && !fs::remove(fs::path(outputfile), error)) {
        report("The old file '" + outputfile + "' cannot be replaced: " + error.message());
        return false;
    }

    PdfWriter writer;
    writer.initpdf(settings.fontName, settings.fontSize, settings.rotation, settings.pageWidth,
                   settings.pageHeight);
    writer.docauthor = encoding::toWindows1252Bytes(settings.author);
    writer.doccreator = encoding::toWindows1252Bytes(settings.creator);
    writer.dockeywords = encoding::toWindows1252Bytes(settings.keywords);
    writer.docsubject = encoding::toWindows1252Bytes(settings.subject);
    writer.doctitle = encoding::toWindows1252Bytes(settings.title);
    writer.inputpath = filename;
    writer.outputpath = outputfile;

    const std::string date =
        settings.creationDate.empty() ? localCreationDate() : settings.creationDate;
    bool ok = runStep(report, [&] {
        writer.startpdf();
        writer.writeobjects(date);
    });
    // The step stands before "&& ok" so that it runs even when an earlier one failed; the other
    // way round it would be skipped.
    ok = runStep(report, [&] { TextLayout(writer, utf8).writetext(input.get()); }) && ok;
    input.reset();
    ok = runStep(report, [&] { writer.endpdf(); }) && ok;

    writer.closeOutput();
    // Asked only after the output is closed, so an error recorded up to then still turns the
    // result to false.
    if (!writer.appendError().empty()) {
        report("The PDF file '" + outputfile + "' cannot be written: " + writer.appendError());
        ok = false;
    }
    return ok;
}

} // namespace pdf
