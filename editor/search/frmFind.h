#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class EditorFrame;
class DocumentWindow;

// The search dialog: Find, Replace, Find and Mark on the active document
// window, and Find Files on disk. Modeless, owned by the main window, loaded
// on first use and unloaded by Cancel or its close box. Its commands act on
// whichever document window is active when they run.
class frmFind : public QDialog {
    Q_OBJECT
public:
    enum Tab { TabFind, TabReplace, TabMark, TabFindFiles };

    // The loaded dialog, or nullptr.
    static frmFind* loaded();
    // The openings of the document windows' Search menu and the toolbar.
    static void SearchFind(EditorFrame* main);
    static void SearchReplace(EditorFrame* main);
    static void SearchFindAndMark(EditorFrame* main);
    static void SearchFindFiles(EditorFrame* main);

    QTabBar* tbsFind = nullptr;
    QLabel* lblFind = nullptr;
    QComboBox* cboFind = nullptr;
    QLabel* lblReplace = nullptr;
    QComboBox* cboReplace = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QGroupBox* fraDirections = nullptr;
    QRadioButton* optDirection[2] = {nullptr, nullptr};
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdMark = nullptr;
    QPushButton* cmdUnMark = nullptr;
    QLabel* lblFoundNumber = nullptr;
    QPushButton* cmdcancel = nullptr;
    QLabel* lblInFolder = nullptr;
    QComboBox* cboInFolder = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblFileTypes = nullptr;
    QComboBox* cboFindInFiles = nullptr;
    QCheckBox* chkListDirs = nullptr;
    QCheckBox* chkSearchInSubDirs = nullptr;
    QPushButton* cmdFindFiles = nullptr;
    QLabel* lblProgress = nullptr;

    // The index of the last Replace hit; -1 before the first search and
    // after a search that found nothing, so the next one starts at index 0.
    int ReplacePos = -1;

    void cmdFind_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdMark_Click();
    void cmdUnMark_Click();
    void cmdcancel_Click();
    void cmdBrowse_Click();
    void cmdFindFiles_Click();
    // True while Find Files runs.
    bool isSearching() const { return searching; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmFind(EditorFrame* main);
    // Loads the dialog when it is not loaded yet.
    static frmFind* load(EditorFrame* main);
    // The common steps of SearchFind, SearchReplace and SearchFindAndMark.
    static frmFind* openForText(EditorFrame* main);

    void createControls();
    void createLayout();
    void wireEvents();
    void Form_Load();
    void layoutFor(int tab);
    void fixSizeForAllTabs();
    void setFindBoxText(const QString& text);
    void cboFind_Change();
    void updateFindButtons();
    // Find Files needs a pattern.
    bool findFilesAllowed() const;
    bool enterInCombo(QComboBox* combo);
    DocumentWindow* activeDocument() const;
    int replaceOptions() const;
    void unload();

    EditorFrame* main;
    bool searching = false;
    bool unloadAfterSearch = false;
};
