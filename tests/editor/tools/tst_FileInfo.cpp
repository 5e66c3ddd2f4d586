/*
 * Tests the file information window and the FileInfo functions behind it: date formats, word
 * counts, attributes, sizes, times and the ways to open the window. The window tests prepare a
 * document in the main window, have frmFileInfo show it, and read the labels and check boxes. Two
 * of them replace the static frmFileInfo::lookup with a lambda, so cleanup() has to put the real
 * function back. Qt Test runs init() and cleanup() around each test function and each data row, so
 * every row starts with a new main window.
 */
#include "Clock.h"
#include "DocumentTabBar.h"
#include "FileInfo.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "WindowCommands.h"
#include "frmFileInfo.h"
#include "modFileIO.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <stdexcept>

using platform::MsgIcon;
using platform::ScriptedPrompt;

class tst_FileInfo : public QObject, MainWindowFixture {
    Q_OBJECT

    static QDateTime utc(int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    }
    // Returns the captions in index order from 1 to 7, so an expected list has to follow that
    // order too: Hidden before Read Only.
    static QStringList ticked(frmFileInfo* window) {
        QStringList names;
        for (int i = 1; i <= 7; ++i)
            if (window->attributes[i]->isChecked())
                names << window->attributes[i]->text();
        return names;
    }
    // The result is whichever document is active after opening, not one looked up by its path.
    frmNotePad* open(const QString& path) {
        modFileIO::OpenDocumentFile(path);
        return mdi->activeDocument();
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        loadMainWindow();
    }
    void cleanup() {
        // loaded() is null when a test left no window, and deleting null does nothing.
        delete frmFileInfo::loaded();
        // The function is static and outlives the main window: without this line a lambda set by
        // one test would still answer in the next.
        frmFileInfo::lookup = &FileInfo::lookup;
        // Tests leave text behind that was never saved, so every open document is tagged as
        // unchanged before the main window is deleted.
        for (frmNotePad* document : mdi->openDocuments())
            document->Text1->setTag(QStringLiteral("docUnChanged"));
        deleteMainWindow();
    }

