/*
 * Shows one tip at a time in a small dialog and records whether it should appear at the next
 * start. Both static entry points create the dialog and then call Form_Load, which decides whether
 * it may appear and fills in the first tip; only a true result leads to exec() or show(). The
 * dialog deletes itself on closing, so a caller must drop its pointer after a false result. The
 * start-up choice passes through the settings store, where Form_Load reads what cmdOK_Click wrote.
 */
#include "frmTip.h"

#include "AppPaths.h"
#include "QuilloLogo.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString tipsFile = QStringLiteral("TIPOFDAY.TXT");

// The widgets start without a parent; they get one when their layouts are installed, which also
// hands over their ownership.
QWidget* tipPanel(QLabel* didYouKnow, QLabel* tipText) {
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Black is set along with white because a dark theme would otherwise put light text on the
    // white ground.
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    auto* bar = new QFrame;
    bar->setFixedWidth(56);
    bar->setAutoFillBackground(true);
    QPalette barColour = bar->palette();
    barColour.setColor(QPalette::Window, QColor(0x30, 0x4a, 0x6e));
    bar->setPalette(barColour);
    auto* picture = new QLabel(bar);
    picture->setPixmap(quilloLogo(40));
    // An x of 8 centres a picture 40 pixels wide in the 56-pixel bar: 8 + 40 + 8.
    picture->move(8, 10);

    auto* text = new QVBoxLayout;
    text->addWidget(didYouKnow);
    text->addWidget(tipText, 1);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 12, 12);
    layout->addWidget(bar);
    layout->addLayout(text, 1);
    return panel;
}
} // namespace

frmTip::frmTip(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* lblDidYouKnow = new QLabel(QStringLiteral("Did you know..."));
    QFont heading = lblDidYouKnow->font();
    heading.setPointSize(heading.pointSize() + 4);
    heading.setBold(true);
    lblDidYouKnow->setFont(heading);
    lblTipText = new QLabel;
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumSize(300, 110);
    // A screen reader reads the tip itself; the description says what it is.
    lblTipText->setAccessibleDescription(QStringLiteral("Tip"));

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"));
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(tipPanel(lblDidYouKnow, lblTipText), 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkLoadTipsAtStartup);
    // The dialog follows its layout's size hint and cannot be resized by hand; a longer tip can
    // make it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &frmTip::chkLoadTipsAtStartup_Click);
}

QString frmTip::tipsPath() {
    return platform::AppPaths::shippedFolder() + QLatin1Char('/') + tipsFile;
}

bool frmTip::Form_Load() {
    // Text that is not a number converts to 0 too, and so also keeps the window shut.
    if (SettingsStore::read(QStringLiteral("StartUp"), QStringLiteral("ShowTip")).toDouble() == 0) {
        close();
        return false;
    }
    chkLoadTipsAtStartup->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called here to store the ticked state.
    chkLoadTipsAtStartup_Click();
    if (list.LoadTips(tipsPath()))
        DisplayCurrentTip();
    else
        lblTipText->setText(
            QStringLiteral("That the ") + tipsFile +
            QStringLiteral(" file was not found? \r\n\r\nCreate a text file named ") + tipsFile +
            QStringLiteral(" using NotePad with 1 tip per line. Then place it in "
                           "the same directory as the application. "));
    return true;
}

void frmTip::showFromMenu(QWidget* owner) {
    // The write has to come before Form_Load, which would otherwise close the dialog if tips had
    // been switched off.
    SettingsStore::write(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("1"));
    auto* tip = new frmTip(owner);
    if (tip->Form_Load())
        tip->exec();
}

// The result is null when tips are off; otherwise it is good only until the user closes the
// window.
frmTip* frmTip::showAtStartUp(QWidget* owner) {
    auto* tip = new frmTip(owner);
    if (!tip->Form_Load())
        return nullptr;
    tip->show();
    tip->raise();
    tip->activateWindow();
    return tip;
}

void frmTip::DisplayCurrentTip() {
    // With no tips the label keeps its text, such as the message Form_Load puts there when the
    // file fails to load.
    if (!list.tips().isEmpty())
        lblTipText->setText(list.currentText());
}

void frmTip::cmdNextTip_Click() {
    list.showRandomTip();
    DisplayCurrentTip();
}

void frmTip::chkLoadTipsAtStartup_Click() {
    SettingsStore::write(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                         chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1")
                                                           : QStringLiteral("0"));
}

void frmTip::cmdOK_Click() {
    // This is the entry Form_Load tests. Clicking the check box writes only the one under
    // "Options", so a changed choice counts at the next start once OK is pressed.
    SettingsStore::write(QStringLiteral("StartUp"), QStringLiteral("ShowTip"),
                         chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1")
                                                           : QStringLiteral("0"));
    close();
}
