#include "AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_AppPaths : public QObject {
    Q_OBJECT

private slots:
    // Built, the shipped files sit beside the program; installed in
    // <prefix>/bin, they sit in <prefix>/share/vantu.
    void shippedFolder_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("shippedFolder");
        QTest::newRow("build folder") << "build/bin"
                                      << "build/bin";
        QTest::newRow("installed") << "prefix/bin"
                                   << "prefix/share/vantu";
    }
    void shippedFolder() {
        QFETCH(QString, programFolder);
        QFETCH(QString, shippedFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("build/bin"));
        QVERIFY(QDir(root.path()).mkpath("prefix/bin"));
        QVERIFY(QDir(root.path()).mkpath("prefix/share/vantu"));
        const QString canonicalRoot = QDir(root.path()).canonicalPath();
        QCOMPARE(platform::AppPaths::shippedFolder(canonicalRoot + '/' + programFolder),
                 canonicalRoot + '/' + shippedFolder);
    }
};

QTEST_GUILESS_MAIN(tst_AppPaths)
#include "tst_AppPaths.moc"
