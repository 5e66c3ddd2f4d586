/*
 * Adds a block of hidden actions to a menu and fills them from a path list, once at construction
 * if captions exist already and again whenever the list emits changed.
 */
#include "RecentFileMenu.h"

#include "MenuText.h"

#include "RecentFiles.h"

#include <QAction>
#include <QMenu>

RecentFileMenu::RecentFileMenu(QMenu* fileMenu, RecentFiles& list,
                               std::function<void(QString)> onClick)
    : QObject(fileMenu) {
    QAction* separator = fileMenu->addSeparator();
    separator->setVisible(false);
    mnuRecentFile.append(separator);
    for (int i = 1; i <= 5; ++i) {
        QAction* action = fileMenu->addAction(QStringLiteral("RecentFile") + QString::number(i));
        action->setVisible(false);
        // Reads the path at click time, so this one connection serves whatever path the item holds
        // later.
        connect(action, &QAction::triggered, this,
                [action, onClick] { onClick(action->data().toString()); });
        mnuRecentFile.append(action);
    }
    connect(&list, &RecentFiles::changed, this, &RecentFileMenu::show);
    if (!list.captions().isEmpty())
        show(list.captions());
}

void RecentFileMenu::show(const QStringList& paths) {
    mnuRecentFile[0]->setVisible(true);
    // Item 0 is the separator, so path k - 1 belongs to item k. With two paths, items 3 and 4 keep
    // their state.
    for (int k = 1; k <= paths.size() && k <= 4; ++k) {
        QAction* action = mnuRecentFile[k];
        // The caption shows the path; "&" would otherwise become a mnemonic.
        QString caption = paths[k - 1];
        action->setText(literalMenuText(caption));
        action->setData(paths[k - 1]);
        action->setVisible(true);
    }
}
