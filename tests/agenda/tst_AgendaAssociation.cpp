/*
 * Checks how a file type is registered with the desktop: the desktop entry, the MIME package, the
 * icon and the default program, and also how a file or address is opened. The data and
 * configuration folders are pointed into a temporary `home` before the first test and removed
 * before each one, so exact file contents can be compared without touching the user's own. Some
 * tests call `registerType` and read the files back; others compare the text that static functions
 * return.
 */
#include "AgendaTestSupport.h"
#include "DesktopAssociation.h"
#include "RunDefApp.h"
#include "Shell.h"

#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be read gives an empty text, so a missing file fails the comparison that
// follows instead of needing a check of its own.
QString readText(const QString& path) {
    return QString::fromUtf8(bytesOf(path));
}

// Makes the parent folders first: opening a file for writing does not create them, and `init` has
// removed the configuration folder.
void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeBytes(path, text.toUtf8());
}
} // namespace

class tst_AgendaAssociation : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home;
    // The icon path stays empty here and is filled in by `initTestCase`, once the icon file has
    // its place under `home`. Tests that need another type change a copy, so this one stays the
    // same for all of them.
    DesktopAssociation::FileType agenda{QStringLiteral("Agenda"), QStringLiteral(".adr"),
                                        QStringLiteral("Agenda File"), QString(), QString()};
    // The space in the folder name is deliberate: it forces the quotes that `writesTheThreeFiles`
    // expects around the program in the Exec line. No program file is created there, so
    // registration has to work from the path alone.
    QString programPath() const { return home.path() + QStringLiteral("/Vantu Apps/ormi"); }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        // Must be set before a test registers anything, since these variables decide where the
        // desktop's per-user files go.
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        agenda.iconPath = home.path() + QStringLiteral("/Vantu Apps/BOOK02.ICO");
        QDir().mkpath(home.path() + QStringLiteral("/Vantu Apps"));
        // Drawn at 32 by 32, while the themed icon is expected at 48 by 48, so a plain copy of the
        // file would not pass.
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::darkGreen);
        QVERIFY(icon.save(agenda.iconPath, "ICO"));
    }

    // Runs before each data row too, so every registration starts with no earlier entry, package
    // or default. The icon lies outside both folders and survives.
    void init() {
        QDir(home.path() + "/data").removeRecursively();
        QDir(home.path() + "/config").removeRecursively();
    }

    void writesTheThreeFiles() {
        DesktopAssociation association(programPath(), QStringLiteral("Vantu Ormi"));
        association.setMimeDatabaseTool(QString());
        QVERIFY(association.registerType(agenda));

        const QString entry = readText(home.path() + "/data/applications/vantu-ormi.desktop");
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nName=Vantu Ormi\n"));
        QVERIFY(entry.contains("\nComment=Agenda File\n"));
        QVERIFY(entry.contains("\nExec=\"" + programPath() + "\" %f\n"));
        QVERIFY(entry.contains("\nIcon=" + agenda.iconPath + "\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-agenda;\n"));

        const QString xml = readText(home.path() + "/data/mime/packages/application-x-agenda.xml");
        QVERIFY(xml.contains("<mime-type type=\"application/x-agenda\">"));
        QVERIFY(xml.contains("<comment>Agenda File</comment>"));
        QVERIFY(xml.contains("<glob pattern=\"*.adr\"/>"));
        QVERIFY(xml.contains("<icon name=\"application-x-agenda\"/>"));

        // Compares the whole file, not a part of it: with no file before, the section header and
        // one line are all that may be written.
        QCOMPARE(
            readText(home.path() + "/config/mimeapps.list"),
            QStringLiteral("[Default Applications]\napplication/x-agenda=vantu-ormi.desktop;\n"));
        QImage themed(home.path() + "/data/icons/hicolor/48x48/mimetypes/application-x-agenda.png");
        QCOMPARE(themed.size(), QSize(48, 48));
    }

    // An installed program (<prefix>/bin/ormi beside <prefix>/share/applications)
    // points the default at its installed entry once the desktop looks in that
    // prefix; otherwise it writes its own entry as when uninstalled.
    void installedEntryIsUsedWhenTheDesktopSeesIt_data() {
        QTest::addColumn<bool>("visible");
        QTest::newRow("prefix in XDG_DATA_DIRS") << true;
        QTest::newRow("prefix unknown to the desktop") << false;
    }
    void installedEntryIsUsedWhenTheDesktopSeesIt() {
        QFETCH(bool, visible);
        const QString prefix = home.path() + QStringLiteral("/prefix");
        // A bare group header is enough here: the test turns on whether an entry of this name
        // exists in a folder the desktop searches, not on what it says.
        writeText(prefix + "/share/applications/org.vantu.Ormi.desktop", "[Desktop Entry]\n");
        QVERIFY(QDir().mkpath(prefix + "/bin"));
        // Kept so that it can be put back after the registration; the variable belongs to the
        // whole process and would carry over into later tests.
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", visible ? (prefix + "/share").toUtf8() : QByteArray("/usr/share"));
        DesktopAssociation association(prefix + "/bin/ormi", QStringLiteral("Vantu Ormi"));
        association.setMimeDatabaseTool(QString());
        association.setInstalledEntry(QStringLiteral("org.vantu.Ormi.desktop"));
        QVERIFY(association.registerType(agenda));
        qputenv("XDG_DATA_DIRS", dataDirs);

        const QString entry = visible ? "org.vantu.Ormi.desktop" : "vantu-ormi.desktop";
        QCOMPARE(readText(home.path() + "/config/mimeapps.list"),
                 "[Default Applications]\napplication/x-agenda=" + entry + ";\n");
        // With the installed entry in use, neither an own entry nor an own MIME package may
        // appear, as they would double the installed ones. The default program is written in both
        // rows.
        QCOMPARE(QFileInfo::exists(home.path() + "/data/applications/vantu-ormi.desktop"),
                 !visible);
        QCOMPARE(QFileInfo::exists(home.path() + "/data/mime/packages/application-x-agenda.xml"),
                 !visible);
    }

    void runningAgainChangesNothing() {
        // Starts from a file with other programs' lines and an old default for this type. The old
        // default must be replaced where it stands, and the rest must keep its text and order.
        writeText(home.path() + "/config/mimeapps.list",
                  "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                  "[Default Applications]\ntext/plain=gedit.desktop;\n"
                  "application/x-agenda=old-agenda.desktop;\n");
        DesktopAssociation association(programPath(), QStringLiteral("Vantu Ormi"));
        association.setMimeDatabaseTool(QString());
        QVERIFY(association.registerType(agenda));
        // Taken after the first run, as the state that the two further runs must reproduce byte
        // for byte.
        const QString first = readText(DesktopAssociation::mimeAppsPath());
        const QString entry = readText(association.desktopFilePath());
        QVERIFY(association.registerType(agenda));
        QVERIFY(association.registerType(agenda));

        QCOMPARE(readText(DesktopAssociation::mimeAppsPath()), first);
        QCOMPARE(readText(association.desktopFilePath()), entry);
        QCOMPARE(first, QStringLiteral("[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                       "[Default Applications]\ntext/plain=gedit.desktop;\n"
                                       "application/x-agenda=vantu-ormi.desktop;\n"));
        // One file in each folder shows that repeated runs overwrite their files and do not add
        // numbered or temporary ones.
        QCOMPARE(QDir(home.path() + "/data/mime/packages").entryList(QDir::Files).size(), 1);
        QCOMPARE(QDir(home.path() + "/data/applications").entryList(QDir::Files).size(), 1);
    }

    // Each row gives the text of mimeapps.list before and after the default is set; no file is
    // involved.
    void defaultApplication_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString ours = QStringLiteral("application/x-agenda=vantu-ormi.desktop;\n");
        QTest::newRow("no file") << ""
                                 << "[Default Applications]\n" + ours;
        // A missing section is added at the end, set off from the one before by a blank line.
        QTest::newRow("other section only")
            << "[Added Associations]\nimage/png=eog.desktop;\n"
            << "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\n" + ours;
        // The new line joins the end of its own section, above the blank line, so that it does not
        // end up under the next header.
        QTest::newRow("blank line before next section kept")
            << "[Default Applications]\nimage/png=eog.desktop;\n\n[Removed Associations]\n"
            << "[Default Applications]\nimage/png=eog.desktop;\n" + ours +
                   "\n[Removed Associations]\n";
        // The second line has spaces around the equals sign and must still count as the same key,
        // so both give way to a single line.
        QTest::newRow("duplicates collapse")
            << "[Default Applications]\napplication/x-agenda=a.desktop;\n"
               "application/x-agenda = b.desktop;\n"
            << "[Default Applications]\n" + ours;
        // The key is compared as a whole: application/x-agenda is also the beginning of
        // application/x-agenda2, whose line must stay.
        QTest::newRow("similar type untouched")
            << "[Default Applications]\napplication/x-agenda2=a.desktop;\n"
            << "[Default Applications]\napplication/x-agenda2=a.desktop;\n" + ours;
    }

    void defaultApplication() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(DesktopAssociation::withDefaultApplication(before, "application/x-agenda",
                                                            "vantu-ormi.desktop"),
                 after);
    }

    // Rows hold the raw argument and its form in an Exec line. A percent sign is doubled, since a
    // single one would start a field code such as %f.
    void execArgument_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/ormi"
                               << "/usr/bin/ormi";
        QTest::newRow("space") << "/opt/My Apps/ormi"
                               << "\"/opt/My Apps/ormi\"";
        // Each quoting backslash is itself escaped once more for the key file.
        QTest::newRow("percent") << "/opt/100%/ormi"
                                 << "/opt/100%%/ormi";
        // Worked through without the C++ escapes: $x" first becomes \$x\" inside the quotes, then
        // each backslash is doubled, giving \\$x\\".
        QTest::newRow("dollar and quote") << "/opt/$x\"/ormi"
                                          << "\"/opt/\\\\$x\\\\\"/ormi\"";
        // One backslash becomes two by quoting and four by the key file's own escaping.
        QTest::newRow("backslash") << "/opt/a\\b"
                                   << "\"/opt/a\\\\\\\\b\"";
    }

    void execArgument() {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(DesktopAssociation::execArgument(argument), quoted);
    }

    void extraArgumentsReplaceTheFilePlaceholder() {
        DesktopAssociation association("/usr/bin/ormi", "Vantu Ormi");
        DesktopAssociation::FileType type = agenda;
        type.extraArguments = QStringLiteral("  --open %1  ");
        // The line must end right after %f: the outer spaces are trimmed, %1 turns into %f in
        // place, and no second %f is added as it is for a type without extra arguments.
        QVERIFY(association.desktopEntryText(type).contains("\nExec=/usr/bin/ormi --open %f\n"));
        // Without an icon path the Icon line and the icon element are left out altogether, not
        // written empty.
        type.iconPath.clear();
        QVERIFY(!association.desktopEntryText(type).contains("Icon="));
        QVERIFY(!DesktopAssociation::mimePackageText(type).contains("<icon"));
    }

    void emptyTypeNameWritesNothing() {
        DesktopAssociation association(programPath(), "Vantu Ormi");
        DesktopAssociation::FileType type = agenda;
        type.typeName.clear();
        // Returns true all the same: a type without a name counts as nothing to do, not as a
        // failure. As `init` removed both folders, their absence proves that not even a folder was
        // made.
        QVERIFY(association.registerType(type));
        QVERIFY(!QFileInfo::exists(home.path() + "/data"));
        QVERIFY(!QFileInfo::exists(home.path() + "/config"));
    }

    void mimeDatabaseIsUpdated() {
        const QString tool = QStandardPaths::findExecutable("update-mime-database");
        if (tool.isEmpty())
            QSKIP("update-mime-database is not installed");
        // Here the tool is not cleared with `setMimeDatabaseTool`, so the real one runs and builds
        // mime.cache and globs2 from the package file.
        DesktopAssociation association(programPath(), "Vantu Ormi");
        QVERIFY(association.registerType(agenda));
        QVERIFY(QFileInfo::exists(home.path() + "/data/mime/mime.cache"));
        const QString globs = readText(home.path() + "/data/mime/globs2");
        QVERIFY(globs.contains("application/x-agenda:*.adr"));
    }

    void defaultProgramForms() {
        // Stands in for the desktop while in scope: the calls below do not pass it, yet their
        // targets and window modes are recorded in it.
        platform::RecordingShell shell;
        OpenWithDefaultProgram(QString(), nullptr);
        QVERIFY(shell.opened.isEmpty());
        OpenWithDefaultProgram(QStringLiteral("/tmp/ring.wav"), nullptr);
        QVERIFY(OpenWithDefaultProgram(QStringLiteral("mailto:ann@example.org")));
        QCOMPARE(shell.opened, QStringList({"/tmp/ring.wav", "mailto:ann@example.org"}));
        // The form with a second argument opens minimized, the form with the target alone opens
        // normally. The empty path left no entry, so two modes match two targets.
        QCOMPARE(shell.modes,
                 QList<platform::Shell::WindowMode>({platform::Shell::WindowMode::Minimized,
                                                     platform::Shell::WindowMode::Normal}));
    }
};

// The test class is defined in this source file, so the moc output has to be included below it.
QTEST_MAIN(tst_AgendaAssociation)
#include "tst_AgendaAssociation.moc"
