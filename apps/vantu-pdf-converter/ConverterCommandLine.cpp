/*
 * Turns the program's arguments into a mode, file names and conversion choices, and supplies the
 * help text. parse() reads options from the left until the input begins, asks takesValue() whether
 * a name is known, fetches its value and lets takeOption() store it. Both look names up in the
 * same two option tables, whose member pointers say which choice to fill. Whatever remains is the
 * input path, and the mode follows from whether there is one and whether options came before it.
 * Errors are not printed here but returned in the result.
 */
#include "ConverterCommandLine.h"

#include "AppPaths.h"

#include <QDir>

namespace {

struct ListOption {
    const char* name;
    QStringList items;
    // A pointer to member lets one loop fill any of the list choices, whichever option was named.
    QString ConverterChoices::*field;
};

// The word a script writes for a list item: the font's name, the number of a
// size or rotation, "8.5x11" for a page.
QString optionWord(const QString& option, const QString& item) {
    if (option == QLatin1String("--page"))
        return QString::number(ConverterChoices::pageWidth(item)) + QLatin1Char('x') +
               QString::number(ConverterChoices::pageHeight(item));
    if (option == QLatin1String("--font"))
        return item;
    // Any option other than --page and --font is taken as numeric, so a new list option whose
    // items are words needs a branch of its own above.
    return QString::number(ConverterChoices::leadingNumber(item));
}

QList<ListOption> listOptions() {
    return {{"--font", ConverterChoices::fontItems(), &ConverterChoices::font},
            {"--size", ConverterChoices::fontSizeItems(), &ConverterChoices::fontSize},
            {"--rotation", ConverterChoices::rotationItems(), &ConverterChoices::rotation},
            {"--page", ConverterChoices::pageSizeItems(), &ConverterChoices::pageSize}};
}

// These accept any text, also an empty one: "--title=" sets an empty title.
QList<QPair<const char*, QString ConverterChoices::*>> textOptions() {
    return {{"--author", &ConverterChoices::author},
            {"--creator", &ConverterChoices::creator},
            {"--keywords", &ConverterChoices::keywords},
            {"--subject", &ConverterChoices::subject},
            {"--title", &ConverterChoices::title}};
}

// Asked before the value is fetched, so an unknown last option is reported as unknown and not as
// lacking a value. A name accepted here must also be handled in takeOption().
bool takesValue(const QString& name) {
    if (name == QLatin1String("-o") || name == QLatin1String("--output"))
        return true;
    for (const ListOption& option : listOptions())
        if (name == QLatin1String(option.name))
            return true;
    for (const auto& option : textOptions())
        if (name == QLatin1String(option.first))
            return true;
    return false;
}

QString resolved(const QString& path) {
    // An absolute path passes unchanged; a relative one is taken from the start folder, even if
    // the current folder has changed since.
    return QDir(platform::AppPaths::startFolder()).absoluteFilePath(path);
}

} // namespace

// Stores one value in choices, or returns false with error set; the caller then sets the mode.
bool ConverterCommandLine::takeOption(const QString& name, const QString& value) {
    if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
        // Reached by "--output=" or an empty argument. Resolving an empty name would give the
        // start folder itself.
        if (value.isEmpty()) {
            error = QStringLiteral("the output file name is empty");
            return false;
        }
        choices.outputFile = resolved(value);
        return true;
    }
    for (const auto& option : textOptions())
        if (name == QLatin1String(option.first)) {
            choices.*option.second = value;
            return true;
        }
    for (const ListOption& option : listOptions()) {
        if (name != QLatin1String(option.name))
            continue;
        // Gathered during the search, so that when nothing matches the message can list every
        // accepted word.
        QStringList words;
        for (const QString& item : option.items) {
            const QString word = optionWord(name, item);
            words << word;
            // The short word matches in any case, the full list item only exactly. The item is
            // stored, not the user's spelling: "--font arial" stores the item whose word is
            // "Arial".
            if (value.compare(word, Qt::CaseInsensitive) == 0 || value == item) {
                choices.*option.field = item;
                return true;
            }
        }
        // arg() with several texts fills all places in one pass, so a value containing "%1" is
        // shown as typed.
        error = QStringLiteral("%1 takes one of %2, not '%3'")
                    .arg(name, words.join(QStringLiteral(", ")), value);
        return false;
    }
    error = QStringLiteral("unknown option '%1'").arg(name);
    return false;
}

