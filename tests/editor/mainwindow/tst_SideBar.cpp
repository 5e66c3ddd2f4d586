/*
 * Checks the sidebar in a loaded main window: whether it starts at all, what its header and tabs
 * show, and how narrowing, hiding and resizing change it and the document windows beside it.
 * start() stores the wish to show the sidebar and then loads the window, and the tests then use
 * the same labels, menu actions and tabs as a user. Sizes are given in twips and converted by
 * pixels(), so the expected widths follow the screen resolution. Settings are reset before each
 * test and the window is deleted after it.
 */
#include "FileBrowser.h"
#include "FindResultsList.h"
#include "FolderModel.h"
#include "MainWindowFixture.h"
#include "SideBar.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

// The sidebar panel: start-up, header, tabs, narrow and wide, closing, heights.
class tst_SideBar : public QObject, MainWindowFixture {
    Q_OBJECT

    void start(bool sideBarShown) {
        // Stored before the window loads, since loading decides from it whether the sidebar is
        // started or left alone.
        SettingsStore::write("Apperance", "ShowSideBar", sideBarShown ? "1" : "0");
        loadMainWindow();
    }

    SideBar* bar() const { return mdi->sideBar; }
    // There are 1440 twips to the inch. At 96 dots per inch, 2850 twips give 190 pixels and 410
    // give 27.33, rounded to 27.
    int pixels(int twips) const { return qRound(twips * mdi->logicalDpiX() / 1440.0); }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() { resetSettings(); }
    void cleanup() { deleteMainWindow(); }

    void startsWithTheFilePageWhenShown() {
        start(true);
        QVERIFY(!mdi->picSideBar->isHidden());
        QVERIFY(!bar()->sstDriveFilelist->isHidden());
        QCOMPARE(bar()->sstDriveFilelist->currentIndex(), int(SideBar::FilesTab));
        QCOMPARE(bar()->lblTabInfo->text(), QString("Drive/File list"));
        // Index 5 is the last entry, as the list holds six file types.
        QCOMPARE(bar()->files->cboFiletypes->currentIndex(), 5);
        QCOMPARE(bar()->files->shownFolder(), QDir::currentPath());
        QVERIFY(bar()->files->rows->totalRows() > 0);
        QVERIFY(document(1)->mnuViewSidebar->isChecked());
        QVERIFY(document(1)->mnuViewSidebar->isEnabled());
    }

    void hiddenSidebarIsNotStarted() {
        start(false);
        QVERIFY(mdi->picSideBar->isHidden());
        QVERIFY(bar()->sstDriveFilelist->isHidden());
        // No rows shows that the folder was not even read, in contrast to the shown sidebar, whose
        // list is filled at start.
        QCOMPARE(bar()->files->rows->totalRows(), 0);
    }

    void viewMenuTwiceKeepsColumnsAndFileTypes() {
        start(true);
        // The action toggles, so four triggers hide, show, hide and show again, ending where they
        // began. Showing the panel twice more must not add columns or file types again, hence the
        // fixed counts below.
        for (int i = 0; i < 4; ++i)
            document(1)->mnuViewSidebar->trigger();
        QVERIFY(!mdi->picSideBar->isHidden());
        QVERIFY(document(1)->mnuViewSidebar->isChecked());
        QCOMPARE(bar()->files->ListView1->model()->columnCount(), 3);
        QCOMPARE(bar()->files->cboFiletypes->count(), 6);
        QCOMPARE(bar()->files->ListView1->model()->headerData(1, Qt::Horizontal).toString(),
                 QString("Size"));
    }

