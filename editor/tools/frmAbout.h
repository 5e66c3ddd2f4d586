#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About Quillo": banner, logo and version; modeless, owned by the main window.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);
    static frmAbout* showAbout(QWidget* owner);

    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
};
