/*
 * Runs the Compare Files dialog: the user picks two files, and the Compare button either reports
 * whether they are identical or opens the lines missing from the second as a document.
 * cmdOK_Click() first lets filesChosen() check both paths, then the check box decides between
 * compareIdentity() and compareToDocument(). The comparing itself is left to CompareFiles; this
 * code turns its results into messages, and in document mode passes them through a temporary file.
 * showCompare() reuses a dialog that is still open.
 */
#include "frmCompare.h"

#include "BannerPicture.h"
#include "CompareFiles.h"
#include "EditorFrame.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "modFileIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Clears itself when the closed dialog is deleted; showCompare() then builds a fresh one with
// empty boxes.
QPointer<frmCompare> theDialog;

// The name is the same for each comparison, so compareToDocument() removes the file both before
// and after use.
const QString resultName = QStringLiteral("CompareResults.txt");

} // namespace

frmCompare::frmCompare(EditorFrame* mdi)
    : QDialog(mdi, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main(mdi) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare Files"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* picBorder = new BannerPicture(QStringLiteral("Compare"));
    lblFirstFile = new QLabel(QStringLiteral("First File:"));
    txtFile1 = new QLineEdit;
    txtFile1->setObjectName(QStringLiteral("txtFile1"));
    cmdFile1 = new QPushButton(QStringLiteral("..."));
    cmdFile1->setAccessibleName(QStringLiteral("Browse for the first file"));
    lblSecondFile = new QLabel(QStringLiteral("Second File:"));
    txtFile2 = new QLineEdit;
    txtFile2->setObjectName(QStringLiteral("txtFile2"));
    cmdFile2 = new QPushButton(QStringLiteral("..."));
    cmdFile2->setAccessibleName(QStringLiteral("Browse for the second file"));
    // The line edits have no accessible name of their own; as buddies, the labels provide it.
    lblFirstFile->setBuddy(txtFile1);
    lblSecondFile->setBuddy(txtFile2);
    // Sized from the font so that the dots fit: dots 12 pixels wide give a button of 32. This must
    // come before cmdHelp copies the width of cmdFile1.
    for (QPushButton* browse : {cmdFile1, cmdFile2})
        browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    chkToFile = new QCheckBox(QStringLiteral("Output to document"));
    cmdHelp = new QPushButton(QStringLiteral("?"));
    cmdHelp->setAccessibleName(QStringLiteral("Help on Output to document"));
    cmdHelp->setFixedWidth(cmdFile1->width());
    cmdOK = new QPushButton(QStringLiteral("Compare"));
    cmdOK->setDefault(true);
    QPalette red = cmdOK->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    cmdOK->setPalette(red);
    cmdCancel = new QPushButton(QStringLiteral("Close"));

    connect(cmdFile1, &QPushButton::clicked, this, &frmCompare::cmdFile1_Click);
    connect(cmdFile2, &QPushButton::clicked, this, &frmCompare::cmdFile2_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmCompare::cmdHelp_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCompare::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* files = new QGridLayout;
    files->addWidget(lblFirstFile, 0, 0, 1, 2);
    files->addWidget(txtFile1, 1, 0);
    files->addWidget(cmdFile1, 1, 1);
    files->addWidget(lblSecondFile, 2, 0, 1, 2);
    files->addWidget(txtFile2, 3, 0);
    files->addWidget(cmdFile2, 3, 1);
    auto* mode = new QHBoxLayout;
    mode->addWidget(chkToFile);
    mode->addWidget(cmdHelp);
    mode->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addLayout(files);
    body->addLayout(mode);
    body->addStretch();
    body->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);
    setFixedSize(420, 210);
}

frmCompare* frmCompare::loaded() {
    return theDialog;
}

frmCompare* frmCompare::showCompare(EditorFrame* main) {
    if (!theDialog)
        theDialog = new frmCompare(main);
    theDialog->show();
    theDialog->raise();
    theDialog->activateWindow();
    return theDialog;
}

// The header does not know platform::MsgIcon, so the icon arrives as an int and is cast back here;
// callers must pass the value of a real enumerator. An empty title is replaced by the
// application's title.
void frmCompare::message(const QString& text, int icon, const QString& title) {
    platform::messageBox(this, text, platform::MsgButtons::Ok, platform::MsgIcon(icon),
                         title.isEmpty() ? SettingsStore::AppTitle : title);
}

