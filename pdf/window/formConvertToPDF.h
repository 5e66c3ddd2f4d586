#pragma once

#include "ConverterChoices.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The converter window: names a text file and a PDF file, takes the document
// information and the font, size, rotation and page choices, and produces the
// PDF. Shown by the converter program and, unchanged, by the editor.
class formConvertToPDF : public QDialog {
    Q_OBJECT
public:
    // `version` ("2.0") goes into the creator text and the caption; `commandfile`
    // is the program's command-line file (the editor passes none).
    formConvertToPDF(QWidget* parent, const QString& version,
                     const QString& commandfile = QString());

    // The load step's conversion: when `commandfile` names an existing non-empty
    // file, its PDF is produced at once with the current choices and the window
    // closes without a question. Returns false when there is no such file.
    bool convertCommandFile();

    // "&Produce PDF": true when the PDF was produced.
    bool produce();
    bool lastConversionSucceeded() const { return succeeded; }

    ConverterChoices choices() const;
    void setChoices(const ConverterChoices& choices);
    QString commandFile() const { return commandfile; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createTitleBand();
    QLayout* createFields();
    QLayout* createButtons();
    void fillLists();
    void browseInput();
    void browseOutput();
    void askToOpen(const QString& pdfPath);

    QString commandfile;
    bool succeeded = false;

    QLabel* lblCaption = nullptr;
    QLabel *lblAuthor = nullptr, *lblCreator = nullptr, *lblKeyword = nullptr;
    QLabel *lblSubject = nullptr, *lblTitle = nullptr, *lblFilename = nullptr;
    QLabel* lblOutputFile = nullptr;
    QLineEdit *txtAuthor = nullptr, *txtCreator = nullptr, *txtKeywords = nullptr;
    QLineEdit *txtSubject = nullptr, *txtTitle = nullptr, *txtFilename = nullptr;
    QLineEdit* txtOutputFile = nullptr;
    QComboBox *cmbFont = nullptr, *cmbFontSize = nullptr, *cmbRotation = nullptr;
    QComboBox* cmbPageSize = nullptr;
    QPushButton *btnOpen = nullptr, *btnSave = nullptr;
    QPushButton *btnConvert = nullptr, *btnClose = nullptr;
    QFrame* frmSep = nullptr;
};
