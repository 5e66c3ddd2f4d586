/*
 * Checks how VolumeList picks, lists, finds and names volumes. isUserVolume() decides by mount
 * point and file system type together, mounted() returns the resulting list with the root first,
 * and indexOf() finds the entry a folder belongs to. mounted() is called without test data, so its
 * test asserts only what holds on differing machines.
 */
#include "VolumeList.h"

#include <QtTest>

// Which mounted file systems the sidebar's drive box offers.
class tst_VolumeList : public QObject {
    Q_OBJECT
private slots:
    void userVolumes_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("offered");
        QTest::newRow("root") << "/"
                              << "ext4" << true;
        QTest::newRow("home's volume") << "/home"
                                       << "ext4" << true;
        QTest::newRow("USB stick") << "/media/ann/STICK"
                                   << "vfat" << true;
        QTest::newRow("udisks mount") << "/run/media/ann/DISC"
                                      << "iso9660" << true;
        QTest::newRow("mounted by hand") << "/mnt/backup"
                                         << "ext4" << true;
        QTest::newRow("proc") << "/proc"
                              << "proc" << false;
        QTest::newRow("runtime tmpfs") << "/run/user/1000"
                                       << "tmpfs" << false;
        // The type decides here: /mnt/backup is offered with ext4, but a tmpfs below /mnt is not.
        QTest::newRow("tmpfs below /mnt") << "/mnt/ram"
                                          << "tmpfs" << false;
        // Here the mount point decides, as vfat is accepted for the USB stick.
        QTest::newRow("boot partition") << "/boot/efi"
                                        << "vfat" << false;
        QTest::newRow("snap image") << "/snap/core/1"
                                    << "squashfs" << false;
    }
    void userVolumes() {
        QFETCH(QString, root);
        QFETCH(QString, type);
        QFETCH(bool, offered);
        // The third argument is the home volume's root, which lets "/home" be offered although it
        // is not under a mount folder such as /media or /mnt.
        QCOMPARE(VolumeList::isUserVolume(root, type, "/home"), offered);
    }

    void mountedStartsWithRoot() {
        const QList<VolumeList::Volume> volumes = VolumeList::mounted();
        QVERIFY(!volumes.isEmpty());
        QCOMPARE(volumes.at(0).rootPath, QString("/"));
        QStringList roots;
        for (const VolumeList::Volume& volume : volumes) {
            // A file system root may be listed once only; a second entry would make the index of a
            // folder ambiguous.
            QVERIFY(!roots.contains(volume.rootPath));
            roots << volume.rootPath;
        }
    }

    void volumeOfAFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("index");
        QTest::newRow("on the root") << "/usr/share" << 0;
        QTest::newRow("the root") << "/" << 0;
        QTest::newRow("the stick") << "/media/ann/STICK" << 1;
        // Both "/" and the stick's root contain this folder; the longer, more specific root wins.
        QTest::newRow("inside the stick") << "/media/ann/STICK/docs" << 1;
        // Matching goes by whole path parts. A plain prefix test would wrongly give 1 here.
        QTest::newRow("a name that only starts alike") << "/media/ann/STICKER" << 0;
        QTest::newRow("not a path") << "relative" << -1;
    }
    void volumeOfAFolder() {
        QFETCH(QString, folder);
        QFETCH(int, index);
        const QList<VolumeList::Volume> volumes{{"", "/"}, {"STICK", "/media/ann/STICK"}};
        QCOMPARE(VolumeList::indexOf(volumes, folder), index);
    }

    void entryText() {
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE((VolumeList::Volume{"STICK", "/media/ann/STICK"}.text()),
                 QString("STICK (/media/ann/STICK)"));
        QCOMPARE((VolumeList::Volume{"", "/"}.text()), QString("/"));
    }
};

QTEST_GUILESS_MAIN(tst_VolumeList)
#include "tst_VolumeList.moc"
