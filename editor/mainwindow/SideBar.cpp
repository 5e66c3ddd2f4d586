/*
 * Builds the sidebar panel inside its dock, switches it between a wide and a narrow state and
 * hides it on request. The constructor creates the tab pages first, because its layout needs them,
 * then the header; StartSideBar later fills the pages and makes the tabs visible. The string tag
 * ("big" or "small") records the state, and placeContainer turns it into the inner panel's
 * position. Heights arrive by two routes, the main window's resizeTo and Qt's resizeEvent, and
 * both lead to placeContainer.
 */
#include "SideBar.h"

#include "BoxNames.h"
#include "FileBrowser.h"
#include "ProjectTree.h"
#include "SideBarImages.h"
#include "Twips.h"
#include "WindowCommands.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The inner panel is WideTwips broad in both states. Moved to HiddenLeftTwips, its right edge lies
// at -2440 + 2850 = 410, exactly NarrowTwips, so the three values must change together.
const int WideTwips = 2850;
const int NarrowTwips = 410;
const int HiddenLeftTwips = -2440;

// Indexed by tab position: the order must match SideBar::Tab and the pages and pictures arrays in
// createTabs.
const char* const tabCaptions[] = {"Insert", "Projects", "Drive/File list", "Find Results"};

QToolButton* headerButton(const char* name, const char* text, const char* description) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setAccessibleName(QString::fromLatin1(description));
    button->setToolTip(QString::fromLatin1(description));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SideBar::SideBar(frmMDI* mdi, QDockWidget* dock) : QWidget(dock), picSideBar(dock), main(mdi) {
    setObjectName(QStringLiteral("SideBarPanel"));
    // An empty widget takes the place of the dock's own title bar, since the header plays that
    // part.
    picSideBar->setTitleBarWidget(new QWidget(picSideBar));
    picSideBar->setWidget(this);
    // The inner panel is placed by hand, so the panel tells its dock a height.
    setMinimumHeight(1);
    picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    createTabs();
    auto* layout = new QVBoxLayout(picContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The header must stay item 0 of this layout: placeContainer measures it there.
    layout->addWidget(createHeader());
    layout->addWidget(sstDriveFilelist);
    layout->addStretch();
    sstDriveFilelist->hide();
    setPanelWidth(WideTwips);
}

void SideBar::setPanelWidth(int twips) {
    // Equal minimum and maximum widths fix the dock at this width; the height stays free.
    picSideBar->setMinimumSize(pixels(twips), 0);
    picSideBar->setMaximumSize(pixels(twips), QWIDGETSIZE_MAX);
}

int SideBar::pixels(int twips) const {
    return Twips::toPixels(this, twips);
}

QWidget* SideBar::createHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("picHeader"));
    // Without this a plain child widget would not paint the dark Window colour of its palette.
    header->setAutoFillBackground(true);
    QPalette dark = header->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(dark);
    lblTabInfo = new QLabel(QStringLiteral("Files"));
    lblTabInfo->setObjectName(QStringLiteral("lblTabInfo"));
    lblTabInfo->setAccessibleDescription(QStringLiteral("The sidebar page shown"));
    QFont bold = lblTabInfo->font();
    bold.setBold(true);
    lblTabInfo->setFont(bold);
    lblClose = headerButton("lblClose", "X", "Close the sidebar");
    lblShowHide = headerButton("lblShowHide", "<", "Narrow or widen the sidebar");
    // Both buttons together fit into the narrow strip, so both can still be clicked there: if 410
    // twips come to 27 pixels, each is 13 wide.
    const int buttonWidth = pixels(NarrowTwips) / 2;
    for (QToolButton* button : {lblClose, lblShowHide}) {
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"
                                             "QToolButton:hover { background: #606060; }"));
        button->setFixedWidth(buttonWidth);
    }
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 2, 0, 2);
    row->setSpacing(0);
    row->addWidget(lblTabInfo, 1);
    // The toggle ends the header: it is what stays visible when narrow.
    row->addWidget(lblClose);
    row->addWidget(lblShowHide);
    connect(lblShowHide, &QToolButton::clicked, this, &SideBar::lblShowHide_Click);
    connect(lblClose, &QToolButton::clicked, this, &SideBar::lblClose_Click);
    return header;
}

