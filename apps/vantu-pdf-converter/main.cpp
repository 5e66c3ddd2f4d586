/*
 * Runs the converter either as a command-line tool or as a window, depending on the parsed
 * arguments and on whether there is a screen. Help, version and usage errors are answered before
 * any QApplication exists, so they work without a display. A conversion builds the same form as
 * the window does but returns without showing it. The exit status is 0 for success, 1 for a failed
 * conversion or a missing display, and 2 for a usage error.
 */
#include "AppPaths.h"
#include "ConvertToPDF.h"
#include "ConverterCommandLine.h"
#include "ConverterIcon.h"
#include "EchoPrompt.h"
#include "formConvertToPDF.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <cstdio>

namespace {

const char* const programName = "vantu-pdf-converter";
const QString version = QStringLiteral("2.0");

void printTo(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void printError(const QString& text) {
    printTo(stderr,
            QString::fromLatin1(programName) + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

// No screen to show a window on: no display server named, or a platform chosen
// that draws nowhere.
bool headless() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Matching the start of the name also accepts a platform given with options after a colon.
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return true;
    if (!platform.isEmpty())
        return false;
    // An unset variable and an empty one count the same; either variable with a value means there
    // is a screen.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool inputExists(const ConverterCommandLine& line) {
    return pdf::FileExists(QFile::encodeName(line.inputPath).toStdString());
}

int exitStatus(bool produced) {
    return produced ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    platform::AppPaths::rememberStartFolder();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ConverterCommandLine line = ConverterCommandLine::parse(arguments, version);

    switch (line.mode) {
    case ConverterCommandLine::Mode::Help:
        printTo(stdout, ConverterCommandLine::helpText(version));
        return 0;
    case ConverterCommandLine::Mode::Version:
        printTo(stdout,
                QString::fromLatin1(programName) + QLatin1Char(' ') + version + QLatin1Char('\n'));
        return 0;
    case ConverterCommandLine::Mode::UsageError:
        printError(line.error);
        printError(QStringLiteral("try '%1 --help' for more information").arg(programName));
        return 2;
    default:
        break;
    }

    // A plain file name counts as a conversion only if the file exists; otherwise it needs the
    // window, and without a screen it ends in the error below.
    const bool converting =
        line.mode == ConverterCommandLine::Mode::Convert ||
        (line.mode == ConverterCommandLine::Mode::PlainFile && inputExists(line));
    const bool noScreen = headless();
    if (noScreen && !converting) {
        if (line.mode == ConverterCommandLine::Mode::PlainFile)
            printError(QStringLiteral("File '%1' does not exist.").arg(line.inputPath));
        else
            printError(QStringLiteral("no display to show the window on (DISPLAY and "
                                      "WAYLAND_DISPLAY are not set); give a file to convert"));
        return 1;
    }
    // Qt picks its platform while QApplication is constructed, so this has to come first.
    if (noScreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The command line is all ours: Qt would take "--title" or "-display" for itself.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    QApplication::setApplicationVersion(version);
    QApplication::setApplicationDisplayName(QStringLiteral("Vantu PDF Converter"));
    QApplication::setWindowIcon(converterIcon());
    // The argument is evaluated before the constructor installs echo, so echo wraps the earlier
    // prompt and not itself. It is declared before the form and therefore outlives it.
    EchoPrompt echo(platform::prompt(), !noScreen);

    formConvertToPDF form(nullptr, version, line.inputPath);
    if (line.mode == ConverterCommandLine::Mode::Convert) {
        form.setChoices(line.choices);
        return exitStatus(form.produce());
    }
    // True ends the program here with the conversion's status; false leads on to the window.
    if (form.convertCommandFile())
        return exitStatus(form.lastConversionSucceeded());
    form.show();
    return app.exec();
}