ConverterCommandLine ConverterCommandLine::parse(const QStringList& arguments,
                                                 const QString& version) {
    ConverterCommandLine line;
    line.choices = ConverterChoices::defaults(version);
    bool optionsGiven = false;
    // Ends on the first argument of the input. With "--size 12 My File.txt", 12 is taken at index
    // 1, the loop stops at index 2, and "My" and "File.txt" are left for the path.
    int index = 0;
    for (; index < arguments.size(); ++index) {
        const QString argument = arguments.at(index);
        if (argument == QLatin1String("--")) {
            // The break skips the loop's own increment, so "--" is stepped over here and stays out
            // of the path.
            ++index;
            break;
        }
        // A lone "-" is input, not an option, and so is an empty argument.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            break;
        // Ends parsing at once, whatever follows. An earlier error still wins, and in "--size
        // --help" the second word is taken as the size and refused.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.mode = Mode::Help;
            return line;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-V")) {
            line.mode = Mode::Version;
            return line;
        }
        QString name = argument, value;
        const int equals = argument.indexOf(QLatin1Char('='));
        // Only long options are split, and at the first "=": "--title=a=b" gives the value "a=b",
        // while "-o=x.pdf" stays whole and is an unknown option.
        const bool inlineValue = argument.startsWith(QLatin1String("--")) && equals > 0;
        if (inlineValue) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        if (!takesValue(name)) {
            line.mode = Mode::UsageError;
            // The bare forms have returned above, so these names get here only with a value
            // attached, as in "--help=x".
            const bool flag = name == QLatin1String("--help") || name == QLatin1String("--version");
            line.error = flag ? QStringLiteral("%1 takes no value").arg(name)
                              : QStringLiteral("unknown option '%1'").arg(name);
            return line;
        }
        if (!inlineValue) {
            if (index + 1 >= arguments.size()) {
                line.mode = Mode::UsageError;
                line.error = QStringLiteral("%1 needs a value").arg(name);
                return line;
            }
            value = arguments.at(++index);
        }
        if (!line.takeOption(name, value)) {
            line.mode = Mode::UsageError;
            return line;
        }
        // "--" does not count as an option here: "-- notes.txt" is still a PlainFile request, and
        // "--" alone opens the window.
        optionsGiven = true;
    }

    line.inputPath = platform::AppPaths::commandLinePath(arguments.mid(index));
    if (line.inputPath.isEmpty()) {
        line.mode = optionsGiven ? Mode::UsageError : Mode::Window;
        if (optionsGiven)
            line.error = QStringLiteral("no input file given after the options");
        return line;
    }
    line.choices.inputFile = line.inputPath;
    // Derived from the input only when -o gave no name, so the user's choice wins.
    if (line.choices.outputFile.isEmpty())
        line.choices.outputFile = ConverterChoices::commandLineOutputName(line.inputPath);
    line.mode = optionsGiven ? Mode::Convert : Mode::PlainFile;
    return line;
}

// The option lists and defaults are written out by hand and must be kept in step with
// ConverterChoices; only the creator is filled in. A percent sign followed by a digit added to
// this text would be read as a place for arg().
QString ConverterCommandLine::helpText(const QString& version) {
    return QStringLiteral(
               "Usage: vantu-pdf-converter [OPTIONS] [INPUT]\n"
               "\n"
               "Turns a plain text file into a PDF 1.2 document.\n"
               "\n"
               "  (no arguments)     The converter window opens.\n"
               "  INPUT alone        When INPUT is an existing, non-empty file it is converted\n"
               "                     with the default choices and the program ends without\n"
               "                     showing its window; otherwise the window opens.\n"
               "  OPTIONS INPUT      INPUT is converted with the choices given; the window is\n"
               "                     never shown. A missing or empty INPUT is a failure.\n"
               "\n"
               "INPUT is every argument from the first one that is not an option, joined by\n"
               "single spaces, so a path with spaces needs no quotes and anything after it\n"
               "(even \"--font\") belongs to the path. One pair of enclosing double quotes is\n"
               "removed, and a relative path is taken from the folder the program was\n"
               "started in. The PDF file is INPUT with its last four characters replaced by\n"
               "\".pdf\" (\"Some File.txt\" gives \"Some File.pdf\") unless -o names another.\n"
               "An existing PDF file of that name is replaced; the output may not be INPUT.\n"
               "\n"
               "Options, written before INPUT (a value is the next argument, even one that\n"
               "starts with \"-\", or follows \"=\" as in --size=12):\n"
               "  --font NAME        Courier, Times-Roman or Arial (default Times-Roman)\n"
               "  --size POINTS      8, 10, 12, 14, 16, 18 or 20 (default 10)\n"
               "  --rotation DEGREES 0, 90, 180 or 360 (default 0)\n"
               "  --page SIZE        8.5x11, 8.5x14 or 14x11 inches (default 8.5x11)\n"
               "  --author TEXT      document information: author (default empty)\n"
               "  --creator TEXT     creator (default \"%1\")\n"
               "  --keywords TEXT    keywords (default empty)\n"
               "  --subject TEXT     subject (default empty)\n"
               "  --title TEXT       title (default empty)\n"
               "  -o, --output FILE  the PDF file to write\n"
               "  --                 ends the options: what follows is INPUT, even \"-x\"\n"
               "  -h, --help         shows this text\n"
               "  -V, --version      shows the program's version\n"
               "\n"
               "Messages: every message the program shows is also printed on standard error.\n"
               "With a display they appear in message boxes as well. Without one (neither\n"
               "DISPLAY nor WAYLAND_DISPLAY set, or QT_QPA_PLATFORM=offscreen) a conversion\n"
               "runs without any window, messages go to standard error only, and where the\n"
               "window would open the program ends with status 1 instead.\n"
               "\n"
               "Exit status:\n"
               "  0  the PDF file was produced (or the window was closed)\n"
               "  1  the conversion failed: INPUT missing or empty, the output could not be\n"
               "     written, or no display to open the window on\n"
               "  2  usage error: an unknown option, a missing value, a value not in its list,\n"
               "     or options without INPUT\n")
        .arg(ConverterChoices::creatorText(version));
}
