#pragma once

#include "FileInfo.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class EditorFrame;

// Facts about the active document's file, computed once when the window
// opens; kept above other windows, closed with OK.
class frmFileInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmFileInfo(EditorFrame* main);
    static frmFileInfo* loaded();
    // View > File Info, the toolbar's Properties and the tab menu's Doc
    // Properties: an open window only comes to the front. nullptr when no
    // document is open or the facts could not be gathered.
    static frmFileInfo* showFileInfo(EditorFrame* main);

    // How a path is looked up; tests replace it.
    static std::function<FileInfo(const QString&)> lookup;

    QTabWidget* sstInfo = nullptr;
    QLabel* lblFilename = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblCharacters = nullptr;
    QLabel* lblWords = nullptr;
    QLabel* lblLines = nullptr;
    std::array<QLabel*, 3> lbldate{};
    // Index 1 to 7 as the check boxes are numbered; 0 is unused.
    std::array<QCheckBox*, 8> attributes{};
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatestats();

    EditorFrame* main = nullptr;
};
