#pragma once

#include "DocumentWindow.h"

#include <QList>

class QAction;
class QFont;
class QMenu;
class QMdiSubWindow;
class RecentFileMenu;
class frmMDI;

// One open document: its text box `Text1`, its menus, its change tag and its
// undo history. The window object belongs to a slot of the document table and is
// loaded again whenever that slot is reused.
class frmNotePad : public DocumentWindow {
    Q_OBJECT
public:
    explicit frmNotePad(frmMDI* mdi);
    ~frmNotePad() override;

    void setFilePath(const QString& path) override;
    QString tabKey() const; // "key" + Tag
    QMdiSubWindow* frame() const { return subWindow; }
    void setFrame(QMdiSubWindow* window) { subWindow = window; }
    QList<QMenu*> menus() const { return menuList; }

    // The loading steps for a new use of the window's slot.
    void Form_Load();
    // The activation steps, every time the window becomes the active document.
    void Form_Activate();
    // The close question; true when the window may close. Answered windows do not
    // ask again when they are then closed.
    bool QueryUnload();
    // After a called-off Exit every window asks again.
    void forgetCloseAnswer() { closeAnswered = false; }
    bool closeDocument() override;

    void mnuRevertToSaved_Click();
    void mnuSaveAs_Click();
    void mnuSelectAll_Click();
    void mnuEditDelete_Click();
    void mnuWordWrap_Click();
    void mnuLineNumbers_Click();
    // Format and Insert commands and Tools > Font.
    void sortLines(bool descending);
    void changeCase(bool upper);
    void insertText(const QString& text);
    void mnuFont_Click();
    // Text box and gutter take this font (SetFonts, Tools > Font, Options).
    void setDocumentFont(const QFont& font) override;
    // Loads a file dropped on the text in place of the content.
    void dropFileOnText(const QString& path);

    RichTextBox* rtfTmp = nullptr;
    bool WordWrapOn = false;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuWordWrap = nullptr;
    QAction* mnuToolbar = nullptr;
    QAction* mnuStatusBar = nullptr;
    QAction* mnuLineNumbers = nullptr;
    QAction* mnuViewSidebar = nullptr;
    QAction* mnuViewDocTabs = nullptr;
    QAction* mnuNextWindow = nullptr;
    QAction* mnuPrevWindow = nullptr;
    RecentFileMenu* mnuRecentFile = nullptr;

public slots:
    // Public procedures other windows call by name (the toolbar through the
    // meta-object system).
    void SaveFile();
    void printText();
    void SetFonts();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void Undo();
    void Redo();
    void UpdateEditState();
    void SearchFind();
    void SearchFindNext();
    void SearchFindPrev();
    void SearchReplace();
    void SearchFindAndMark();
    void SearchFindFiles();
    void DrawLines() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createSearchMenu();
    void createViewMenu();
    void createFormatAndToolsMenus();
    void createWindowMenu();
    void createHelpMenu();
    void fixMenues();
    void wireTextBox();
    void layoutTextBox();
    void applyRightMargin();
    void Form_Unload();

    void Text1_Change();
    void Text1_SelChange();
    void Text1_KeyDown(int& keyCode, int shift);
    void Text1_MouseDown(int button, int shift, QPoint point);
    void drawLinesWhenShown();
    void showGutterFromSettings();
    void Text1_GotFocus();
    void recentFile_Click(const QString& path);
    void switchBar(QAction* item, QWidget* bar);
    void afterHistoryStep();
    bool statusBarVisible() const;

    frmMDI* main = nullptr;
    QMdiSubWindow* subWindow = nullptr;
    QList<QMenu*> menuList;
    bool loaded = false;
    bool closeAnswered = false;
    bool viewChange = false; // the text box changes its look, not its text
};
