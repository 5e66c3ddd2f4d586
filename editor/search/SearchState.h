#pragma once

#include <QString>

class QComboBox;

// The editor-wide search state shared by the find dialog, the document
// windows' Find Next / Find Previous, the toolbar and the file search. It lives
// for the whole run and is never stored in the settings.
struct SearchState {
    QString FindText;             // the current search text
    int MatchCase = 0;            // 0 ignores case, anything else is case-sensitive
    int WholeWord = 0;            // non-zero: only whole words are found
    int FindDirection = 0;        // 0 up (towards the start), 1 down; the main window sets 1
    int LastFindStart = 0;        // the caret position read back after the last find
    bool FindTextChanged = false; // the text or the dialog was refreshed since the last find
    bool StopFileSearch = false;  // set by the dialog's Cancel, read by the file search

    // The one record of the running editor.
    static SearchState& current();
};

// True when `value` equals (case-sensitive) an entry of the combo box's list.
bool CheckDup(const QString& value, const QComboBox* combo);