QWidget* SideBar::createLibraryPage() {
    auto* page = new QWidget;
    lstLibraries = new QListWidget;
    lstLibraries->setObjectName(QStringLiteral("lstLibraries"));
    lstLibraries->setAccessibleName(QStringLiteral("Libraries"));
    cmbLibraries = new QComboBox;
    cmbLibraries->setObjectName(QStringLiteral("cmbLibraries"));
    cmbLibraries->setEditable(true);
    cmbLibraries->setEditText(QStringLiteral("Combo2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cmbLibraries);
    layout->addWidget(lstLibraries, 1);
    platform::nameEditableBox(cmbLibraries, QStringLiteral("Library"));
    return page;
}

void SideBar::createTabs() {
    sstDriveFilelist = new QTabWidget;
    sstDriveFilelist->setObjectName(QStringLiteral("sstDriveFilelist"));
    sstDriveFilelist->setDocumentMode(false);
    projects = new ProjectTree(main);
    files = new FileBrowser(main);
    findResults = new QWidget;
    findResults->setObjectName(QStringLiteral("findResultsPage"));
    new QVBoxLayout(findResults);
    findResults->layout()->setContentsMargins(2, 2, 2, 2);
    QStyle* style = QApplication::style();
    const QIcon pictures[] = {style->standardIcon(QStyle::SP_FileDialogListView),
                              SideBarImages::image(QStringLiteral("Folder")),
                              style->standardIcon(QStyle::SP_DriveHDIcon),
                              style->standardIcon(QStyle::SP_FileDialogContentsView)};
    QWidget* pages[] = {createLibraryPage(), projects, files, findResults};
    for (int i = 0; i < 4; ++i) {
        sstDriveFilelist->addTab(pages[i], pictures[i], QString());
        sstDriveFilelist->setTabToolTip(i, QString::fromLatin1(tabCaptions[i]));
        // The tabs show pictures only: a screen reader names them.
        sstDriveFilelist->tabBar()->setAccessibleTabName(i, QString::fromLatin1(tabCaptions[i]));
        pages[i]->setAccessibleName(QString::fromLatin1(tabCaptions[i]));
    }
    // Connected after the loop because adding the first tab already emits currentChanged, and
    // lblTabInfo does not exist until createHeader runs.
    connect(sstDriveFilelist, &QTabWidget::currentChanged, this, &SideBar::sstDriveFilelist_Click);
}

void SideBar::sstDriveFilelist_Click(int index) {
    if (index >= 0 && index < 4)
        lblTabInfo->setText(QString::fromLatin1(tabCaptions[index]));
}

void SideBar::showTab(int index) {
    // setCurrentIndex emits currentChanged only when the page really changes, so the caption is
    // also set directly. An index outside the tabs changes neither page nor caption.
    sstDriveFilelist->setCurrentIndex(index);
    sstDriveFilelist_Click(index);
}

void SideBar::StartSideBar() {
    files->DrivListStart();
    projects->loadInternal();
    PrepFindResults();
    showTab(FilesTab);
    main->resizeME();
    sstDriveFilelist->show();
    files->selectFileType(5);
}

// ---------------------------------------------------------------- size

int SideBar::tabControlHeight(int H, int a) {
    // H = 9000 and a = 1500 give 6500. A large a can make the result negative, as 2700 and 2000
    // do, which resizeTo treats like 0.
    return H > 2600 ? H - (a + 1000) : 0;
}

void SideBar::resizeTo(int outerHeightTwips, int barsTwips) {
    const int T = tabControlHeight(outerHeightTwips, barsTwips);
    if (T <= 0)
        return;
    tabsHeight = pixels(T);
    placeContainer();
}

void SideBar::resizeEvent(QResizeEvent*) {
    placeContainer();
}

// The inner panel keeps its full width; when narrow it sits to the left so
// that only the header's right end shows.
void SideBar::placeContainer() {
    const int left = tag == QStringLiteral("small") ? pixels(HiddenLeftTwips) : 0;
    picContainer->setGeometry(left, 0, pixels(WideTwips), height());
    // Qt's bars take more room than the twips allow for: the tabs never reach
    // below the panel.
    const int header = picContainer->layout()->itemAt(0)->widget()->sizeHint().height();
    // The 2 is the layout's spacing between header and tabs. A panel of 600 pixels with a header
    // of 24 leaves 574, so a tabsHeight of 700 is cut to 574; before resizeTo has set one, the
    // tabs take the whole room.
    const int room = qMax(0, height() - header - 2);
    sstDriveFilelist->setFixedHeight(tabsHeight > 0 ? qMin(tabsHeight, room) : room);
}

void SideBar::lblShowHide_Click() {
    const bool wide = tag == QStringLiteral("big");
    // The flag wide holds the state before the click. tag has to change before placeContainer,
    // which reads it.
    tag = wide ? QStringLiteral("small") : QStringLiteral("big");
    setPanelWidth(wide ? NarrowTwips : WideTwips);
    lblShowHide->setText(wide ? QStringLiteral(">") : QStringLiteral("<"));
    placeContainer();
    main->windowCommands->cascade();
}

void SideBar::lblClose_Click() {
    picSideBar->hide();
    // Each open document has its own menu item for the sidebar, so all of them are unchecked.
    for (frmNotePad* document : main->openDocuments())
        document->mnuViewSidebar->setChecked(false);
    main->resizeME();
    main->windowCommands->cascade();
}
