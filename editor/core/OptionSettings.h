#pragma once

#include <QString>

#include <array>

// What the Options dialog shows and stores, read from and written to the
// settings store. Switches are read in both stored forms ("0"/"1" and
// "False"/"True"), so a switch written by a menu toggle shows as it is.
// Colours are kept in their stored form, so system colours stay system colours.
class OptionSettings {
public:
    enum Switch { LineNumbers, ToolBar, DocumentTabs, StatusBar, SideBar, LineWrap, SwitchCount };
    enum Color {
        BackColor,
        TextColor,
        LineNumBack,
        LineNumText,
        ActiveLineBack,
        ActiveLineText,
        ColorCount
    };
    enum FileType { TXT, INI, INF, BAT, FileTypeCount };

    std::array<bool, SwitchCount> switches{};
    QString fontName;
    QString fontSize;
    bool fontBold = false;
    bool fontItalic = false;
    int tabSize = 4;
    std::array<QString, ColorCount> colors;
    bool activeLineColoring = true;
    std::array<bool, FileTypeCount> associations{};

    static OptionSettings load();
    // Stores every value (switches as "0"/"1", file types as "True"/"False").
    void store() const;
    // The colours of "Use Defaults".
    void useDefaultColors();
    // "Arial, 8 Points " with ", Bold", ", Italic" or ", Bold, Italic" after it.
    QString fontDescription() const;

    // Section and key of each value.
    static QString switchSection(Switch which);
    static QString switchKey(Switch which);
    static QString colorKey(Color which);
    static QString fileTypeKey(FileType which);
};