    void tabCaptions_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::newRow("libraries") << 0 << "Insert";
        QTest::newRow("projects") << 1 << "Projects";
        QTest::newRow("files") << 2 << "Drive/File list";
        QTest::newRow("find results") << 3 << "Find Results";
    }
    void tabCaptions() {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        start(true);
        // Goes to a different tab first, because QTabWidget reports a change only when the index
        // really changes. Tab 0 is reached from 1 and the others from 0.
        bar()->sstDriveFilelist->setCurrentIndex(tab == 0 ? 1 : 0);
        bar()->sstDriveFilelist->setCurrentIndex(tab);
        QCOMPARE(bar()->lblTabInfo->text(), caption);
        // Leaves the tab so that showSideBarTab() has to bring it back. In the row for the files
        // tab both calls name the same page, which must keep its caption.
        mdi->showSideBarTab(SideBar::FilesTab);
        mdi->showSideBarTab(tab);
        QCOMPARE(bar()->sstDriveFilelist->currentIndex(), tab);
        QCOMPARE(bar()->lblTabInfo->text(), caption);
        // The tabs show pictures only; a screen reader hears their captions.
        QAccessibleInterface* tabs =
            QAccessible::queryAccessibleInterface(bar()->sstDriveFilelist->tabBar());
        QVERIFY(tabs);
        QCOMPARE(tabs->child(tab)->text(QAccessible::Name), caption);
    }

    // The editable boxes are named for what they are for, not what they hold.
    void editableBoxesAreNamed_data() {
        // The object name by which the test finds the box in the sidebar.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "cboPath"
                              << "Folder";
        QTest::newRow("library") << "cmbLibraries"
                                 << "Library";
    }
    void editableBoxesAreNamed() {
        QFETCH(QString, box);
        QFETCH(QString, name);
        start(true);
        auto* combo = bar()->findChild<QComboBox*>(box);
        QVERIFY(combo);
        // The line edit inside the box has an accessible interface of its own, and its name has to
        // be right as well.
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(combo->lineEdit());
        QVERIFY(edit);
        QCOMPARE(edit->text(QAccessible::Name), name);
        // The box's own name is its text on this platform; its label
        // relation gives what it is for.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
        // Each relation is a pair of the related object and the kind of relation, so first is the
        // label itself. Exactly one is expected, or a screen reader could announce two names.
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0).first->text(QAccessible::Name), name);
    }

    // Showing, hiding, narrowing and widening the sidebar cascade the
    // documents; each keeps a usable size in the room left to it.
    void cascadeKeepsWindowsUsable_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("view menu hides") << "hide";
        QTest::newRow("view menu shows") << "show";
        QTest::newRow("narrow") << "narrow";
        QTest::newRow("close label") << "close";
        QTest::newRow("window menu") << "cascade";
    }
    void cascadeKeepsWindowsUsable() {
        QFETCH(QString, step);
        // The "show" row starts with the sidebar hidden so that the menu action shows it. All
        // other rows start with it visible.
        start(step == "show" ? false : true);
        mdi->resize(1000, 700);
        mdi->show();
        // Waits until the window is really on screen, so that the sizes measured later come from a
        // finished layout.
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        for (int i = 0; i < 3; ++i)
            mdi->NewDocument();
        // Both rows trigger the same toggle; the state chosen at start() decides whether it hides
        // or shows.
        if (step == "hide" || step == "show")
            document(1)->mnuViewSidebar->trigger();
        else if (step == "narrow")
            bar()->lblShowHide->click();
        else if (step == "close")
            bar()->lblClose->click();
        else
            document(1)->findChild<QAction*>("mnuWindowCascade")->trigger();
        // Measured after the step, because the room for documents changes with the width of the
        // sidebar.
        const QSize area = mdi->mdiArea->viewport()->size();
        // Makes sure there is real room, as a share of a tiny area would say nothing about usable
        // windows.
        QVERIFY(area.width() > 400);
        for (frmNotePad* open : mdi->openDocuments()) {
            const QRect frame = open->frame()->geometry();
            // Each window must cover at least three quarters of the area both ways: in an area of
            // 800 by 600 that is 600 by 450. The next check also requires that no part sticks out,
            // which limits how far the cascade may shift.
            QVERIFY2(frame.width() >= area.width() * 3 / 4 &&
                         frame.height() >= area.height() * 3 / 4,
                     qPrintable(QString("%1x%2 in %3x%4")
                                    .arg(frame.width())
                                    .arg(frame.height())
                                    .arg(area.width())
                                    .arg(area.height())));
            QVERIFY(QRect(QPoint(0, 0), area).contains(frame));
        }
    }

    void findResultsPageHoldsTheResultList() {
        start(true);
        QWidget* page = mdi->findResultsPage();
        QVERIFY(qobject_cast<QVBoxLayout*>(page->layout()));
        QCOMPARE(page->layout()->count(), 1);
        // The result list belongs to the main window but must sit in this page, as the only item
        // of its layout.
        QCOMPARE(page->layout()->itemAt(0)->widget(), mdi->lvFindResults);
        QCOMPARE(bar()->sstDriveFilelist->indexOf(page), int(SideBar::FindResultsTab));
        // A search brings the page to the front, showing a hidden sidebar.
        mdi->picSideBar->hide();
        mdi->showFindResults();
        QVERIFY(!mdi->picSideBar->isHidden());
        QCOMPARE(bar()->sstDriveFilelist->currentIndex(), int(SideBar::FindResultsTab));
        QCOMPARE(bar()->lblTabInfo->text(), QString("Find Results"));
    }

    void startRunsTheFindResultsHook() {
        start(false);
        // The sidebar starts hidden so that loading the window does not run the start steps before
        // the counting hook is set. StartSideBar() is then called by hand and must run the hook
        // exactly once.
        int prepared = 0;
        bar()->PrepFindResults = [&] { ++prepared; };
        mdi->StartSideBar();
        QCOMPARE(prepared, 1);
    }

    void narrowAndWide() {
        start(true);
        QCOMPARE(bar()->Tag(), QString("big"));
        QCOMPARE(bar()->lblShowHide->text(), QString("<"));
        bar()->lblShowHide->click();
        QCOMPARE(bar()->Tag(), QString("small"));
        QCOMPARE(bar()->lblShowHide->text(), QString(">"));
        QCOMPARE(mdi->picSideBar->width(), pixels(410));
        // The content is moved left, not squeezed: 2850 less 410 is 2440, so only its rightmost
        // 410 twips remain in view.
        QCOMPARE(bar()->picContainer->x(), pixels(-2440));
        // The toggle stays in sight to widen the panel again.
        const QRect toggle(bar()->lblShowHide->mapTo(bar(), QPoint(0, 0)),
                           bar()->lblShowHide->size());
        // The toggle sits inside the shifted content, so its place is first converted to the
        // sidebar's coordinates. If it were cut off, the user could not widen the panel again.
        QVERIFY(bar()->rect().contains(toggle));
        bar()->lblShowHide->click();
        QCOMPARE(bar()->Tag(), QString("big"));
        QCOMPARE(mdi->picSideBar->width(), pixels(2850));
        QCOMPARE(bar()->picContainer->x(), 0);
    }

    void closeLabelHidesAndUnticksEveryDocument() {
        start(true);
        // Every document window has its own View menu, so a second window is needed to show that
        // all the ticks are cleared and not just one.
        mdi->NewDocument();
        bar()->lblClose->click();
        QVERIFY(mdi->picSideBar->isHidden());
        for (frmNotePad* document : mdi->openDocuments())
            QVERIFY(!document->mnuViewSidebar->isChecked());
    }

    void tabControlHeight_data() {
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("T");
        // The results in these rows equal H less a less 1000: 6500 - 900 - 1000 gives 4600 in the
        // next one.
        QTest::newRow("no bars") << 6500 << 0 << 5500;
        QTest::newRow("bars take their part") << 6500 << 900 << 4600;
        QTest::newRow("just above the limit") << 2601 << 0 << 1601;
        // At 2600 the result is 0, which means that the height is not to be changed, while 2601
        // still gives 1601.
        QTest::newRow("too low: left as it is") << 2600 << 0 << 0;
    }
    void tabControlHeight() {
        QFETCH(int, H);
        QFETCH(int, a);
        QFETCH(int, T);
        QCOMPARE(SideBar::tabControlHeight(H, a), T);
    }

    void tabsFollowTheWindowHeight() {
        start(true);
        mdi->resize(mdi->width(), 500);
        // Lets the pending resize and layout events run, otherwise the old height would be read.
        // The same is needed after the second resize.
        QCoreApplication::processEvents();
        const int tall = bar()->sstDriveFilelist->height();
        mdi->resize(mdi->width(), 350);
        QCoreApplication::processEvents();
        const int low = bar()->sstDriveFilelist->height();
        QVERIFY2(low < tall, qPrintable(QString("%1 %2").arg(low).arg(tall)));
        // Getting lower is not enough: the tabs must also end within the sidebar, or their lower
        // part would be cut off.
        QVERIFY(bar()->sstDriveFilelist->geometry().bottom() <= bar()->height());
    }
};

QTEST_MAIN(tst_SideBar)
#include "tst_SideBar.moc"
