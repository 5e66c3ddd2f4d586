#include "SideBarImages.h"

#include <QApplication>
#include <QStyle>

namespace SideBarImages {

QIcon image(const QString& key) {
    static const QHash<QString, QStyle::StandardPixmap> pictures{
        {QStringLiteral("Folder"), QStyle::SP_DirIcon},
        {QStringLiteral("FolderOpen"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("FolderClosed"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("TextFile"), QStyle::SP_FileIcon},
        {QStringLiteral("UpDir"), QStyle::SP_FileDialogToParent},
        {QStringLiteral("FolderO"), QStyle::SP_DirLinkIcon},
    };
    // The style makes a new icon on every call, at a cost that shows in
    // lists of thousands of rows: each picture is made once and shared.
    static QHash<QString, QIcon> made;
    const auto known = made.constFind(key);
    if (known != made.constEnd())
        return known.value();
    const auto picture = pictures.constFind(key);
    if (picture == pictures.constEnd())
        return QIcon();
    return made[key] = QApplication::style()->standardIcon(picture.value());
}

} // namespace SideBarImages
