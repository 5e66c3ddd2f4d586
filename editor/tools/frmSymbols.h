#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class EditorFrame;

// Insert Symbol: the characters 33 to 255 of a font in a grid; the user
// collects them into an insert string and inserts it into the active
// document, or copies it. Modeless, owned by the main window.
class frmSymbols : public QWidget {
    Q_OBJECT
public:
    explicit frmSymbols(EditorFrame* main);
    static frmSymbols* loaded();
    // Edit > Insert > Symbol.
    static frmSymbols* showSymbols(EditorFrame* main);

    void FillSymbols(int startnumber);
    void cmdInsert_Click();
    void cmdCopy_Click();
    // The font list's first drop-down fills it with every font.
    void fillFontList();
    void chooseFont(const QString& family);
    // The mouse is over cell n (1-based).
    void hoverCell(int n);
    // Double-click on the enlarged character.
    void lblBigDisplay_DblClick();

    QString DocumentFont;
    int CellsPerRow = 0;
    int HiddenRows = 0;
    int HoverCell = 0;
    bool FontListFilled = false;

    QLineEdit* txtInsert = nullptr;
    QLabel* lblLabel = nullptr;
    QLabel* lblMessage = nullptr;
    QComboBox* cboFonts = nullptr;
    QWidget* picHolder = nullptr;
    // Element 0 is the template, out of view; 1 to 223 the shown cells.
    QList<QLabel*> lblsymbols;
    QLabel* lblBigDisplay = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void VScroll1_Change(int value);
    void removeCells();
    int rowCount() const;
    bool gridKey(int key);
    void setCaptionFont(const QString& family);

    EditorFrame* main = nullptr;
    bool loading = false;
};
