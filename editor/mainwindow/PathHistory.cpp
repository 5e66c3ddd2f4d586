/*
 * Appends a folder unless an exact match is already listed.
 */
#include "PathHistory.h"

bool PathHistory::add(const QString& folder) {
    if (folders.contains(folder, Qt::CaseSensitive))
        return false;
    folders.append(folder);
    return true;
}
