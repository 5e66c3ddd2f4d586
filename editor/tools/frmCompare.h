#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class EditorFrame;

// Compare Files: whether two files are byte for byte identical, or (with
// "Output to document") the lines of the first missing from the second,
// opened as a new document. Modeless, owned by the main window.
class frmCompare : public QDialog {
    Q_OBJECT
public:
    explicit frmCompare(EditorFrame* main);
    static frmCompare* loaded();
    // Search > Compare Files.
    static frmCompare* showCompare(EditorFrame* main);

    void cmdFile1_Click();
    void cmdFile2_Click();
    void cmdHelp_Click();
    void cmdOK_Click();

    QLabel* lblFirstFile = nullptr;
    QLineEdit* txtFile1 = nullptr;
    QPushButton* cmdFile1 = nullptr;
    QLabel* lblSecondFile = nullptr;
    QLineEdit* txtFile2 = nullptr;
    QPushButton* cmdFile2 = nullptr;
    QCheckBox* chkToFile = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void browse(QLineEdit* box, const QString& title);
    // The checks both modes share; false after the message.
    bool filesChosen();
    void compareIdentity();
    void compareToDocument();
    void message(const QString& text, int icon, const QString& title = QString());

    EditorFrame* main = nullptr;
};
