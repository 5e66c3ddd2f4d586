#pragma once

#include "ConverterChoices.h"

#include <QString>
#include <QStringList>

// What the converter program was asked to do by its arguments.
class ConverterCommandLine {
public:
    enum class Mode {
        Window,    // no arguments: the window opens
        PlainFile, // one path and no options: converted when it exists, else the window opens
        Convert,   // options and a path: converted with those choices, no window
        Help,
        Version,
        UsageError
    };

    // `arguments` without the program name; `version` gives the default creator.
    static ConverterCommandLine parse(const QStringList& arguments, const QString& version);

    static QString helpText(const QString& version);

    Mode mode = Mode::Window;
    // The path as the program takes it: the remaining arguments joined by
    // spaces, one pair of enclosing quotes removed, resolved against the start folder.
    QString inputPath;
    // The file names and list items to convert with (Convert and PlainFile).
    ConverterChoices choices;
    QString error; // UsageError: what was wrong

private:
    bool takeOption(const QString& name, const QString& value);
};
