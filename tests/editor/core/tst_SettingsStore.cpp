/*
 * Exercises the settings store through real files in a temporary config folder, then the two
 * things built around its values: colours kept as decimal text and the list of recent files. The
 * folder is set up once before the first test and its content deleted after each one, so a test
 * starts from the built-in defaults and can't see what another wrote. The store is called in two
 * ways, with a section and key for the defaults, or with an application name in front.
 */
#include "ColorSetting.h"
#include "RecentFiles.h"
#include "SettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The settings store against a private XDG config folder.
class tst_SettingsStore : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        // A failure here makes Qt Test skip all the tests, so none runs without the private
        // folder.
        QVERIFY(home.isValid());
        // Has to happen before the first use of the store, or the tests would read and change the
        // user's own settings.
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    }

    // Qt Test calls this after each test and each data row. The recent-file tests depend on it, as
    // they expect to start with an empty list.
    void cleanup() { QDir(home.filePath("config")).removeRecursively(); }

    void defaults_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left") << "Settings"
                              << "MainLeft"
                              << "1000";
        QTest::newRow("width") << "Settings"
                               << "MainWidth"
                               << "8500";
        QTest::newRow("height") << "Settings"
                                << "MainHeight"
                                << "6500";
        // The section name is looked up as spelled, apart from letter case, so this spelling must
        // stay the same as the store's.
        QTest::newRow("toolbar") << "Apperance"
                                 << "ShowToolBar"
                                 << "0";
        QTest::newRow("sidebar") << "Apperance"
                                 << "ShowSideBar"
                                 << "0";
        QTest::newRow("header") << "Print"
                                << "Header"
                                << "Document Name: ^N\r\nPrinted on ^D ^T";
        QTest::newRow("footer") << "Print"
                                << "Footer"
                                << "***** END DOCUMENT *****\r\n^P";
        QTest::newRow("margin") << "Print"
                                << "gBottomMargin"
                                << "25";
        QTest::newRow("font") << "Doc Defaults"
                              << "FontName"
                              << "Arial";
        QTest::newRow("size") << "Doc Defaults"
                              << "FontSize"
                              << "8";
        QTest::newRow("back") << "Colors"
                              << "TextBack"
                              << "16777215";
        // Values are compared as text, so the minus sign has to come through unchanged.
        QTest::newRow("gutter") << "Colors"
                                << "LineNumBack"
                                << "-2147483638";
        QTest::newRow("tip") << "StartUp"
                             << "ShowTip"
                             << "1";
        QTest::newRow("case of names") << "colors"
                                       << "TEXTCOLOR"
                                       << "0";
        // A key without a default gives empty text instead of an error.
        QTest::newRow("no default") << "Options"
                                    << "Show Tips at Startup"
                                    << "";
    }

    void defaults() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(SettingsStore::read(section, key), expected);
    }

    void namesMatchWithoutCaseAndKeepTheirSpelling() {
        SettingsStore::WriteSetting("Vantu Quillo", "Colors", "TextColor", "255");
        QCOMPARE(SettingsStore::ReadSetting("vantu quillo", "colors", "textcolor"), QString("255"));
        // Writing under other letter case must change the existing entry, not add a second one:
        // one pair remains, with the first spelling "TextColor" and the new value 128. The file
        // name also keeps the spelling of the first write.
        SettingsStore::WriteSetting("VANTU QUILLO", "COLORS", "TEXTCOLOR", "128");
        const auto pairs = SettingsStore::ReadSection("Vantu Quillo", "Colors");
        QCOMPARE(pairs.size(), 1);
        QCOMPARE(pairs[0].first, QString("TextColor"));
        QCOMPARE(pairs[0].second, QString("128"));
        QVERIFY(QFile::exists(home.filePath("config/vantu/Vantu Quillo.ini")));
    }

    // Qt's INI format gives some of these a meaning of their own: an unquoted comma separates list
    // items, a leading @ marks a typed value, and blanks at the ends are lost without quotes. The
    // store has to hand back the exact text.
    void valuesSurviveAsText_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("line breaks") << "a\r\nb";
        QTest::newRow("comma") << "one, two";
        QTest::newRow("at sign") << "@path";
        QTest::newRow("blanks") << "  x  ";
        QTest::newRow("empty") << "";
    }

    void valuesSurviveAsText() {
        QFETCH(QString, value);
        SettingsStore::WriteSetting("Vantu Quillo", "Print", "Header", value);
        // The fallback "x" tells a stored empty value from an absent key: the "empty" row fails if
        // the fallback comes back.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Print", "Header", "x"), value);
    }

    void absentKeyGivesDefaultOrEmpty() {
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "None", "Key", "7"), QString("7"));
        // QCOMPARE takes a null and an empty QString as equal, so this accepts either.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "None", "Key"), QString());
        QVERIFY(SettingsStore::ReadSection("Quillo", "Recent Files").isEmpty());
    }

    // A number is on when it isn't zero, so -1 counts as on; of the words, "True" is on, while
    // "yes" is off.
    void switches_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("text") << "yes" << false;
    }

    void switches() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        QCOMPARE(SettingsStore::isOn(value), on);
    }

    // Red is the lowest byte and blue the third: 255 is pure red, and blue is 255 * 65536 =
    // 16711680. Text that isn't a number gives the fallback colour.
    void colours() {
        QCOMPARE(ColorSetting::toColor("16777215"), QColor(Qt::white));
        QCOMPARE(ColorSetting::toColor("255"), QColor(Qt::red));
        QCOMPARE(ColorSetting::fromColor(QColor(0, 0, 255)), QString("16711680"));
        QCOMPARE(ColorSetting::toColor("junk", Qt::green), QColor(Qt::green));
    }

    void recentFilesKeepFourNewestFirst() {
        RecentFiles list;
        for (const char* path : {"/a", "/b", "/c", "/d", "/e"})
            list.AddRecentFile(path);
        // Five paths go in and four stay, so "/a", the oldest, drops out. The stored keys count
        // from 1 at the newest, which puts "/b" in RecentFile4.
        QCOMPARE(list.captions(), QStringList({"/e", "/d", "/c", "/b"}));
        QCOMPARE(SettingsStore::ReadSetting("quillo", "recent files", "RecentFile4"),
                 QString("/b"));
    }

    void listedPathKeepsItsPlace() {
        RecentFiles list;
        for (const char* path : {"/a", "/b", "/c"})
            list.AddRecentFile(path);
        // Adding a path already listed neither moves it to the front nor lists it twice.
        list.AddRecentFile("/a");
        QCOMPARE(list.captions(), QStringList({"/c", "/b", "/a"}));
        list.AddRecentFile("/A"); // letter case counts
        QCOMPARE(list.captions(), QStringList({"/A", "/c", "/b", "/a"}));
    }

    // With nothing stored, a refresh must not emit changed(), and the empty path must not match an
    // unused entry.
    void refreshWithoutFirstEntryChangesNothing() {
        RecentFiles list;
        QSignalSpy spy(&list, &RecentFiles::changed);
        list.RefreshRecentMenus();
        QCOMPARE(spy.count(), 0);
        QVERIFY(list.captions().isEmpty());
        QVERIFY(!list.IsRecentFile(""));
    }
};

// The tests need no GUI application object, as QColor works without one.
QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
