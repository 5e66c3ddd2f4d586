/*
 * Drives the Contactsbook window through its own buttons, boxes and list, then checks what it
 * shows, asks and stores; a few tests call ContactsQuery directly. A window test copies the agenda
 * template, points AgendaPath at the copy, fills it by SQL and opens the window with Form_Load.
 * The temporary folder, the prompt, the window and the connection behind OpenConnection are shared
 * state, which cleanup resets except for the folder. Answers to questions must be queued on the
 * prompt before the click that asks them, and the messages are read back from it afterwards.
 */
#include "AgendaTestSupport.h"
#include "Connection.h"
#include "ContactsQuery.h"
#include "Contactsbook.h"
#include "RecordSet.h"
#include "ScriptedPrompt.h"
#include "Shell.h"
#include "modAgenda.h"

#include <QAccessible>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using platform::MsgAnswer;

namespace {
// The last name comes first, so {"Adams", "Bo"} is listed as "Adams Bo".
struct Post {
    QString last;
    QString first;
};
} // namespace

class tst_Contactsbook : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next;
    // the agenda itself is replaced by makeAgenda.
    QTemporaryDir folder;
    // Answers the window's questions from a queue and records every message, so no dialog waits
    // for a user.
    std::unique_ptr<platform::ScriptedPrompt> prompt;
    std::unique_ptr<Contactsbook> book;

    // Puts a fresh copy of the template in place of the last test's agenda. The shared connection
    // is released before AgendaPath is set, so that the inserts open the new file. The names are
    // bound as parameters, which lets "O'Brien" through unchanged.
    void makeAgenda(const QList<Post>& posts) {
        const QString path = folder.filePath(QStringLiteral("book.adr"));
        QFile::remove(path);
        QVERIFY(copyWritable(AgendaFixture::templatePath(), path));
        ReleaseConnection();
        AgendaPath = path;
        for (const Post& post : posts)
            OpenConnection().execute(
                "INSERT INTO tblPhonebook (LastName, FirstName) VALUES (?1, ?2)",
                {post.last, post.first});
    }

    // The posts, then "Gone Al", whose picture file is missing (each showing of
    // that post reports it once), and the book opened on them.
    void openBookWithMissingPicture(const QList<Post>& posts) {
        makeAgenda(posts);
        OpenConnection().execute(
            "INSERT INTO tblPhonebook (LastName, FirstName, Photo) VALUES ('Gone', 'Al', ?1)",
            {folder.filePath("missing.png")});
        // The constructor does not fill the window; Form_Load has to follow. With no other posts,
        // "Gone Al" is the first one shown and its picture is reported during the load.
        book = std::make_unique<Contactsbook>();
        book->Form_Load();
    }

    // The agenda must be in place before the window loads, since Form_Load reads it.
    void openBook(const QList<Post>& posts) {
        makeAgenda(posts);
        book = std::make_unique<Contactsbook>();
        book->Form_Load();
    }

    // The lines of the list from top to bottom, which is the order the window sorted them in.
    QStringList listed() const {
        QStringList lines;
        auto* list = book->findChild<QListWidget*>("lstSelpers");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Finds the single-line boxes only. The memo, txtPers_12, is a QPlainTextEdit and has to be
    // looked up by that type, or the result is null.
    QLineEdit* box(int index) const {
        return book->findChild<QLineEdit*>(QStringLiteral("txtPers_%1").arg(index));
    }
    QPushButton* button(const QString& name) const { return book->findChild<QPushButton*>(name); }
    // This button's caption and enabled state follow the mode: "Get all posts" during a search,
    // "Disable AddNew" after Clear and "Restore" once a search was undone.
    QPushButton* restoreButton() const { return button("cmdEdit_4"); }

    // Works as a user would: choose the column, type the pattern, press Search. Option 0 searches
    // the last name and option 4 the city.
    void search(const QString& pattern, int option = 0) {
        book->findChild<QRadioButton*>(QStringLiteral("optSearch_%1").arg(option))->click();
        book->findChild<QLineEdit*>("txtSearch")->setText(pattern);
        button("cmdSearch")->click();
    }

    // Reads the table past the window, so a test sees what was stored and not what is shown. A
    // column name cannot be bound as a parameter, so it is joined into the text; the last name is
    // bound.
    QVariant stored(const QString& column, const QString& lastName) {
        return OpenConnection().scalar(
            "SELECT " + column + " FROM tblPhonebook WHERE trim(LastName) = ?1", {lastName});
    }

    // Gives 1 for NULL and 0 for a value. It is needed because NULL and empty text both come back
    // as "" from toString.
    QVariant storedIsNull(const QString& column, const QString& lastName) {
        return OpenConnection().scalar("SELECT " + column +
                                           " IS NULL FROM tblPhonebook WHERE trim(LastName) = ?1",
                                       {lastName});
    }

private slots:
    // Runs once before the other tests. XDG_DATA_HOME is pointed into the temporary folder before
    // a window is opened, which keeps the user's own data folder out of the tests.
    void initTestCase() {
        QVERIFY(folder.isValid());
        qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
        QVERIFY2(QFileInfo::exists(VANTU_BIN_DIR "/TEMPLATE.bak"), "build the template first");
    }

    // A new prompt for each test and each data row, so no queued answer or recorded message
    // carries over.
    void init() { prompt = std::make_unique<platform::ScriptedPrompt>(); }

    // The window goes first, while the prompt and the connection it works with still exist. The
    // connection is released last, so the next test can replace the file.
    void cleanup() {
        book.reset();
        prompt.reset();
        ReleaseConnection();
    }

    void storedValue_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariant>("value");
        // An untouched box stores NULL, but a box with only spaces stores empty text: the length
        // is looked at before the trimming.
        QTest::newRow("empty is null") << "" << QVariant();
        QTest::newRow("spaces are empty text") << "   " << QVariant(QString(""));
        QTest::newRow("trimmed") << "  Doe  " << QVariant(QString("Doe"));
        QTest::newRow("inner spaces kept") << "van Dijk" << QVariant(QString("van Dijk"));
    }

    void storedValue() {
        QFETCH(QString, box);
        QFETCH(QVariant, value);
        const QVariant actual = ContactsQuery::storedValue(box);
        // The validity has to be compared separately, because the text of a null value and of an
        // empty one is the same.
        QCOMPARE(actual.isValid(), value.isValid());
        QCOMPARE(actual.toString(), value.toString());
    }

    // A refused or empty address gives an empty string, which the caller can take as "do not
    // open".
    void addresses_data() {
        QTest::addColumn<int>("kind"); // 0 mail, 1 web
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("opened");
        QTest::newRow("mail") << 0 << " ann@example.org "
                              << "mailto:ann@example.org";
        QTest::newRow("mail already an address") << 0 << "mailto:a@b.c"
                                                 << "mailto:a@b.c";
        QTest::newRow("empty mail") << 0 << ""
                                    << "";
        QTest::newRow("web with scheme") << 1 << "https://example.org/x"
                                         << "https://example.org/x";
        QTest::newRow("web host only") << 1 << "www.example.org"
                                       << "http://www.example.org";
        QTest::newRow("ftp as it is") << 1 << "ftp://host/pub"
                                      << "ftp://host/pub";
        QTest::newRow("scheme in capitals") << 1 << "HTTP://example.org"
                                            << "HTTP://example.org";
        QTest::newRow("host with port") << 1 << "example.org:8080/x"
                                        << "http://example.org:8080/x";
        // Only some schemes may pass from the box to the system, and local files are not among
        // them.
        QTest::newRow("file address refused") << 1 << "file:///etc/passwd"
                                              << "";
        QTest::newRow("script refused") << 1 << "javascript:alert(1)"
                                        << "";
        QTest::newRow("empty web") << 1 << "  "
                                   << "";
    }

    void addresses() {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, opened);
        QCOMPARE(kind == 0 ? ContactsQuery::mailAddress(box) : ContactsQuery::webAddress(box),
                 opened);
    }

    // The column name becomes part of the SQL text, so it is checked against known names. An
    // unknown one gives the query without a WHERE, which lists the whole book; the pattern stays a
    // bound parameter.
    void onlyKnownColumnsReachTheQuery() {
        QVERIFY(ContactsQuery::bookSql("City").contains("WHERE FOLD(City) LIKE FOLD(?1)"));
        QVERIFY(!ContactsQuery::bookSql("Memo; DROP TABLE tblPhonebook").contains("WHERE"));
    }

    // The posts are inserted out of order to show that the window sorts them. It opens on the
    // first one in view mode: moving works, the boxes are read-only and Update is disabled.
    void loadsInLastNameOrder() {
        openBook({{"Stone", "Ann"}, {"Adams", "Bo"}, {"Moss", "Cy"}});
        QCOMPARE(listed(), QStringList({"Adams Bo", "Moss Cy", "Stone Ann"}));
        QCOMPARE(box(0)->text(), QString("Adams"));
        QVERIFY(box(0)->isReadOnly());
        QVERIFY(!book->isEditable());
        QVERIFY(button("cmdMove_0")->isEnabled());
        QVERIFY(!button("cmdEdit_0")->isEnabled());
        QVERIFY(prompt->records.isEmpty());
    }

    void moveButtonsStopAtTheEnds() {
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        // Button 0 goes to the first post, 1 to the next and 2 to the previous one. At either end
        // a click leaves the shown post as it is, without a message.
        button("cmdMove_2")->click(); // previous, at the first
        QCOMPARE(box(0)->text(), QString("Adams"));
        button("cmdMove_1")->click();
        button("cmdMove_1")->click(); // next, past the last
        QCOMPARE(box(0)->text(), QString("Moss"));
        button("cmdMove_0")->click();
        QCOMPARE(box(0)->text(), QString("Adams"));
        // Takes the row in the list, counted from 0.
        book->lstSelpers_Click(1);
        QCOMPARE(box(1)->text(), QString("Cy"));
    }

    // A pattern has to match the whole value, so "Smit" does not find "Smith" and "S%" does. The
    // last row shows that a pattern with quotes is compared as text.
    void searchPattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("S%") << "S%" << QStringList({"Smith Al", "Stone Ann"});
        QTest::newRow("apostrophe") << "O'Brien" << QStringList({"O'Brien Pat"});
        QTest::newRow("apostrophe with wildcard") << "O'%" << QStringList({"O'Brien Pat"});
        QTest::newRow("whole value without %") << "Smit" << QStringList();
        QTest::newRow("quote games stay text") << "' OR '1'='1" << QStringList();
    }

    void searchPattern() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        // The whole book in sorted order, expected when nothing is found and again after the
        // search is undone.
        const QStringList all{"Adams Bo", "O'Brien Pat", "OBrien Lee", "Smith Al", "Stone Ann"};
        openBook({{"Stone", "Ann"},
                  {"O'Brien", "Pat"},
                  {"Smith", "Al"},
                  {"Adams", "Bo"},
                  {"OBrien", "Lee"}});
        search(pattern);
        // A search without a hit falls back to the whole book: one message, the pattern cleared,
        // and the restore button empty and disabled because there is no search to undo.
        if (found.isEmpty()) {
            QCOMPARE(prompt->messages(), QStringList({"No records found"}));
            QCOMPARE(listed(), all);
            QVERIFY(book->findChild<QLineEdit*>("txtSearch")->text().isEmpty());
            QVERIFY(!restoreButton()->isEnabled());
            QVERIFY(restoreButton()->text().isEmpty());
            return;
        }
        QVERIFY(prompt->records.isEmpty());
        QCOMPARE(listed(), found);
        // During a search the restore button brings back the whole book, and after that click it
        // has nothing left to do.
        QCOMPARE(restoreButton()->text(), QString("Get all posts"));
        QVERIFY(restoreButton()->isEnabled());
        restoreButton()->click();
        QCOMPARE(listed(), all);
        QCOMPARE(restoreButton()->text(), QString("Restore"));
        QVERIFY(!restoreButton()->isEnabled());
    }

    // Letter case is ignored in every script; "%" and "_" keep their meaning.
    void searchIgnoresCaseInEveryScript_data() {
        // The patterns cover Latin letters outside ASCII and Greek, since SQLite's own LIKE
        // ignores case for ASCII letters only.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Ö% finds öztürk") << "Ö%" << QStringList({"öztürk Ayla"});
        QTest::newRow("ascii") << "smith" << QStringList({"Smith Al"});
        QTest::newRow("greek") << "σμίθ" << QStringList({"ΣΜΊΘ Νίκος"});
        QTest::newRow("upper pattern, lower name") << "ÆRØ" << QStringList({"ærø Bo"});
        // "_" has to stand for exactly one character: the apostrophe of "O'Neil" fits, while
        // "ONeil" has none to spare.
        QTest::newRow("_ is one character") << "o_neil" << QStringList({"O'Neil Pat"});
        QTest::newRow("% in the middle") << "s%H" << QStringList({"Smith Al"});
    }

    void searchIgnoresCaseInEveryScript() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        openBook({{"öztürk", "Ayla"},
                  {"Smith", "Al"},
                  {"ΣΜΊΘ", "Νίκος"},
                  {"ærø", "Bo"},
                  {"O'Neil", "Pat"},
                  {"ONeil", "Lee"}});
        search(pattern);
        QVERIFY(prompt->records.isEmpty());
        QCOMPARE(listed(), found);
    }

    // Tried in edit mode. Without a post, all four move buttons and Delete must do nothing: no
    // question, no error and an empty box.
    void emptyBookHasNothingToMoveOrDelete() {
        openBook({});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        for (int i = 0; i < 4; ++i)
            button(QStringLiteral("cmdMove_%1").arg(i))->click();
        button("cmdEdit_2")->click();
        QVERIFY(prompt->records.isEmpty());
        QVERIFY(box(0)->text().isEmpty());
    }

    void searchByAnotherColumn() {
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        // The city is written after the window has loaded, so the search finds it only by asking
        // the database again.
        OpenConnection().execute("UPDATE tblPhonebook SET City = 'Oslo' WHERE LastName = 'Moss'");
        search("Oslo", 4);
        QCOMPARE(listed(), QStringList({"Moss Cy"}));
    }

    // A search without a hit loads the whole book, which is empty here as well. One message is
    // expected, not one for each attempt.
    void searchInAnEmptyBookEnds() {
        openBook({});
        search("S%");
        QCOMPARE(prompt->messages(), QStringList({"No records found"}));
        QVERIFY(listed().isEmpty());
    }

    // Switching to edit mode loads the whole book again, so a running search ends. Update becomes
    // available, but AddNew stays disabled until Clear is pressed.
    void editableClearsASearch() {
        openBook({{"Adams", "Bo"}, {"Smith", "Al"}});
        search("S%");
        QCOMPARE(listed().size(), 1);
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        QVERIFY(book->isEditable());
        QCOMPARE(listed().size(), 2);
        QVERIFY(!box(0)->isReadOnly());
        QVERIFY(button("cmdEdit_0")->isEnabled());
        QVERIFY(!button("cmdEdit_3")->isEnabled());
        QVERIFY(button("cmdPhotopath")->isEnabled());
    }

    void nullAndTrimmedText() {
        openBook({{"Adams", "Bo"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // Clear swaps the buttons: AddNew is enabled and Update disabled, so a typed new post
        // cannot overwrite the one shown before.
        button("cmdEdit_1")->click(); // Clear
        QCOMPARE(restoreButton()->text(), QString("Disable AddNew"));
        QVERIFY(button("cmdEdit_3")->isEnabled());
        QVERIFY(!button("cmdEdit_0")->isEnabled());
        box(0)->setText("  Zeta ");
        box(1)->setText("Jo");
        // Four spaces are trimmed to empty text, so Company is stored as '' and not as NULL.
        // Address is never touched and becomes NULL.
        box(2)->setText("    ");
        button("cmdEdit_3")->click(); // AddNew
        QVERIFY(prompt->records.isEmpty());
        QCOMPARE(stored("LastName", "Zeta").toString(), QString("Zeta"));
        QCOMPARE(storedIsNull("Company", "Zeta").toInt(), 0);
        QCOMPARE(stored("Company", "Zeta").toString(), QString(""));
        QCOMPARE(storedIsNull("Address", "Zeta").toInt(), 1);
        QCOMPARE(listed(), QStringList({"Adams Bo", "Zeta Jo"}));
        // The new post is shown as it was read back, so the spaces typed into Company are gone.
        QCOMPARE(box(2)->text(), QString());
        QVERIFY(!button("cmdEdit_3")->isEnabled());
        QVERIFY(button("cmdEdit_0")->isEnabled());
    }

    // After AddNew the window goes to the end of the list. "Adams" sorts before "Moss", so the
    // post shown is not the one just added.
    void addNewShowsThePostThatSortsLast() {
        openBook({{"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        button("cmdEdit_1")->click();
        box(0)->setText("Adams");
        box(1)->setText("Bo");
        button("cmdEdit_3")->click();
        QCOMPARE(box(0)->text(), QString("Moss"));
    }

    void updateWritesTheCurrentPost() {
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // Moves off the first post, so that an update of the wrong row would show up in "Adams".
        book->lstSelpers_Click(1);
        box(1)->setText("Cyril ");
        // The outer spaces go and the inner one stays: " 555 12 " is stored as "555 12".
        box(7)->setText(" 555 12 ");
        book->findChild<QPlainTextEdit*>("txtPers_12")->setPlainText("met in Oslo");
        button("cmdEdit_0")->click();
        QCOMPARE(stored("FirstName", "Moss").toString(), QString("Cyril"));
        QCOMPARE(stored("Telephone", "Moss").toString(), QString("555 12"));
        QCOMPARE(stored("Memo", "Moss").toString(), QString("met in Oslo"));
        QCOMPARE(listed(), QStringList({"Adams Bo", "Moss Cyril"}));
        // The list is loaded again after the update, and the window must return to the updated
        // post instead of the first.
        QCOMPARE(box(0)->text(), QString("Moss"));
    }

    void namesAreRequired_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        QTest::newRow("update without last name") << 0 << ""
                                                  << "Bo"
                                                  << "you must enter a value in Lastname !";
        QTest::newRow("update without first name") << 0 << "Adams"
                                                   << ""
                                                   << "you must enter a value in Firstname !";
        // With both names missing the last name is reported first, and it is the only message.
        QTest::newRow("addnew without last name") << 3 << ""
                                                  << ""
                                                  << "you must enter a value in Lastname !";
    }

    // The data column "button" hides the method of the same name, hence this->button below.
    void namesAreRequired() {
        QFETCH(int, button);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, message);
        openBook({{"Adams", "Bo"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // AddNew is disabled until Clear is pressed, and a click on a disabled button does
        // nothing.
        if (button == 3)
            this->button("cmdEdit_1")->click();
        box(0)->setText(last);
        box(1)->setText(first);
        this->button(QStringLiteral("cmdEdit_%1").arg(button))->click();
        QCOMPARE(prompt->messages(), QStringList({message}));
        // A refused post must leave the table alone: still one row, with its old first name.
        QCOMPARE(OpenConnection().scalar("SELECT count(*) FROM tblPhonebook").toInt(), 1);
        QCOMPARE(stored("FirstName", "Adams").toString(), QString("Bo"));
    }

    void deleteAsksFirst() {
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // The answer is queued before the click, because the question is asked and answered while
        // the click is handled.
        prompt->queue(MsgAnswer::Cancel);
        button("cmdEdit_2")->click();
        QCOMPARE(prompt->last().text, QString("Do you want to delete the Post\r\nAdams Bo ?"));
        QCOMPARE(prompt->last().buttons, platform::MsgButtons::OkCancel);
        QCOMPARE(listed().size(), 2);
        prompt->queue(MsgAnswer::Ok);
        button("cmdEdit_2")->click();
        QCOMPARE(listed(), QStringList({"Moss Cy"}));
        // The deleted post was the first, so the one that followed it is shown.
        QCOMPARE(box(0)->text(), QString("Moss"));
    }

    // Deleting the last post offers to add a new one. Once the offer is accepted, the next time
    // the book becomes empty passes without it, and the time after that it is made again.
    void offerNewPostCycle() {
        const QString offer =
            "You have no posts in your Contact book!\r\nDo you want to add a new post ?";
        const QString hint =
            "Add a new post in your Contact book\r\nPress AddNew when you are done";
        openBook({{"Adams", "Bo"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        auto deleteOnly = [&] {
            prompt->queue(MsgAnswer::Ok);
            button("cmdEdit_2")->click();
        };
        // Presses Clear first, which enables AddNew whether or not the book was emptied without an
        // offer.
        auto addPost = [&] {
            button("cmdEdit_1")->click();
            box(0)->setText("Adams");
            box(1)->setText("Bo");
            button("cmdEdit_3")->click();
            QCOMPARE(listed(), QStringList({"Adams Bo"}));
        };

        // Two questions follow one click: Ok confirms the deletion and Yes accepts the offer.
        prompt->queue(MsgAnswer::Ok);
        prompt->queue(MsgAnswer::Yes);
        button("cmdEdit_2")->click();
        // The first message is the deletion question, so the comparison starts at the second.
        QCOMPARE(prompt->messages().mid(1), QStringList({offer, hint}));
        QCOMPARE(prompt->last().title, QString("Add a new post"));
        QVERIFY(listed().isEmpty());
        // Accepting the offer leaves the window ready for typing, as Clear would.
        QVERIFY(button("cmdEdit_3")->isEnabled());
        QCOMPARE(restoreButton()->text(), QString("Disable AddNew"));

        prompt->records.clear();
        addPost();
        deleteOnly(); // accepted once: no offer this time
        QCOMPARE(prompt->messages().size(), 1);

        prompt->records.clear();
        addPost();
        // The offer is back and answered with No, so the hint about AddNew must not follow.
        prompt->queue(MsgAnswer::Ok);
        prompt->queue(MsgAnswer::No);
        button("cmdEdit_2")->click();
        QCOMPARE(prompt->messages().mid(1), QStringList({offer}));
        QCOMPARE(prompt->last().buttons, platform::MsgButtons::YesNo);
    }

    void photoBrowseAndMissingPicture() {
        const QString picture = folder.filePath("face.png");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        openBookWithMissingPicture({});
        // Opening the window shows "Gone Al", so the missing picture is reported before anything
        // is clicked.
        QCOMPARE(prompt->messages(),
                 QStringList({"The Picture of this person\r\nSeems to not exist or the path is "
                              "wrong !"}));
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        prompt->records.clear();
        prompt->queue(QString()); // cancelled
        button("cmdPhotopath")->click();
        // A cancelled choice keeps the old path, even though it leads to no file.
        QCOMPARE(box(11)->text(), folder.filePath("missing.png"));
        prompt->queue(picture);
        button("cmdPhotopath")->click();
        QCOMPARE(box(11)->text(), picture);
        // The picture is shown as soon as it is chosen, before the post is updated.
        QVERIFY(!book->findChild<QLabel*>("Image1")->pixmap().isNull());
        QVERIFY(prompt->messages().isEmpty());
    }

    // A photo of 48 megapixels shows, decoded at the frame's size; a file that
    // is no picture is named with the reason.
    void largePhotoShowsAndUnreadableOneIsExplained_data() {
        // The first two rows are real pictures of 48 and about 34 million pixels. The third is a
        // path whose file the test itself writes.
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("shown");
        QTest::newRow("jpeg 8000 x 6000")
            << QString(VANTU_TEST_DATA "/agenda/photo-8000x6000.jpg") << true;
        QTest::newRow("png 5800 x 5800")
            << QString(VANTU_TEST_DATA "/agenda/photo-5800x5800.png") << true;
        QTest::newRow("no picture") << folder.filePath("notes.png") << false;
    }

    void largePhotoShowsAndUnreadableOneIsExplained() {
        QFETCH(QString, photo);
        QFETCH(bool, shown);
        // Plain text under a picture's name: the file exists but cannot be decoded, which has to
        // give another message than a missing file.
        writeBytes(folder.filePath("notes.png"), "just some notes");
        makeAgenda({});
        OpenConnection().execute(
            "INSERT INTO tblPhonebook (LastName, FirstName, Photo) VALUES ('Big', 'Al', ?1)",
            {photo});
        book = std::make_unique<Contactsbook>();
        book->Form_Load();
        const QPixmap pixmap = book->findChild<QLabel*>("Image1")->pixmap();
        QCOMPARE(!pixmap.isNull(), shown);
        if (shown) {
            QVERIFY(prompt->records.isEmpty());
            QVERIFY(pixmap.width() <= book->findChild<QLabel*>("Image1")->width());
            // Reads the size of the original from the file without decoding the whole picture.
            const QSize full = QImageReader(photo).size();
            // Compares the proportions by cross multiplication and allows the height to be 2
            // pixels off. For 8000 x 6000, a pixmap of 100 x 75 gives 600000 - 600000 = 0, and 100
            // x 77 gives 16000, just the limit of 8000 * 2.
            QVERIFY(qAbs(pixmap.width() * full.height() - pixmap.height() * full.width()) <=
                    full.width() * 2); // the proportions kept
        } else {
            QCOMPARE(prompt->messages().size(), 1);
            // Only the start of the message is compared, since the reason after it comes from the
            // image reader.
            QVERIFY2(prompt->messages().first().startsWith("The picture \"" + photo +
                                                           "\" cannot be shown: "),
                     qPrintable(prompt->messages().first()));
        }
    }

    // A browsed picture deep in the folders keeps its whole path in the box and in the post.
    void longPhotoPathIsKeptWhole() {
        openBook({{"Adams", "Bo"}});
        const QString deep =
            folder.filePath(QStringLiteral("pictures/of/the/family/summer holidays"));
        QVERIFY(QDir().mkpath(deep));
        const QString picture = deep + QStringLiteral("/portrait of bo.png");
        // Makes sure the path is longer than 50 characters, the limit of an ordinary box;
        // otherwise the test would prove nothing.
        QVERIFY(picture.size() > 50);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        prompt->queue(picture);
        button("cmdPhotopath")->click();
        QCOMPARE(box(11)->text(), picture);
        button("cmdEdit_0")->click(); // Update
        // The path has to pass two places whole: the box after browsing and the column after
        // Update.
        QCOMPARE(stored("Photo", "Adams").toString(), picture);
        QVERIFY(prompt->messages().isEmpty());
    }

    // The box lengths hold for what is typed or pasted, in whole characters.
    void typingStopsAtTheBoxLength() {
        openBook({{"Adams", "Bo"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        auto* memo = book->findChild<QPlainTextEdit*>("txtPers_12");
        memo->selectAll();
        // Inserts at the cursor as a paste does, so the limit of the memo applies: 250 of the 300
        // characters stay.
        memo->insertPlainText(QString(300, QLatin1Char('m')));
        QCOMPARE(memo->toPlainText(), QString(250, QLatin1Char('m')));
        box(2)->clear();
        box(2)->setFocus();
        // Real key events, because QLineEdit::setText is a different way in than typing.
        QTest::keyClicks(box(2), QString(55, QLatin1Char('c')));
        QCOMPARE(box(2)->text(), QString(50, QLatin1Char('c')));
        // One character outside the basic plane, which QString holds as two units.
        const QString smile = QString::fromUtf8("\U0001F600");
        box(3)->clear();
        // The limit counts characters, not units. 49 letters and one smile make 50 characters in
        // 51 units, so the first smile fits whole and the second is left out; counting units would
        // cut the first one in half.
        box(3)->insert(QString(49, QLatin1Char('a')) + smile + smile);
        QCOMPARE(box(3)->text(), QString(49, QLatin1Char('a')) + smile);
    }

    // A value another program stored longer than its box is shown and written back whole.
    void longStoredValuesAreNeverCut() {
        makeAgenda({});
        // 60 and 300 characters are over the box limits of 50 and 250. They are inserted by SQL,
        // since the window would not let them be typed.
        const QString company(60, QLatin1Char('c'));
        const QString memo(300, QLatin1Char('m'));
        OpenConnection().execute("INSERT INTO tblPhonebook (LastName, FirstName, Company, Memo) "
                                 "VALUES ('Adams', 'Bo', ?1, ?2)",
                                 {company, memo});
        book = std::make_unique<Contactsbook>();
        book->Form_Load();
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        QCOMPARE(box(2)->text(), company);
        // Another box is changed, so Update writes the long values back although nobody edited
        // them.
        box(1)->setText("Bob");
        button("cmdEdit_0")->click();
        QCOMPARE(stored("FirstName", "Adams").toString(), QString("Bob"));
        QCOMPARE(stored("Company", "Adams").toString(), company);
        QCOMPARE(stored("Memo", "Adams").toString(), memo);
        box(2)->setFocus();
        box(2)->end(false);
        // The text is already over the limit, so typing adds nothing, but it must not shorten the
        // text to 50 either.
        QTest::keyClicks(box(2), "xy"); // no room to grow
        QCOMPARE(box(2)->text(), company);
    }

    void mailWebAndHelpGoThroughTheShell() {
        // Stands in for the system shell and records the addresses, so no mail program or browser
        // starts. It has to exist before the buttons are clicked.
        platform::RecordingShell shell;
        openBook({{"Adams", "Bo"}});
        OpenConnection().execute(
            "UPDATE tblPhonebook SET Email = 'bo@example.org', WebPage = 'example.org'");
        // The row was changed by SQL after the window had loaded, so the book is read again to
        // bring the addresses into the boxes.
        book->LoadBook();
        button("cmdWebEmail_0")->click();
        button("cmdWebEmail_1")->click();
        book->mnuHelp_Click();
        QCOMPARE(shell.opened.size(), 3);
        QCOMPARE(shell.opened[0], QString("mailto:bo@example.org"));
        QCOMPARE(shell.opened[1], QString("http://example.org"));
        // The folder of the help file depends on the installation, so only its name is compared.
        QVERIFY(shell.opened[2].endsWith("/ContactsBookHelp.doc"));
        QVERIFY(prompt->records.isEmpty());
    }

    // The address is refused before it reaches the shell, and the one message quotes it so the
    // user sees which one was meant.
    void webButtonRefusesOtherSchemes() {
        platform::RecordingShell shell;
        openBook({{"Adams", "Bo"}});
        OpenConnection().execute("UPDATE tblPhonebook SET WebPage = 'file:///etc/passwd'");
        book->LoadBook();
        button("cmdWebEmail_1")->click();
        QVERIFY(shell.opened.isEmpty());
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages().first().contains("file:///etc/passwd"));
    }

    // The boxes follow the highlighted post, whichever way it was chosen.
    void selectionShowsTheHighlightedPost() {
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}, {"Stone", "Ann"}});
        auto* list = book->findChild<QListWidget*>("lstSelpers");
        list->setFocus();
        // Makes the starting row certain before the first key press.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(box(0)->text(), QString("Moss"));
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(box(0)->text(), QString("Stone"));
        // Selects the row as a screen reader does, with neither a key nor a click.
        QAccessible::queryAccessibleInterface(list)->tableInterface()->selectRow(0);
        QCOMPARE(box(0)->text(), QString("Adams"));
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // The question below has to name the post on this row, which shows that Delete follows the
        // selection too.
        list->setCurrentRow(1);
        prompt->queue(MsgAnswer::Cancel);
        button("cmdEdit_2")->click();
        QCOMPARE(prompt->last().text, QString("Do you want to delete the Post\r\nMoss Cy ?"));
    }

    // One selection change shows the post once: a missing picture is reported once.
    void aMouseClickShowsThePostOnce() {
        // The book opens on "Adams", so nothing has been reported yet. The missing picture then
        // works as a counter: one message for each time "Gone" is shown.
        openBookWithMissingPicture({{"Adams", "Bo"}});
        auto* list = book->findChild<QListWidget*>("lstSelpers");
        const QRect line = list->visualItemRect(list->item(1));
        // Item views take mouse events on their viewport, and visualItemRect gives its position in
        // the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(box(0)->text(), QString("Gone"));
        QCOMPARE(prompt->messages().size(), 1);
        button("cmdMove_0")->click(); // the list keeps its line; a click on it shows it again
        prompt->records.clear();
        // The click lands on the line that is already current, so no selection change comes from
        // it. The post must still be shown, and once only.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(box(0)->text(), QString("Gone"));
        QCOMPARE(prompt->messages().size(), 1);
    }

    // Names sort as the user's language sorts them, whatever their letter case.
    void namesSortByTheLocale_data() {
        // "Å" sorts with "A" in English and after "Z" in Swedish. "adams" and "de Vries" would
        // come last in both if capitals were sorted before small letters.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("English") << "en_US"
                                 << QStringList({"Åberg Al", "adams Bo", "Dahl Cy", "de Vries Di",
                                                 "Zeta Ed"});
        QTest::newRow("Swedish") << "sv_SE"
                                 << QStringList({"adams Bo", "Dahl Cy", "de Vries Di", "Zeta Ed",
                                                 "Åberg Al"});
    }

    void namesSortByTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QStringList, order);
        const QLocale before;
        // Must be set before the window is opened, because the names are sorted while it loads.
        QLocale::setDefault(QLocale(locale));
        openBook({{"Zeta", "Ed"},
                  {"de Vries", "Di"},
                  {QString::fromUtf8("Åberg"), "Al"},
                  {"Dahl", "Cy"},
                  {"adams", "Bo"}});
        // Put back before the comparison, since a failing QCOMPARE returns at once and would leave
        // the locale to later tests.
        QLocale::setDefault(before);
        QCOMPARE(listed(), order);
        // A search that matches everything must give the same order, even though the default
        // locale has been put back by now.
        search("%");
        QCOMPARE(listed(), order);
    }

    // Deleting the only post a search found ends the search, not the book.
    void deletingTheLastFoundPost() {
        openBook({{"Adams", "Bo"}, {"Smith", "Al"}, {"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        search("S%");
        QCOMPARE(listed(), QStringList({"Smith Al"}));
        prompt->queue(MsgAnswer::Ok);
        button("cmdEdit_2")->click();
        // After the deletion question the search comes up empty, which gives the usual message and
        // not the offer for an empty book.
        QCOMPARE(prompt->messages().mid(1), QStringList({"No records found"}));
        QCOMPARE(listed(), QStringList({"Adams Bo", "Moss Cy"}));
        QCOMPARE(box(0)->text(), QString("Adams"));
        QVERIFY(book->findChild<QLineEdit*>("txtSearch")->text().isEmpty());
        QVERIFY(!restoreButton()->isEnabled());
        // The window stays in edit mode with a post shown, so Update and Delete remain available.
        QVERIFY(button("cmdEdit_0")->isEnabled());
        QVERIFY(button("cmdEdit_2")->isEnabled());
        QCOMPARE(OpenConnection().scalar("SELECT count(*) FROM tblPhonebook").toInt(), 2);
    }

    // With no post shown there is nothing to update or delete.
    void nothingShownNothingToChange() {
        openBook({{"Adams", "Bo"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        // Ok deletes the only post, and No turns down the offer that follows.
        prompt->queue(MsgAnswer::Ok);
        prompt->queue(MsgAnswer::No); // no new post
        button("cmdEdit_2")->click();
        QVERIFY(listed().isEmpty());
        QVERIFY(!button("cmdEdit_0")->isEnabled());
        QVERIFY(!button("cmdEdit_2")->isEnabled());
        prompt->records.clear();
        // Calls the handler directly, because a click on a disabled button would never reach it.
        // The handler has to stop by itself when no post is shown.
        book->cmdEdit_Click(0);
        book->cmdEdit_Click(2);
        QVERIFY(prompt->records.isEmpty());
    }

    // "Editable" chosen without a mouse (a screen reader's toggle) switches the mode, once.
    void editModeFollowsTheOption() {
        // The missing picture counts the loads again, so the message from opening is cleared
        // first.
        openBookWithMissingPicture({});
        prompt->records.clear();
        auto* editable = book->findChild<QRadioButton*>("optEditMode_1");
        // Toggles the option through the accessibility interface, so no clicked signal from a
        // mouse can be relied on.
        QAccessible::queryAccessibleInterface(editable)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QVERIFY(book->isEditable());
        QVERIFY(!box(0)->isReadOnly());
        QCOMPARE(prompt->messages().size(), 1); // the book was loaded once
        prompt->records.clear();
        QTest::mouseClick(book->findChild<QRadioButton*>("optEditMode_0"), Qt::LeftButton);
        QVERIFY(!book->isEditable());
        // Going back to view mode loads the book once as well.
        QCOMPARE(prompt->messages().size(), 1);
    }

    // A post changed by another program since it was shown is not overwritten.
    void updateOfAPostChangedElsewhere_data() {
        QTest::addColumn<int>("command"); // 0 Update, 2 Delete
        QTest::newRow("update") << 0;
        QTest::newRow("delete") << 2;
    }

    void updateOfAPostChangedElsewhere() {
        QFETCH(int, command);
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        {
            // A second connection plays the other program. The block closes it before the button
            // is pressed, so the change is complete and no lock is left.
            Connection other(AgendaPath);
            other.execute(
                "UPDATE tblPhonebook SET Company = 'Other firm' WHERE LastName = 'Adams'");
        }
        box(7)->setText("555");
        // Meant for Delete, which asks before it touches the row.
        prompt->queue(MsgAnswer::Ok);
        button(QStringLiteral("cmdEdit_%1").arg(command))->click();
        const QStringList messages = prompt->messages();
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages.last().startsWith("3197 "), qPrintable(messages.last()));
        // The other program's value survives, and with it the row, also when the command was
        // Delete.
        QCOMPARE(stored("Company", "Adams").toString(), QString("Other firm"));
        QVERIFY(stored("Telephone", "Adams").isNull());
        QCOMPARE(box(0)->text(), QString("Adams"));
        // The window has read the post again: it shows the other program's company, and the typed
        // telephone number is gone.
        QCOMPARE(box(2)->text(), QString("Other firm"));
        QCOMPARE(box(7)->text(), QString());
    }

    // Another program holds the agenda locked: one message, the typed post
    // and the buttons stay, and the same button works once the lock is gone.
    void lockedAgendaKeepsTheTypedPost_data() {
        QTest::addColumn<int>("command"); // 0 Update, 2 Delete
        QTest::newRow("update") << 0;
        QTest::newRow("delete") << 2;
    }

    void lockedAgendaKeepsTheTypedPost() {
        QFETCH(int, command);
        openBook({{"Adams", "Bo"}, {"Moss", "Cy"}});
        book->findChild<QRadioButton*>("optEditMode_1")->click();
        book->lstSelpers_Click(1);
        // Typed but not stored, so it shows whether a failed command keeps the user's text.
        box(7)->setText("555");
        const QString commandName = QStringLiteral("cmdEdit_%1").arg(command);
        {
            // The lock lasts until the end of this block, and the second attempt follows after it.
            AgendaLock lock(AgendaPath);
            prompt->queue(MsgAnswer::Ok); // Delete asks first
            button(commandName)->click();
            // Delete also records its question, so only messages that start with a number are
            // counted as errors.
            QStringList errors = prompt->messages().filter(QRegularExpression("^\\d+ "));
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith("5 "), qPrintable(errors.first()));
            QCOMPARE(box(0)->text(), QString("Moss"));
            QCOMPARE(box(7)->text(), QString("555"));
            QCOMPARE(listed(), QStringList({"Adams Bo", "Moss Cy"}));
            QVERIFY(button("cmdEdit_0")->isEnabled());
            QVERIFY(button("cmdEdit_2")->isEnabled());
            // Reading still works under the lock: another post can be shown. Coming back shows the
            // stored values of "Moss", so the number has to be typed again.
            book->lstSelpers_Click(0);
            QCOMPARE(box(0)->text(), QString("Adams"));
            book->lstSelpers_Click(1);
            box(7)->setText("555");
        }
        prompt->queue(MsgAnswer::Ok);
        // The same button again, without opening the window anew or reconnecting.
        button(commandName)->click();
        if (command == 0) {
            QCOMPARE(stored("Telephone", "Moss").toString(), QString("555"));
            QCOMPARE(listed(), QStringList({"Adams Bo", "Moss Cy"}));
        } else {
            QCOMPARE(listed(), QStringList({"Adams Bo"}));
        }
    }
};

// The moc file below is needed for the same reason as in any source file that declares its own
// Q_OBJECT class: the test slots are found through it.
QTEST_MAIN(tst_Contactsbook)
#include "tst_Contactsbook.moc"
