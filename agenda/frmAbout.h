#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About Vantu Ormi": title, version, description, and a button that starts
// the desktop's system information tool.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    static constexpr int Major = 4;
    static constexpr int Minor = 0;

    // The first system information tool found in PATH, or an empty text.
    static QString findSystemInfoTool();
    // Starts it, or tells the user that there is none.
    void StartSysInfo();

private:
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
