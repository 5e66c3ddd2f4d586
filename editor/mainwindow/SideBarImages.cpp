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
    const auto picture = pictures.constFind(key);
    if (picture == pictures.constEnd())
        return QIcon();
    return QApplication::style()->standardIcon(picture.value());
}

} // namespace SideBarImages