void frmCompare::browse(QLineEdit* box, const QString& title) {
    platform::FileRequest request;
    request.title = title;
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.initialDir = modFileIO::dialogStartFolder();
    const QString path = platform::prompt().openFile(this, request);
    // Without a chosen path, the box and the remembered folder stay as they were.
    if (path.isEmpty())
        return;
    modFileIO::rememberDialogFolder(path);
    box->setText(path);
}

void frmCompare::cmdFile1_Click() {
    browse(txtFile1, QStringLiteral("First File"));
}

void frmCompare::cmdFile2_Click() {
    browse(txtFile2, QStringLiteral("Second File"));
}

void frmCompare::cmdHelp_Click() {
    message(QStringLiteral("Purpose: Allows a efficent means to manage duplicate records in text "
                           "files.\rLogic: Anything found in  First File NOT found in Second File "
                           "is written to OutputFile.\rOutputFile will contain only new lines that "
                           "do not exist in Second File."),
            int(platform::MsgIcon::Information), QStringLiteral("Output To Ducument Help"));
}

void frmCompare::cmdOK_Click() {
    if (!filesChosen())
        return;
    if (chkToFile->isChecked())
        compareToDocument();
    else
        compareIdentity();
}

// Both boxes are tested for being empty before either path is looked up. With a misspelt first
// path and an empty second box, the user is therefore asked for the second file first. The first
// failing test shows its message, moves the focus to its box and ends the checks.
bool frmCompare::filesChosen() {
    // Selects the whole path too, so that typing replaces it; an empty box needs just the focus.
    const auto focusAll = [](QLineEdit* box) {
        box->setFocus();
        box->selectAll();
    };
    if (txtFile1->text().isEmpty()) {
        message(QStringLiteral("Please choose First File!"), int(platform::MsgIcon::Warning));
        txtFile1->setFocus();
        return false;
    }
    if (txtFile2->text().isEmpty()) {
        message(QStringLiteral("Please choose Second File!"), int(platform::MsgIcon::Warning));
        txtFile2->setFocus();
        return false;
    }
    if (!modFileIO::isReadableFile(txtFile1->text())) {
        message(QStringLiteral("First file not found!"), int(platform::MsgIcon::Critical));
        focusAll(txtFile1);
        return false;
    }
    if (!modFileIO::isReadableFile(txtFile2->text())) {
        message(QStringLiteral("Second file not found!"), int(platform::MsgIcon::Critical));
        focusAll(txtFile2);
        return false;
    }
    return true;
}

// The not-found cases are handled again although filesChosen() has passed, since a file can
// disappear between the check and the comparison.
void frmCompare::compareIdentity() {
    QString error;
    switch (CompareFiles::compareIdentity(txtFile1->text(), txtFile2->text(), &error)) {
    case CompareFiles::Identity::Identical:
        message(QStringLiteral("Files are identical"), int(platform::MsgIcon::Information),
                QStringLiteral("Info"));
        break;
    case CompareFiles::Identity::NotIdentical:
        message(QStringLiteral("Files are NOT identical"), int(platform::MsgIcon::Information),
                QStringLiteral("Info"));
        break;
    case CompareFiles::Identity::FirstNotFound:
        message(QStringLiteral("First file not found!"), int(platform::MsgIcon::Critical));
        break;
    case CompareFiles::Identity::SecondNotFound:
        message(QStringLiteral("Second file not found!"), int(platform::MsgIcon::Critical));
        break;
    case CompareFiles::Identity::ReadError:
        message(error, int(platform::MsgIcon::Critical));
        break;
    }
}

// Writes the result to the temporary folder, opens it as a document and deletes the file again.
// Success and failure both run through the last lines, so the file, the wait cursor and the status
// text are reset either way.
void frmCompare::compareToDocument() {
    setCursor(Qt::WaitCursor);
    const QString output = modFileIO::TempFolder() + QLatin1Char('/') + resultName;
    // A result left by a comparison that stopped half-way must not show up
    // in this one's document.
    QFile::remove(output);
    QString error;
    // The second file is passed first, the reverse of the order in compareIdentity(). With lines
    // a, b and c in the first file and b in the second, the document gets a and c; swapped
    // arguments would ask for the lines found in the second file alone.
    if (CompareFiles::WriteMissingLines(txtFile2->text(), txtFile1->text(), output, &error)) {
        // The file must have been read by the time this returns, as it is removed below.
        modFileIO::OpenDocumentFile(output);
        if (!main->SBarMain->isHidden())
            main->UpdateFileStatus();
    } else {
        message(error, int(platform::MsgIcon::Critical));
    }
    QFile::remove(output);
    unsetCursor();
    main->showStatusText(1, QString());
}
