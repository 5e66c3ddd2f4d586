// The settings reader on an arbitrary settings file: reading every setting the
// editor knows (options, print settings, recent files, toolbar layout,
// colours) never crashes or hangs, and each value is in its range.

#include "ColorSetting.h"
#include "FuzzSupport.h"
#include "OptionSettings.h"
#include "PrintSettings.h"
#include "RecentFiles.h"
#include "SettingsStore.h"
#include "ToolbarLayout.h"

#include <QDir>
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QGuiApplication(*argc, *argv);
    // Made once ahead of the first input, because every input writes its settings file into this
    // folder.
    QDir().mkpath(QFileInfo(SettingsStore::filePath(SettingsStore::AppTitle)).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(SettingsStore::filePath(SettingsStore::AppTitle), input);
    // The same bytes go under both names, so one input feeds the readers below whichever of the
    // two files they take their values from.
    fuzz::writeFile(SettingsStore::filePath(SettingsStore::RecentApp), input);

    const OptionSettings options = OptionSettings::load();
    fuzz::check(options.tabSize >= 0, "negative tab size");
    // The parsed colour is dropped: the text may be anything, and the call only has to return.
    for (const QString& color : options.colors)
        ColorSetting::toColor(color, Qt::black);

    PrintSettings print;
    print.load();
    // Both ends are allowed: 0 and LargestMargin pass, -1 does not.
    for (qint16 margin :
         {print.gLeftMargin, print.gRightMargin, print.gTopMargin, print.gBottomMargin})
        fuzz::check(margin >= 0 && margin <= PrintSettings::LargestMargin,
                    "a margin outside its range", QString::number(margin));

    RecentFiles recent;
    fuzz::check(recent.captions().size() <= RecentFiles::MaxEntries, "too many recent files");

    // Every value of the section is decoded, whatever its key, and the result is dropped.
    for (const auto& [key, value] :
         SettingsStore::ReadSection(SettingsStore::AppTitle, QStringLiteral("Toolbar")))
        ToolbarLayout::decode(value);
    // Each listed key is looked up again as an integer, even where its value is no number, so the
    // number parsing meets arbitrary text.
    for (const QString& section : {QStringLiteral("Settings"), QStringLiteral("Doc Defaults")})
        for (const auto& [key, value] :
             SettingsStore::ReadSection(SettingsStore::AppTitle, section))
            SettingsStore::readInt(section, key, 0);
    return 0;
}