    void texts() {
        // The day comes before the month and no part is padded: seven minutes and two seconds past
        // nine gives 9:7:2.
        QCOMPARE(FileInfo::dateTimeText(utc(2006, 3, 5, 9, 7, 2)),
                 QStringLiteral("5/3/2006 9:7:2"));
        QCOMPARE(FileInfo::dateTimeText(utc(2024, 12, 31, 23, 59, 58)),
                 QStringLiteral("31/12/2024 23:59:58"));
        QCOMPARE(FileInfo::dateText(utc(2006, 3, 5, 9, 7, 2)), QStringLiteral("5/3/2006"));
        // nowText pads minutes and seconds but not the hour, and ends in a space, so its result
        // differs from dateTimeText for the same moment.
        QCOMPARE(FileInfo::nowText(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 2))),
                 QStringLiteral("5/3/2006 9:07:02 "));
    }

    void wordCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << QString() << 0;
        // Comma, space, line break and full stop separate words, while underscore and digit belong
        // to them: one, two_3 and four.
        QTest::newRow("punctuation and breaks") << QStringLiteral("one, two_3\r\nfour.") << 3;
        QTest::newRow("letters beyond ASCII") << QStringLiteral("über straße") << 2;
        QTest::newRow("only separators") << QStringLiteral(" -- \t ") << 0;
    }
    void wordCount() {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(FileInfo::wordCount(text), words);
    }

    void attributes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("ticked");
        // A leading dot hides a file, as usual on Unix, and a missing write permission makes it
        // read-only. Normal is expected only where neither holds.
        QTest::newRow("read-only hidden")
            << ".notes.txt" << true << QStringList{"Hidden", "Read Only"};
        QTest::newRow("hidden") << ".hidden.txt" << false << QStringList{"Hidden"};
        QTest::newRow("read-only") << "locked.txt" << true << QStringList{"Read Only"};
        QTest::newRow("plain") << "plain.txt" << false << QStringList{"Normal"};
    }
    void attributes() {
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, ticked);
        const QString path = file(name, "abc\r\n");
        // setPermissions replaces the whole set, so naming only read flags takes the write access
        // away. The contents must be written before that.
        if (readOnly)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        open(path);
        frmFileInfo* window = frmFileInfo::showFileInfo(mdi);
        QVERIFY(window);
        // The local list hides the function of the same name, hence this->.
        QCOMPARE(this->ticked(window), ticked);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void factsOfASavedFile() {
        // Nine characters, a line break of two and four more make 15 bytes. The underscore joins
        // two_3, which leaves three words on two lines.
        const QString path = file("dates.txt", "one two_3\r\nfour");
        open(path); // reading the file first, so the access time set stays
        // setFileTime needs an open file, and ReadWrite opens it without truncating, so the size
        // stays at 15.
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(utc(2006, 3, 5, 9, 7, 2), QFileDevice::FileModificationTime));
        QVERIFY(touched.setFileTime(utc(2007, 4, 6, 10, 8, 3), QFileDevice::FileAccessTime));
        touched.close();
        frmFileInfo* window = frmFileInfo::showFileInfo(mdi);
        QVERIFY(window);
        QCOMPARE(window->lblFilename->text(), path);
        QCOMPARE(window->lblFilename->toolTip(), "Full Filename: " + path);
        QCOMPARE(window->lblSize->text(), QStringLiteral("15 Bytes"));
        QCOMPARE(window->lblLines->text(), QStringLiteral("2"));
        QCOMPARE(window->lblCharacters->text(), QStringLiteral("15"));
        QCOMPARE(window->lblWords->text(), QStringLiteral("3"));
        QCOMPARE(window->lbldate[1]->text(), QStringLiteral("5/3/2006 9:7:2"));
        // The access time appears as a date alone, the modification time above with its time of
        // day.
        QCOMPARE(window->lbldate[2]->text(), QStringLiteral("6/4/2007"));
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // Characters as the file holds them: a line break of an LF file is one.
    void charactersAsTheFileHoldsThem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("characters");
        // The lines take 14, 10 and 4 characters, each with one for its break. In the CR LF row a
        // break counts as two, so 5 and 5 make 10.
        QTest::newRow("LF") << QByteArray("one two three\nfour five\nsix\n") << "28";
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << "10";
        QTest::newRow("CR") << QByteArray("one\rtwo\r") << "8";
        // Seven bytes but three characters: one of two bytes, one of four and the line break.
        // Counting UTF-16 units would give 4, since the second character needs a surrogate pair.
        QTest::newRow("UTF-8, beyond 16 bits") << QByteArray("\xc3\xa9\xf0\x9f\x98\x80\n") << "3";
    }
    void charactersAsTheFileHoldsThem() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, characters);
        open(file("counted.txt", bytes));
        mdi->show();
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        QTest::keyClick(mdi, Qt::Key_I, Qt::ControlModifier);
        frmFileInfo* window = frmFileInfo::loaded();
        QVERIFY(window);
        QCOMPARE(window->lblCharacters->text(), characters);
    }

    void createdTimeFromTheFileSystem() {
        // Ignores the path and fills in the creation time only. No capture is needed because utc()
        // is static.
        frmFileInfo::lookup = [](const QString&) {
            FileInfo facts;
            facts.created = utc(2006, 3, 5, 9, 7, 2);
            return facts;
        };
        frmFileInfo* window = frmFileInfo::showFileInfo(mdi);
        QCOMPARE(window->lbldate[0]->text(), QStringLiteral("5/3/2006 9:7:2"));
        // A time the lookup leaves unset shows as zeros.
        QCOMPARE(window->lbldate[1]->text(), QStringLiteral("00.00.0000 00:00:00"));
    }

    void untitledDocument() {
        // Fixes the current time for this test, since the window shows it as the creation time of
        // a document without a file.
        platform::FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        mdi->activeDocument()->Text1->setText(QStringLiteral("a b"));
        frmFileInfo* window = frmFileInfo::showFileInfo(mdi);
        QVERIFY(window);
        QCOMPARE(window->lblFilename->text(), QStringLiteral("Untitled: 1"));
        // The size is that of a file, so it is 0 although the text has three characters. The words
        // are counted in the text itself.
        QCOMPARE(window->lblSize->text(), QStringLiteral("0 Bytes"));
        QCOMPARE(window->lblWords->text(), QStringLiteral("2"));
        QCOMPARE(window->lbldate[0]->text(), QStringLiteral("2/1/2026 3:04:05 "));
        QCOMPARE(window->lbldate[1]->text(), QStringLiteral("00.00.0000 00:00:00"));
        QCOMPARE(window->lbldate[2]->text(), QStringLiteral("00.00.0000 00:00:00"));
        // Without a file not even Normal is ticked.
        QVERIFY(ticked(window).isEmpty());
    }

    void noOpenDocuments() {
        ScriptedPrompt prompt;
        QVERIFY(mdi->activeDocument()->closeDocument());
        QVERIFY(!frmFileInfo::showFileInfo(mdi));
        QCOMPARE(prompt.messages(), QStringList{"No Open Documents"});
        QCOMPARE(prompt.last().icon, MsgIcon::Information);
        QVERIFY(!frmFileInfo::loaded());
    }

    // A failure closes the information window only; unsaved text stays.
    void errorKeepsTheEditor() {
        ScriptedPrompt prompt;
        bool ended = false;
        // Records a call instead of ending the program, so the test can prove that the failure did
        // not reach this point.
        mdi->endProgram = [&ended] { ended = true; };
        frmNotePad* document = mdi->activeDocument();
        document->Text1->setText(QStringLiteral("unsaved"));
        // The return type must be spelled out: a body that only throws would be deduced as void.
        frmFileInfo::lookup = [](const QString&) -> FileInfo {
            throw std::runtime_error("lookup failed");
        };
        QVERIFY(!frmFileInfo::showFileInfo(mdi));
        QCOMPARE(prompt.messages(), QStringList{"An error has occured!"});
        QCOMPARE(prompt.last().icon, MsgIcon::Warning);
        QVERIFY(!frmFileInfo::loaded());
        QVERIFY(!ended);
        QCOMPARE(mdi->activeDocument(), document);
        QVERIFY(document->isChanged());
        QCOMPARE(document->Text1->Text(), QStringLiteral("unsaved"));
        // With the real lookup back, the window opens again, so the failed attempt has left
        // nothing that blocks the next one.
        frmFileInfo::lookup = &FileInfo::lookup;
        QVERIFY(frmFileInfo::showFileInfo(mdi));
    }

    void openedFromMenuToolbarAndTabMenu() {
        ScriptedPrompt prompt;
        mdi->activeDocument()->findChild<QAction*>("mnuFileInfo")->trigger();
        frmFileInfo* window = frmFileInfo::loaded();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->lblCharacters->text(), QStringLiteral("0"));
        // An open window only comes forward: its values stay as computed.
        mdi->activeDocument()->Text1->setText(QStringLiteral("more"));
        QAction* properties = mdi->toolbar->findChild<QAction*>("Properties");
        QVERIFY(properties && properties->isEnabled());
        properties->trigger();
        QCOMPARE(frmFileInfo::loaded(), window);
        QCOMPARE(window->lblCharacters->text(), QStringLiteral("0"));
        window->cmdOK->click();
        // The window may go only once events are processed, so the check is repeated for a while
        // instead of made once.
        QTRY_VERIFY(!frmFileInfo::loaded());
        QVERIFY(mdi->documentTabs->mnuDocProperties->isEnabled());
        mdi->windowCommands->activate(document(1)); // as pressing its tab does
        mdi->documentTabs->mnuDocProperties->trigger();
        QVERIFY(frmFileInfo::loaded());
        // A new window computes its values afresh: "more" has 4 characters, where the closed
        // window still showed 0.
        QCOMPARE(frmFileInfo::loaded()->lblCharacters->text(), QStringLiteral("4"));
        QCOMPARE(prompt.messages(), QStringList());
    }
};

QTEST_MAIN(tst_FileInfo)
#include "tst_FileInfo.moc"
