/*
 * Shows the start-up window and hands control on through two timers. Every 500 ms trload calls the
 * loadMain callback. This goes on until trUnloadSplash, which is set up here but must be started
 * from outside, fires, stops both timers, closes the window and calls the unloaded callback.
 */
#include "frmSplash.h"

#include "EditorVersion.h"
#include "QuilloLogo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(std::function<void()> loadMain, std::function<void()> unloadedHandler)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      unloaded(std::move(unloadedHandler)) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x30, 0x4a, 0x6e));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    auto* picLogo = new QLabel;
    picLogo->setPixmap(quilloLogo(96));
    picLogo->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("Vantu Quillo"));
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(QStringLiteral("Version ") + EditorVersion::fullText());
    lblVersion->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 28, 48, 24);
    layout->addWidget(picLogo);
    layout->addWidget(title);
    layout->addWidget(lblVersion);
    // Fixed before the move, because rect() must already have the final size for the window to be
    // centred.
    setFixedSize(sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    trload = new QTimer(this);
    trload->setInterval(500);
    connect(trload, &QTimer::timeout, this, [loadMain] { loadMain(); });
    trUnloadSplash = new QTimer(this);
    trUnloadSplash->setInterval(500);
    connect(trUnloadSplash, &QTimer::timeout, this, &frmSplash::trUnloadSplash_Timer);
    trload->start();
}

void frmSplash::trUnloadSplash_Timer() {
    trUnloadSplash->stop();
    trload->stop();
    // WA_DeleteOnClose deletes the window later, from the event loop, so the member `unloaded` can
    // still be called after close(). An empty callback is skipped.
    close();
    if (unloaded)
        unloaded();
}
