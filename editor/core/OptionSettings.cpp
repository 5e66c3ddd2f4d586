/*
 * Carries the options between memory and the settings store. load fills a fresh object, its fields
 * can then be changed freely, and nothing reaches the store until store runs. Both use the same
 * section and key functions, so a value is read back from where it was written. The enumerators
 * double as indexes into the value arrays and the key tables, which ties their orders together.
 */
#include "OptionSettings.h"

#include "SettingsStore.h"

namespace {

// Section names are part of the stored data: with another spelling here, load would miss the
// values saved under this one.
const QString apperance = QStringLiteral("Apperance");
const QString docDefaults = QStringLiteral("Doc Defaults");
const QString colorsSection = QStringLiteral("Colors");
const QString associationsSection = QStringLiteral("Associations");

// System colours in their stored form.
QString systemColor(quint32 value) {
    // Going through qint32 gives the signed decimal form: 0x80000004 has its top bit set and
    // becomes "-2147483644".
    return QString::number(qint32(value));
}
const quint32 menuBar = 0x80000004;

QString zeroOne(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString OptionSettings::switchSection(Switch which) {
    // LineWrap is kept with the document defaults; the other switches share one section.
    return which == LineWrap ? docDefaults : apperance;
}

QString OptionSettings::switchKey(Switch which) {
    // Same order as enum Switch, since the enumerator is the index. SwitchCount itself is past the
    // end and must not be passed.
    static const char* keys[SwitchCount] = {"ShowLineNumbers", "ShowToolBar", "ShowDocumentTabs",
                                            "ShowStatusBar",   "ShowSideBar", "LineWrap"};
    return QString::fromLatin1(keys[which]);
}

QString OptionSettings::colorKey(Color which) {
    // Follows enum Color, where BackColor comes first: index 0 is "TextBack" and index 1
    // "TextColor".
    static const char* keys[ColorCount] = {"TextBack",    "TextColor",      "LineNumBack",
                                           "LineNumText", "ActiveLineBack", "ActiveLineText"};
    return QString::fromLatin1(keys[which]);
}

QString OptionSettings::fileTypeKey(FileType which) {
    static const char* keys[FileTypeCount] = {"AssociateTXT", "AssociateINI", "AssociateINF",
                                              "AssociateBAT"};
    return QString::fromLatin1(keys[which]);
}

OptionSettings OptionSettings::load() {
    OptionSettings options;
    for (int i = 0; i < SwitchCount; ++i)
        options.switches[size_t(i)] =
            SettingsStore::readSwitch(switchSection(Switch(i)), switchKey(Switch(i)));
    options.fontName = SettingsStore::read(docDefaults, QStringLiteral("FontName"));
    options.fontSize = SettingsStore::read(docDefaults, QStringLiteral("FontSize"));
    options.fontBold = SettingsStore::readSwitch(docDefaults, QStringLiteral("FontBold"));
    options.fontItalic = SettingsStore::readSwitch(docDefaults, QStringLiteral("FontItalic"));
    options.tabSize = SettingsStore::readInt(docDefaults, QStringLiteral("TabSize"), 4);
    // The stored text is kept unparsed, so a negative system colour survives a load and store
    // unchanged. LineNumBack is read here too, then replaced by the read below, which brings its
    // own fallback.
    for (int i = 0; i < ColorCount; ++i)
        options.colors[size_t(i)] = SettingsStore::read(colorsSection, colorKey(Color(i)));
    // The dialog shows the menu bar colour for a gutter background never chosen.
    options.colors[LineNumBack] = SettingsStore::ReadSetting(
        SettingsStore::AppTitle, colorsSection, colorKey(LineNumBack), systemColor(menuBar));
    options.activeLineColoring =
        SettingsStore::readSwitch(colorsSection, QStringLiteral("ActiveLineColoring"));
    for (int i = 0; i < FileTypeCount; ++i)
        options.associations[size_t(i)] =
            SettingsStore::readSwitch(associationsSection, fileTypeKey(FileType(i)));
    return options;
}

// Values nobody changed are written as well: a gutter background never chosen is stored as the
// menu bar colour that load put in its place.
void OptionSettings::store() const {
    for (int i = 0; i < SwitchCount; ++i)
        SettingsStore::write(switchSection(Switch(i)), switchKey(Switch(i)),
                             zeroOne(switches[size_t(i)]));
    SettingsStore::write(docDefaults, QStringLiteral("FontName"), fontName);
    SettingsStore::write(docDefaults, QStringLiteral("FontSize"), fontSize);
    SettingsStore::write(docDefaults, QStringLiteral("FontBold"), zeroOne(fontBold));
    SettingsStore::write(docDefaults, QStringLiteral("FontItalic"), zeroOne(fontItalic));
    SettingsStore::write(docDefaults, QStringLiteral("TabSize"), QString::number(tabSize));
    for (int i = 0; i < ColorCount; ++i)
        SettingsStore::write(colorsSection, colorKey(Color(i)), colors[size_t(i)]);
    SettingsStore::write(colorsSection, QStringLiteral("ActiveLineColoring"),
                         zeroOne(activeLineColoring));
    for (int i = 0; i < FileTypeCount; ++i)
        SettingsStore::write(associationsSection, fileTypeKey(FileType(i)),
                             associations[size_t(i)] ? QStringLiteral("True")
                                                     : QStringLiteral("False"));
}

// Changes this object alone, so store has to follow for the colours to be saved. Text is black (0)
// on white (16777215, which is 0xFFFFFF); activeLineColoring stays as it is.
void OptionSettings::useDefaultColors() {
    colors[TextColor] = QStringLiteral("0");
    colors[BackColor] = QStringLiteral("16777215");
    colors[LineNumBack] = systemColor(0x8000000A);    // active border
    colors[LineNumText] = systemColor(0x80000012);    // button text, readable on the border
    colors[ActiveLineBack] = systemColor(0x8000000D); // highlight
    colors[ActiveLineText] = systemColor(0x8000000E); // highlight text
}

// The fixed part ends in a blank, so a bold 8 point Arial reads "Arial, 8 Points , Bold".
QString OptionSettings::fontDescription() const {
    QString text = fontName + QStringLiteral(", ") + fontSize + QStringLiteral(" Points ");
    if (fontBold)
        text += QStringLiteral(", Bold");
    if (fontItalic)
        text += QStringLiteral(", Italic");
    return text;
}
