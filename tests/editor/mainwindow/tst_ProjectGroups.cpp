/*
 * Checks how project group text becomes a tree and back: parse() and format() on text, decode() on
 * bytes, load() and save() on files. Expected trees are built by hand with group() and doc() and
 * compared as a whole. A function whose name ends in _data supplies the rows, and QtTest runs the
 * test of the same name once for each row. The tests that touch the disk share one temporary
 * folder for the whole run, so each uses file names of its own.
 */
#include "ProjectGroups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ProjectGroups::Node;
using ProjectGroups::Tree;

namespace {

// The second value, true, marks a group. doc() passes false there, and its first value is a path
// instead of a name.
Node group(const QString& name, const Tree& children = {}) {
    return Node{name, true, children};
}

Node doc(const QString& path, const Tree& children = {}) {
    return Node{path, false, children};
}

} // namespace

// Reading and writing project group files.
class tst_ProjectGroups : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The file is opened without the Text flag, so CR LF reaches the disk exactly as given on
    // every platform. The local QFile closes on return, so the bytes are written out before the
    // caller uses the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // Reads without the Text flag too, so the comparisons see the real line ends. A file that
    // cannot be opened reads as empty and then fails a comparison with expected content.
    static QByteArray read(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

private slots:
    void parses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Tree>("tree");
        QTest::newRow("four lines: two groups, the first with two documents")
            << "Web\r\n\t/home/u/index.txt\r\n\t/home/u/notes.txt\r\nMail\r\n"
            << Tree{group("Web", {doc("/home/u/index.txt"), doc("/home/u/notes.txt")}),
                    group("Mail")};
        QTest::newRow("last line without a line break")
            << "A\r\n\t/x" << Tree{group("A", {doc("/x")})};
        QTest::newRow("LF line ends") << "A\n\t/x\nB\n"
                                      << Tree{group("A", {doc("/x")}), group("B")};
        // A line without a TAB starts a group even when nothing stands on it, so /x goes to the
        // nameless group and A stays empty.
        QTest::newRow("empty line is a group with an empty name")
            << "A\r\n\r\n\t/x\r\n"
            << Tree{group("A"), group("", {doc("/x")})};
        QTest::newRow("two TABs: a child of the document above")
            << "A\r\n\t/x\r\n\t\t/y\r\n"
            << Tree{group("A", {doc("/x", {doc("/y")})})};
        // When B starts, /x is still the latest document. The line with two TABs therefore goes
        // back under /x in group A, and B ends up with no children.
        QTest::newRow("two TABs go under the latest document, also of an earlier group")
            << "A\r\n\t/x\r\nB\r\n\t\t/y\r\n"
            << Tree{group("A", {doc("/x", {doc("/y")})}), group("B")};
        // Only the TABs at the start of a line give the depth. The blank after "A b", the blank
        // before "/p" and the TAB inside the path all belong to the text.
        QTest::newRow("text after the TABs is kept as it is")
            << "A b \r\n\t /p\tq\r\n"
            << Tree{group("A b ", {doc(" /p\tq")})};
        // No text at all gives no group, unlike an empty line, which gives one with an empty name.
        QTest::newRow("empty file") << "" << Tree{};
    }
    void parses() {
        QFETCH(QString, text);
        QFETCH(Tree, tree);
        // The tree starts with an old group to show that parse() replaces what is there and does
        // not append to it.
        Tree got{group("old")};
        QString error;
        QVERIFY(ProjectGroups::parse(text, got, error));
        QCOMPARE(got, tree);
    }

    void refusesWhatIsNoProjectFile_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("document before the first group") << "\t/x\r\nA\r\n";
        QTest::newRow("two TABs with no document above") << "A\r\n\t\t/x\r\n";
        // The zero character is added as a QChar because a plain literal would end at it. Without
        // it the text would be well formed, with "z" as a second group, so it alone causes the
        // refusal.
        QTest::newRow("binary data") << QString("A\r\n\t/x\r\n") + QChar(0) + "z";
    }
    void refusesWhatIsNoProjectFile() {
        QFETCH(QString, text);
        // The tree holds something before the call, so a parse that clears or half fills it before
        // failing is noticed.
        const Tree before{group("kept", {doc("/k")})};
        Tree tree = before;
        QString error;
        QVERIFY(!ProjectGroups::parse(text, tree, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(tree, before);
    }

    void formatsEveryNodeWithOneTab() {
        // The depth below a document is not kept: /y hangs under /x here but is written with one
        // TAB, so reading it back makes it a sibling of /x. The nameless group becomes an empty
        // line.
        const Tree tree{group("A", {doc("/x", {doc("/y")}), doc("/z")}), group(""), group("B")};
        QCOMPARE(ProjectGroups::format(tree), QString("A\r\n\t/x\r\n\t/y\r\n\t/z\r\n\r\nB\r\n"));
    }

    void roundTripOfGroupsWithADocumentAdded() {
        // Groups A and B, then a document added to A: saved as A, TAB document, B.
        Tree tree{group("A"), group("B")};
        tree[0].children.append(doc("/home/u/a b.txt"));
        const QString path = dir.filePath("round.qlp");
        QString error;
        QVERIFY2(ProjectGroups::save(path, tree, error), qPrintable(error));
        QCOMPARE(read(path), QByteArray("A\r\n\t/home/u/a b.txt\r\nB\r\n"));
        Tree loaded;
        QVERIFY2(ProjectGroups::load(path, loaded, error), qPrintable(error));
        // The trees can be compared directly because the documents lie only one level deep, which
        // is all the file format keeps.
        QCOMPARE(loaded, tree);
    }

    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString name = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << name;
        // The literal is split after the mark because C is a hex digit: in one piece it would be
        // read as part of the last escape.
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                       "Caf\xC3\xA9 \xE2\x82\xAC")
                                         << name;
        // No mark is present and the bytes are not valid UTF-8, since E9 would need continuation
        // bytes and a space follows. Such input is expected to be read as Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80") << name;
        // The length is passed because the text holds zero bytes, at which QByteArray would
        // otherwise stop. It is 2 bytes of mark plus 6 characters of 2 bytes, so 14.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                                 "C\0a\0f\0\xE9\0 \0\xAC\x20",
                                                 14)
                                   << name;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF"
                                                 "\0C\0a\0f\0\xE9\0 \x20\xAC",
                                                 14)
                                   << name;
        // Only the first mark is removed. A second one is part of the text and stays as the
        // character U+FEFF.
        QTest::newRow("UTF-16: one mark is cut off") << QByteArray("\xFF\xFE\xFF\xFE"
                                                                   "a\0",
                                                                   6)
                                                     << QChar(0xFEFF) + QStringLiteral("a");
        QTest::newRow("UTF-8: one mark is cut off") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                  "a")
                                                    << QChar(0xFEFF) + QStringLiteral("a");
        // The first surrogate is followed by "r" instead of its other half, so it becomes the
        // replacement character U+FFFD. The complete pair at the end must come through unharmed.
        QTest::newRow("UTF-16 with half a surrogate pair")
            << QByteArray("\xFF\xFE"
                          "a\0\x0A\xD9r\0\x3D\xD8\x00\xDE",
                          12)
            << QString::fromUtf8("a\xEF\xBF\xBDr\xF0\x9F\x98\x80");
    }
    void decodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ProjectGroups::decode(bytes), text);
    }

    // Inputs the fuzz target found: each file that loads is saved and loads
    // back to the same file text (deeper levels are written with one TAB).
    void savedFindingsLoadBack_data() {
        // Each file in the folder becomes a row named after it, so a new finding needs no change
        // here. It must be one that loads, as the test requires that.
        QTest::addColumn<QString>("path");
        for (const QFileInfo& file :
             QDir(QStringLiteral(VANTU_TEST_DATA "/qlp")).entryInfoList(QDir::Files))
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    }
    void savedFindingsLoadBack() {
        QFETCH(QString, path);
        Tree tree;
        QString error;
        QVERIFY2(ProjectGroups::load(path, tree, error), qPrintable(error));
        const QString copy = dir.filePath("copy.qlp");
        QVERIFY2(ProjectGroups::save(copy, tree, error), qPrintable(error));
        Tree again;
        QVERIFY2(ProjectGroups::load(copy, again, error), qPrintable(error));
        // The texts are compared, not the trees: a document under another document comes back as
        // its sibling, so the trees may differ after the first save.
        QCOMPARE(ProjectGroups::format(again), ProjectGroups::format(tree));
    }

    void savesUtf8() {
        const QString path = dir.filePath("utf8.qlp");
        QString error;
        QVERIFY(ProjectGroups::save(path, {group(QString::fromUtf8("Caf\xC3\xA9"))}, error));
        QCOMPARE(read(path), QByteArray("Caf\xC3\xA9\r\n"));
    }

    // Covers a file that cannot be read and one with wrong content. The tree is compared once,
    // after both, as neither may change it.
    void loadFailuresLeaveTheTree() {
        const Tree before{group("kept")};
        Tree tree = before;
        QString error;
        QVERIFY(!ProjectGroups::load(dir.filePath("missing.qlp"), tree, error));
        QVERIFY(error.contains("missing.qlp"));
        const QString bad = write("bad.qlp", "\tno group\r\n");
        QVERIFY(!ProjectGroups::load(bad, tree, error));
        QVERIFY(error.contains("is not a project group file"));
        QCOMPARE(tree, before);
    }

    void failedSaveKeepsTheOldFile() {
        const QString path = write("keep.qlp", "Old\r\n");
        QFile(path).setPermissions(QFileDevice::ReadOwner);
        // The folder loses its write permission too, or a save that puts a new file in place of
        // the old one could still succeed. The execute permission stays, since the old file could
        // not be reached without it.
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        const bool saved = ProjectGroups::save(path, {group("New")}, error);
        // The permission is given back before any check, because QSKIP and a failed check leave
        // the function at once and the temporary folder could then not be cleared.
        QFile(dir.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        // A user such as root is not bound by the permission bits. The save then works and there
        // is no failure to examine.
        if (saved)
            QSKIP("the file system lets this user write anywhere");
        QVERIFY(!error.isEmpty());
        QCOMPARE(read(path), QByteArray("Old\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectGroups)
#include "tst_ProjectGroups.moc"
