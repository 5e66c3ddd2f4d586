/*
 * Runs the tip list, the tip window and the about window against a temporary home folder. The
 * configuration folder is pointed there once at the start and emptied before each test, so no test
 * sees settings stored by another. The list tests write raw bytes to a tips file and load it back;
 * the window tests click the real controls and then look at what the settings store holds.
 */
#include "BannerPicture.h"
#include "Clock.h"
#include "SettingsStore.h"
#include "TipList.h"
#include "frmAbout.h"
#include "frmTip.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The tips file, the tip window's settings and the about window's banner.
class tst_TipOfTheDay : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    // Writes the bytes unchanged to one fixed path, replacing the file of an earlier call. The
    // QFile closes as the function returns, so the data is on disk before the caller loads it.
    QString tips(const QByteArray& bytes) {
        const QString path = home.filePath("tips.txt");
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    }

    // QtTest runs init() before each test function and each data row, so stored values never carry
    // over.
    void init() { QDir(home.filePath("config")).removeRecursively(); }

    void everyLineIsATip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // The break after "three" ends that tip and does not open a fourth, empty one.
        QTest::newRow("three lines")
            << QByteArray("one\r\ntwo\r\nthree\r\n") << QStringList({"one", "two", "three"});
        QTest::newRow("empty line kept")
            << QByteArray("one\n\nthree") << QStringList({"one", "", "three"});
        // The byte 0xE9 alone is not valid UTF-8, but it is é in Windows-1252, so the expected
        // text shows which decoding was used.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9") << QStringList{"café"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void everyLineIsATip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        TipList list;
        QVERIFY(list.LoadTips(tips(bytes)));
        QCOMPARE(list.tips(), expected);
        if (expected.isEmpty())
            QCOMPARE(list.currentText(), QString());
    }

    void randomTipsStayInTheList() {
        TipList list;
        QVERIFY(list.LoadTips(tips("a\nb\nc\n")));
        QSet<int> seen;
        // With even odds, 200 draws miss a given tip with a chance of (2/3)^200, about 6e-36, so
        // the count of three below does not fail by luck.
        for (int i = 0; i < 200; ++i) {
            list.showRandomTip();
            QVERIFY(list.current() >= 1 && list.current() <= 3);
            seen << list.current();
        }
        QCOMPARE(seen.size(), 3);
    }

    void missingFileIsNotLoaded() {
        TipList list;
        QVERIFY(!list.LoadTips(QString()));
        QVERIFY(!list.LoadTips(home.filePath("none.txt")));
    }

    void switchedOffWindowClosesItself() {
        SettingsStore::write("StartUp", "ShowTip", "0");
        QWidget owner;
        QCOMPARE(frmTip::showAtStartUp(&owner), nullptr);
    }

    void okStoresTheCheckBox() {
        QWidget owner;
        frmTip* tip = frmTip::showAtStartUp(&owner);
        QVERIFY(tip);
        QVERIFY(tip->chkLoadTipsAtStartup->isChecked());
        QCOMPARE(SettingsStore::read("Options", "Show Tips at Startup"), QString("1"));
        // No TIPOFDAY.TXT beside the test program: the window says how to make one.
        QVERIFY(tip->lblTipText->text().startsWith("That the TIPOFDAY.TXT file was not found? "));
        tip->chkLoadTipsAtStartup->click();
        QCOMPARE(SettingsStore::read("Options", "Show Tips at Startup"), QString("0"));
        // The click stores the Options value at once, while this key waits for OK. The "1" is what
        // read() gives when nothing is stored.
        QCOMPARE(SettingsStore::read("StartUp", "ShowTip"), QString("1"));
        tip->cmdOK->click();
        QCOMPARE(SettingsStore::read("StartUp", "ShowTip"), QString("0"));
    }

    // A screen reader reads the tip shown, not a fixed name.
    void screenReadersReadTheTip() {
        QWidget owner;
        frmTip* tip = frmTip::showAtStartUp(&owner);
        QVERIFY(tip);
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(tip->lblTipText);
        QCOMPARE(label->text(QAccessible::Name), tip->lblTipText->text());
        QCOMPARE(label->text(QAccessible::Description), QString("Tip"));
        tip->close();
    }

    void closingWithoutOkStoresNothing() {
        QWidget owner;
        frmTip* tip = frmTip::showAtStartUp(&owner);
        QVERIFY(tip);
        tip->chkLoadTipsAtStartup->click();
        tip->close();
        // ReadSetting() shows the stored value without a default, so an empty string means the key
        // was not written.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "StartUp", "ShowTip"), QString());
    }

    void aboutShowsVersionAndBanner() {
        QWidget owner;
        frmAbout* about = frmAbout::showAbout(&owner);
        QCOMPARE(about->lblVersion->text(), QString("Version 1.0"));
        auto* banner = about->findChild<BannerPicture*>("picBorder");
        QVERIFY(banner);
        QCOMPARE(banner->text(), QString("About Quillo"));
        // The rotated title leaves ink on the strip.
        const QImage image = banner->grab().toImage();
        // The pixel near the corner serves as the background; the scan ends at the first pixel
        // that differs from it.
        const QRgb background = image.pixel(1, 1);
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) != background;
        QVERIFY(ink);
        about->cmdOK->click();
    }
};

QTEST_MAIN(tst_TipOfTheDay)
#include "tst_TipOfTheDay.moc"
