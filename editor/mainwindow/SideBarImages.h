#pragma once

#include <QIcon>

// The sidebar's image list, by key: "Folder", "FolderOpen", "FolderClosed",
// "TextFile", "UpDir", "FolderO". The file list and the project tree share it.
namespace SideBarImages {

QIcon image(const QString& key);

} // namespace SideBarImages
