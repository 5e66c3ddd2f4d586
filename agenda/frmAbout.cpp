/*
 * Builds the About dialog and launches a system information program from it. The constructor
 * creates the controls, nests them in layouts and then fixes the size; after that only the two
 * buttons act. The second one looks for a known tool in PATH and starts it as a process of its
 * own.
 */
#include "frmAbout.h"

#include "Prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const char* const aboutTitle = "Vantu Ormi";
}

// The controls are children of the dialog, which deletes them with itself.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent), picIcon(new QLabel(this)), lblTitle(new QLabel(this)),
      lblVersion(new QLabel(this)), lblDescription(new QLabel(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdSysInfo(new QPushButton(QStringLiteral("&System Info..."), this)) {
    const QString title = QString::fromLatin1(aboutTitle);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + title);

    picIcon->setObjectName(QStringLiteral("picIcon"));
    // With a parent the icon comes from its top-level window, otherwise from the application.
    const QIcon icon = parent ? parent->window()->windowIcon() : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));
    picIcon->setAccessibleName(QStringLiteral("Program icon"));
    picIcon->setAlignment(Qt::AlignTop);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setText(title);
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(QStringLiteral("Version %1.%2").arg(Major).arg(Minor));
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setText(QStringLiteral("App Description"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* layout = new QVBoxLayout(this);
    // The inner layouts get their owner here; until they are added nothing would delete them.
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // OK is the default button and, through reject(), the cancel button too.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // Comes last because the size hint depends on the finished layout. Each side is taken
    // separately: a hint of 300 x 200 gives 360 x 200.
    setFixedSize(sizeHint().expandedTo(QSize(360, 160)));
}

QString frmAbout::findSystemInfoTool() {
    static const char* const tools[] = {
        "hardinfo2",           "hardinfo",         "gnome-system-monitor", "kinfocenter",
        "mate-system-monitor", "xfce4-taskmanager"};
    // The order of the list is the order of preference, and the first tool found wins.
    for (const char* tool : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void frmAbout::StartSysInfo() {
    const QString tool = findSystemInfoTool();
    // The empty path is tested first, so nothing is launched without a program. A tool that fails
    // to start gives the same message as none at all.
    if (tool.isEmpty() || !QProcess::startDetached(tool, {}))
        platform::messageBox(this,
                             QStringLiteral("System Information Is Unavailable At This Time"));
}
