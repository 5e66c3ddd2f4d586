/*
 * Checks that the options load with the right defaults, survive being stored and loaded again, and
 * produce the expected font text and default colours. A temporary folder serves as the config home
 * and is emptied before each test, so load() begins with nothing stored. SettingsStore is used
 * directly beside OptionSettings to plant raw strings or to see what store() wrote. Colours are
 * handled as decimal strings throughout.
 */
#include "OptionSettings.h"
#include "SettingsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_OptionSettings : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    }
    void init() { QDir(home.filePath("config")).removeRecursively(); }

    void defaults() {
        const OptionSettings options = OptionSettings::load();
        for (bool on : options.switches)
            QVERIFY(!on);
        QCOMPARE(options.fontDescription(), QStringLiteral("Arial, 8 Points "));
        QCOMPARE(options.tabSize, 4);
        QVERIFY(options.activeLineColoring);
        for (bool on : options.associations)
            QVERIFY(!on);
        QCOMPARE(options.colors[OptionSettings::TextColor], QStringLiteral("0"));
        // 16777215 is 0xFFFFFF, which is white.
        QCOMPARE(options.colors[OptionSettings::BackColor], QStringLiteral("16777215"));
        // Never stored: the menu bar colour; stored default elsewhere: active border.
        QCOMPARE(options.colors[OptionSettings::LineNumBack], QString::number(qint32(0x80000004)));
        QCOMPARE(options.colors[OptionSettings::LineNumText], QString::number(qint32(0x80000012)));
    }

    // Switches written by the menu toggle and the Associate button read as on.
    void switchesReadInBothForms_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("False") << "False" << false;
    }
    void switchesReadInBothForms() {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        // One string is planted under four keys. Three of these options are off by default, so the
        // rows that expect on prove that they are read; ActiveLineColoring is on by default, so
        // there the False row does. Section and key must match what load() asks for letter by
        // letter.
        SettingsStore::write("Apperance", "ShowLineNumbers", stored);
        SettingsStore::write("Doc Defaults", "LineWrap", stored);
        SettingsStore::write("Associations", "AssociateINF", stored);
        SettingsStore::write("Colors", "ActiveLineColoring", stored);
        const OptionSettings options = OptionSettings::load();
        QCOMPARE(options.switches[OptionSettings::LineNumbers], on);
        QCOMPARE(options.switches[OptionSettings::LineWrap], on);
        QCOMPARE(options.associations[OptionSettings::INF], on);
        QCOMPARE(options.activeLineColoring, on);
    }

    void roundTrip() {
        OptionSettings options = OptionSettings::load();
        options.switches[OptionSettings::StatusBar] = true;
        options.switches[OptionSettings::LineWrap] = true;
        options.fontName = QStringLiteral("DejaVu Serif");
        // The size is kept as text, so a fraction such as 10.5 passes through unchanged.
        options.fontSize = QStringLiteral("10.5");
        options.fontBold = true;
        options.tabSize = 8;
        options.colors[OptionSettings::TextColor] = QStringLiteral("255");
        options.activeLineColoring = false;
        options.associations[OptionSettings::TXT] = true;
        options.store();
        QCOMPARE(SettingsStore::read("Apperance", "ShowStatusBar"), QStringLiteral("1"));
        // This switch was not touched after load(), yet it is written too, as an explicit 0.
        QCOMPARE(SettingsStore::read("Apperance", "ShowLineNumbers"), QStringLiteral("0"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "LineWrap"), QStringLiteral("1"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "FontBold"), QStringLiteral("1"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "TabSize"), QStringLiteral("8"));
        QCOMPARE(SettingsStore::read("Colors", "ActiveLineColoring"), QStringLiteral("0"));
        // Associations are written as True or False, while the switches above use 1 or 0. That is
        // why load() has to understand both forms.
        QCOMPARE(SettingsStore::read("Associations", "AssociateTXT"), QStringLiteral("True"));
        QCOMPARE(SettingsStore::read("Associations", "AssociateBAT"), QStringLiteral("False"));
        // System colours stay system colours.
        QCOMPARE(SettingsStore::read("Colors", "LineNumText"), QString::number(qint32(0x80000012)));
        const OptionSettings again = OptionSettings::load();
        // Whole arrays are compared, so a value that comes back at another index is noticed as
        // well.
        QCOMPARE(again.switches, options.switches);
        QCOMPARE(again.colors, options.colors);
        QCOMPARE(again.associations, options.associations);
        QCOMPARE(again.fontDescription(), QStringLiteral("DejaVu Serif, 10.5 Points , Bold"));
        QCOMPARE(again.activeLineColoring, false);
    }

    void fontDescription_data() {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << false << false << "Arial, 8 Points ";
        // The blank after Points belongs to the fixed part of the text, and each style adds a
        // comma, a blank and its name. This gives the blank before the comma, and bold always
        // comes before italic.
        QTest::newRow("bold") << true << false << "Arial, 8 Points , Bold";
        QTest::newRow("italic") << false << true << "Arial, 8 Points , Italic";
        QTest::newRow("both") << true << true << "Arial, 8 Points , Bold, Italic";
    }
    void fontDescription() {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, text);
        OptionSettings options = OptionSettings::load();
        options.fontBold = bold;
        options.fontItalic = italic;
        QCOMPARE(options.fontDescription(), text);
    }

    void useDefaultColors() {
        OptionSettings options = OptionSettings::load();
        // Starts from a value that is none of the defaults, so the checks below pass only if
        // useDefaultColors() really sets these colours.
        options.colors.fill(QStringLiteral("123"));
        options.useDefaultColors();
        QCOMPARE(options.colors[OptionSettings::TextColor], QStringLiteral("0"));
        QCOMPARE(options.colors[OptionSettings::BackColor], QStringLiteral("16777215"));
        // Not the 0x80000004 that load() gives when nothing is stored. This colour has two
        // different defaults, and both are checked, so they must not be merged.
        QCOMPARE(options.colors[OptionSettings::LineNumBack], QString::number(qint32(0x8000000A)));
        QCOMPARE(options.colors[OptionSettings::ActiveLineBack],
                 QString::number(qint32(0x8000000D)));
        QCOMPARE(options.colors[OptionSettings::ActiveLineText],
                 QString::number(qint32(0x8000000E)));
    }
};

QTEST_GUILESS_MAIN(tst_OptionSettings)
#include "tst_OptionSettings.moc"
