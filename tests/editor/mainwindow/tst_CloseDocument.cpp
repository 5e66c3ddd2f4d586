/*
 * Closes one of two open documents in three different ways and checks that the other one then
 * receives every kind of command: the menu bar, a keyboard shortcut and the toolbar. Both files
 * are written anew for each test, and their contents on disk show which document a save went to.
 * The window has to be active, because the shortcut is sent to the main window as a real key
 * press. A last test closes the only document and expects the frame's own File menu alone.
 */
#include "DocumentTabBar.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest>

// After a document closes, every command acts on the document that is left:
// its menus (and their keys) are in force and the toolbar calls it, whichever
// way the window was closed.
class tst_CloseDocument : public QObject, MainWindowFixture {
    Q_OBJECT

    QString a, b;

    frmNotePad* openShown(const QString& path) {
        modFileIO::OpenDocumentFile(path);
        return mdi->findOpenDocument(path);
    }

    // Any value other than "menu" or "tab" closes the window's frame, as its title-bar button
    // does. `doc` must not be used after this call.
    void close(frmNotePad* doc, const QString& how) {
        if (how == "menu") {
            doc->findChild<QAction*>("mnuFileClose")->trigger();
        } else if (how == "tab") {
            // The tab menu acts on the current tab, so the document's tab is selected first.
            mdi->tabDocuments->setCurrentIndex(mdi->tabIndex(doc->tabKey()));
            mdi->documentTabs->mnuCloseDocument->trigger();
        } else {
            doc->frame()->close();
        }
    }

    QList<QAction*> menuBarActions() const { return mdi->menuBar()->actions(); }

    // The menu bar holds the actions of menus, so a document's menus are turned into the same
    // form, in the same order, to be compared.
    static QList<QAction*> menuActionsOf(frmNotePad* doc) {
        QList<QAction*> list;
        for (QMenu* menu : doc->menus())
            list << menu->menuAction();
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    void init() {
        resetSettings();
        loadMainWindow();
        mdi->show();
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        a = file("a.txt", "alpha\n");
        b = file("b.txt", "beta\n");
    }

    void cleanup() { deleteMainWindow(); }

    void commandsActOnTheDocumentLeft_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File > Close") << "menu";
        QTest::newRow("tab menu Close") << "tab";
        QTest::newRow("title-bar button") << "frame";
    }

    void commandsActOnTheDocumentLeft() {
        QFETCH(QString, how);
        // Leaves exactly two documents, so that after one is closed there is only one that can
        // take over.
        document(1)->closeDocument(); // the empty Untitled: 1
        frmNotePad* docA = openShown(a);
        frmNotePad* docB = openShown(b);
        QCOMPARE(mdi->activeDocument(), docB);
        close(docB, how);
        QVERIFY(!mdi->findOpenDocument(b));
        QCOMPARE(mdi->activeDocument(), docA);
        QCOMPARE(menuBarActions(), menuActionsOf(docA));

        // Ctrl+S from the keyboard saves a.txt, never the emptied window of b.txt.
        docA->Text1->setSelStart(0);
        // With no selection, setSelText() inserts at the caret and makes the document differ from
        // its file.
        docA->Text1->setSelText("more ");
        QTest::keyClick(mdi, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(contents(a), QByteArray("more alpha\n"));
        // A save that still went to the closed document would have changed this file.
        QCOMPARE(contents(b), QByteArray("beta\n"));

        // The toolbar's Paste, Undo and Save go to a.txt as well.
        QGuiApplication::clipboard()->setText("X");
        docA->Text1->setSelStart(0);
        mdi->toolbar->click("Paste");
        // The file ends its line with LF, while the text box reports CR LF.
        QCOMPARE(docA->Text1->Text(), QString("Xmore alpha\r\n"));
        mdi->toolbar->click("Undo");
        QCOMPARE(docA->Text1->Text(), QString("more alpha\r\n"));
        mdi->toolbar->click("Save");
        QCOMPARE(contents(b), QByteArray("beta\n"));
    }

    void lastCloseLeavesTheFramesMenu() {
        document(1)->closeDocument();
        QVERIFY(!mdi->activeDocument());
        QCOMPARE(menuBarActions(), QList<QAction*>{mdi->mnuFile->menuAction()});
    }
};

QTEST_MAIN(tst_CloseDocument)
#include "tst_CloseDocument.moc"
