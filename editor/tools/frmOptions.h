#pragma once

#include "OptionSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QFrame;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QLineEdit;
class EditorFrame;
class DocumentWindow;

// The Options dialog: the stored preferences on four tabs, a live preview of
// the colours, and the file associations. OK stores everything and applies
// colours and the document font to every open document; Cancel stores nothing.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(EditorFrame* owner);

    // Opens the dialog (modeless, deleted on close), or brings the open one
    // to the front.
    static frmOptions* showOptions(EditorFrame* owner);

    // The values the controls show now.
    const OptionSettings& values() const { return options; }

    void cmdOK_Click();
    void cmdUseDefault_Click();
    void cmdBrowseFont_Click();
    void Command1_Click();
    void colorBox_Click(OptionSettings::Color which);
    void chkEnableLineColoring_Click();

    // The OK steps for one document: colours, font and gutter, with its
    // change tag and caret kept.
    static void applyToDocument(DocumentWindow* document, const OptionSettings& options);

    QTabWidget* sstTabs = nullptr;
    std::array<QCheckBox*, OptionSettings::SwitchCount> switchBoxes{};
    QCheckBox* chkLineNr = nullptr;
    QCheckBox* chkLineWrap = nullptr;
    QLabel* lblFontAttributes = nullptr;
    QPushButton* cmdBrowseFont = nullptr;
    QLineEdit* txtTabSize = nullptr;
    QScrollBar* hssTabSize = nullptr;
    std::array<QLabel*, OptionSettings::ColorCount> colorBoxes{};
    QCheckBox* chkEnableLineColoring = nullptr;
    QPushButton* cmdUseDefault = nullptr;
    QWidget* picPWLinenum = nullptr;
    QLabel* lblPWLineNum = nullptr;
    QWidget* picPWBackColor = nullptr;
    QLabel* lblPWText = nullptr;
    QLabel* lblPWHLLine = nullptr;
    // The file types, ticked in the order of FileAssociations::types().
    QFrame* lstFileTypes = nullptr;
    std::array<QCheckBox*, OptionSettings::FileTypeCount> fileTypeBoxes{};
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* appearanceTab();
    QWidget* docDefaultsTab();
    QWidget* colorsTab();
    QWidget* previewBox();
    QWidget* associationsTab();
    void showValues();
    void takeControls();
    void refreshPreview();

    EditorFrame* main = nullptr;
    OptionSettings options;
};
