/*
 * Holds the one search record that the whole editor shares, and a linear, case-sensitive duplicate
 * test for combo boxes.
 */
#include "SearchState.h"

#include <QComboBox>

SearchState& SearchState::current() {
    static SearchState state;
    return state;
}

bool CheckDup(const QString& value, const QComboBox* combo) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == value)
            return true;
    return false;
}
