/*
 * Builds the About dialog in code and shows it without blocking the caller.
 */
#include "frmAbout.h"

#include "BannerPicture.h"
#include "EditorVersion.h"
#include "QuilloLogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The window flags ask for a title bar without a close button, so OK is the visible way out.
frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quillo"));
    // Closing destroys the dialog, so a pointer from showAbout() must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picBorder = new BannerPicture(QStringLiteral("About Quillo"));
    auto* Picture1 = new QLabel;
    Picture1->setPixmap(quilloLogo(64));
    auto* title = new QLabel(QStringLiteral("Vantu Quillo"));
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Version ") + EditorVersion::shortText());
    auto* description =
        new QLabel(QStringLiteral("A multi-document editor for plain text and rich text files."));
    description->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(lblVersion);
    text->addWidget(description);
    text->addStretch();
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(cmdOK);
    text->addLayout(okRow);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addWidget(Picture1, 0, Qt::AlignTop);
    body->addLayout(text, 1);
    // Installing this layout on the dialog and nesting the others in it makes the dialog the
    // parent of the widgets created above without one.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);
    resize(400, 210);
}

// Each call builds a new dialog, as nothing here remembers an earlier one. show() returns at once,
// so the caller gets the dialog while it is still open.
frmAbout* frmAbout::showAbout(QWidget* owner) {
    auto* about = new frmAbout(owner);
    about->show();
    about->raise();
    about->activateWindow();
    return about;
}
