/*
 * Offers the open documents, or a file chosen by browsing, for adding to a project. The list is
 * filled once, when the dialog is built, and does not follow documents opened or closed later. A
 * selected row and a browsed file both end in AddDocumentToGroup on the project tree. The dialog
 * is not modal and deletes itself when closed.
 */
#include "frmFavorites.h"

#include "BannerPicture.h"
#include "ProjectTree.h"
#include "Prompt.h"
#include "SideBarImages.h"
#include "Twips.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(const char* caption, const char* name) {
    auto* item = new QPushButton(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so just the title and the close button
// named here remain. The tree is borrowed and has to last as long as the dialog.
frmFavorites::frmFavorites(frmMDI* mdi, ProjectTree* projects)
    : QDialog(mdi, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      tree(projects) {
    setObjectName(QStringLiteral("frmFavorites"));
    setWindowTitle(QStringLiteral("Add Files(s) to project"));
    // The dialog must therefore be created with new and not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lwFiles = new QTreeWidget;
    lwFiles->setObjectName(QStringLiteral("lwFiles"));
    lwFiles->setAccessibleName(QStringLiteral("Open documents"));
    lwFiles->setRootIsDecorated(false);
    lwFiles->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("File Path")});
    lwFiles->setColumnWidth(0, Twips::toPixels(this, 2000));
    lwFiles->setColumnWidth(1, Twips::toPixels(this, 8000));
    cmdAddFile = button("&Add File", "cmdAddFile");
    cmdAddOpenFiles = button("Add &Open Files", "cmdAddOpenFiles");
    cmdBrowse = button("&Browse", "cmdBrowse");
    cmdClose = button("&Close", "cmdClose");

    auto* buttons = new QHBoxLayout;
    for (QPushButton* item : {cmdAddFile, cmdAddOpenFiles, cmdBrowse})
        buttons->addWidget(item);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(lwFiles, 1);
    body->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BannerPicture(QStringLiteral("Add Files(s) to project")));
    layout->addLayout(body, 1);
    setFixedSize(580, 340);

    connect(lwFiles, &QTreeWidget::itemDoubleClicked, this, &frmFavorites::addSelected);
    connect(cmdAddFile, &QPushButton::clicked, this, &frmFavorites::addSelected);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFavorites::cmdBrowse_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Needs lwFiles and its columns in place. The main window is used for this call and not kept
    // in a member.
    fillFiles(mdi);
}

void frmFavorites::fillFiles(frmMDI* mdi) {
    for (frmNotePad* document : mdi->openDocuments()) {
        const QString caption = document->caption();
        // The caption of a saved document is taken as its path; the first column shows the name
        // part alone.
        const QString path = document->isUntitled() ? QStringLiteral("File not saved") : caption;
        auto* row = new QTreeWidgetItem(QStringList{modFileIO::FileNamePart(caption), path});
        row->setIcon(0, SideBarImages::image(QStringLiteral("TextFile")));
        lwFiles->addTopLevelItem(row);
    }
    // The first row is selected so that Add File has something to work on at once. With no open
    // documents there is no current row, and addSelected does nothing.
    if (lwFiles->topLevelItemCount() > 0)
        lwFiles->setCurrentItem(lwFiles->topLevelItem(0));
}

void frmFavorites::addSelected() {
    // Column 1 is the path column filled by fillFiles; swapping the columns there would pass the
    // bare file name here.
    if (QTreeWidgetItem* row = lwFiles->currentItem())
        tree->AddDocumentToGroup(row->text(1));
}

void frmFavorites::cmdBrowse_Click() {
    platform::FileRequest request;
    request.title = QStringLiteral("Add file");
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt");
    request.defaultSuffix = QStringLiteral("txt");
    tree->AddDocumentToGroup(platform::prompt().openFile(this, request));
}
