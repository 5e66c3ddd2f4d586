/*
 * Shows the converter dialog, gathers what the user enters and runs the conversion. The
 * constructor builds the controls, fills the lists and then sets the defaults, in that order
 * because items are selected by their text. choices() reads the controls, and produce() turns them
 * into a job, reports through message boxes and leaves the result in `succeeded`. When the window
 * is given an existing command file, the file names come from it, convertCommandFile() can start
 * the job without a click, and the window closes after a conversion instead of offering to open
 * the PDF.
 */
#include "formConvertToPDF.h"

#include "Clock.h"
#include "ConvertToPDF.h"
#include "ConverterIcon.h"
#include "Prompt.h"
#include "Shell.h"
#include "Windows1252.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Gives a path in the encoding the file system uses, which need not be UTF-8; the job's other
// texts are passed as UTF-8.
std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool fileExists(const QString& path) {
    return !path.isEmpty() && pdf::FileExists(pathBytes(path));
}

// Like newList() and newButton(), returns a control that `parent` owns and deletes; the window's
// member pointers own nothing.
QLineEdit* newTextBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumWidth(320);
    return box;
}

QComboBox* newList(const QString& name, const QString& accessibleName, const QStringList& items,
                   QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setToolTip(accessibleName);
    // May add nothing: createFields() passes an empty list and fillLists() adds the items later,
    // with the width following through the adjust policy.
    list->addItems(items);
    // Wide enough for the longest item, never squeezed by the row.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return list;
}

QPushButton* newButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter anywhere in the window means "&Produce PDF", not the focused button.
    button->setAutoDefault(false);
    return button;
}

// An item that is not in the list leaves the current selection as it is, without a message.
void selectItem(QComboBox* list, const QString& item) {
    const int index = list->findText(item);
    if (index >= 0)
        list->setCurrentIndex(index);
}

} // namespace

formConvertToPDF::formConvertToPDF(QWidget* parent, const QString& version,
                                   const QString& commandfile)
    : QDialog(parent), commandfile(commandfile) {
    setObjectName(QStringLiteral("formConvertToPDF"));
    setWindowTitle(ConverterChoices::creatorText(version));
    setWindowIcon(converterIcon());
    createControls();
    fillLists();
    // The defaults carry empty file names and would wipe the boxes, so the command file's names
    // are set afterwards.
    setChoices(ConverterChoices::defaults(version));
    if (fileExists(commandfile)) {
        txtFilename->setText(commandfile);
        txtOutputFile->setText(ConverterChoices::commandLineOutputName(commandfile));
    }
}

// Builds the layout from top to bottom. createFields() and createButtons() assign the member
// pointers, so they have to run before the event filter and the connections use them.
void formConvertToPDF::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitleBand());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(6);
    body->addLayout(createFields());
    frmSep = new QFrame(this);
    frmSep->setObjectName(QStringLiteral("frmSep"));
    frmSep->setFrameShape(QFrame::HLine);
    frmSep->setFrameShadow(QFrame::Sunken);
    body->addSpacing(6);
    body->addWidget(frmSep);
    body->addSpacing(6);
    body->addLayout(createButtons());
    layout->addLayout(body);

    for (QLineEdit* box :
         {txtAuthor, txtCreator, txtKeywords, txtSubject, txtTitle, txtFilename, txtOutputFile})
        box->installEventFilter(this);
    connect(btnOpen, &QPushButton::clicked, this, &formConvertToPDF::browseInput);
    connect(btnSave, &QPushButton::clicked, this, &formConvertToPDF::browseOutput);
    connect(btnConvert, &QPushButton::clicked, this, &formConvertToPDF::produce);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Taken last, when the layout holds every row; the width stays free, so the text boxes can
    // grow.
    setFixedHeight(sizeHint().height());
}

QWidget* formConvertToPDF::createTitleBand() {
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("titleBand"));
    // Without this the frame would not fill its background and the white would not show. The text
    // colour is set along with it, so the caption stays readable under a dark theme.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    band->setFrameShape(QFrame::NoFrame);

    lblCaption = new QLabel(QStringLiteral("Vantu PDF Converter 2"), band);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont font = lblCaption->font();
    font.setPointSize(18);
    font.setBold(true);
    lblCaption->setFont(font);

    auto* icon = new QLabel(band);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(converterPixmap(48));
    icon->setAccessibleName(tr("Program icon"));

    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(lblCaption);
    row->addStretch();
    row->addWidget(icon);

    // The band and the line under it go into one widget without margins, so they span the full
    // width of the window; addWidget() moves the band from the window into this column.
    auto* column = new QWidget(this);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(band);
    auto* rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    stack->addWidget(rule);
    return column;
}

QLayout* formConvertToPDF::createFields() {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);

    // Creates a labelled box and stores both pointers through the reference parameters, so each
    // call sets two members. The order of the calls gives the order of the rows, and the order of
    // creation also gives the Tab order.
    auto addRow = [&](QLabel*& label, const QString& labelName, const QString& caption,
                      QLineEdit*& box, const QString& boxName) {
        box = newTextBox(boxName, this);
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        label->setBuddy(box);
        form->addRow(label, box);
    };
    addRow(lblAuthor, QStringLiteral("lblAuthor"), QStringLiteral("Author Name:"), txtAuthor,
           QStringLiteral("txtAuthor"));
    addRow(lblCreator, QStringLiteral("lblCreator"), QStringLiteral("Creator:"), txtCreator,
           QStringLiteral("txtCreator"));
    addRow(lblKeyword, QStringLiteral("lblKeyword"), QStringLiteral("Keywords:"), txtKeywords,
           QStringLiteral("txtKeywords"));
    addRow(lblSubject, QStringLiteral("lblSubject"), QStringLiteral("Subject:"), txtSubject,
           QStringLiteral("txtSubject"));
    addRow(lblTitle, QStringLiteral("lblTitle"), QStringLiteral("Title"), txtTitle,
           QStringLiteral("txtTitle"));
    addRow(lblFilename, QStringLiteral("lblFilename"), QStringLiteral("Input File:"), txtFilename,
           QStringLiteral("txtFilename"));

    // Created between the two file rows so that Tab reaches it right after the input box. The two
    // Browse buttons have different access keys, B here and O for the output.
    btnOpen = newButton(QStringLiteral("btnOpen"), QStringLiteral("&Browse.."), this);
    btnOpen->setAccessibleDescription(tr("Choose the input file"));
    auto* openRow = new QHBoxLayout;
    openRow->addStretch();
    openRow->addWidget(btnOpen);
    form->addRow(QString(), openRow);

    addRow(lblOutputFile, QStringLiteral("lblOutputFile"), QStringLiteral("Output File:"),
           txtOutputFile, QStringLiteral("txtOutputFile"));

    cmbFont = newList(QStringLiteral("cmbFont"), tr("Font"), {}, this);
    cmbFontSize = newList(QStringLiteral("cmbFontSize"), tr("Font size"), {}, this);
    cmbRotation = newList(QStringLiteral("cmbRotation"), tr("Page rotation"), {}, this);
    cmbPageSize = newList(QStringLiteral("cmbPageSize"), tr("Page size"), {}, this);
    btnSave = newButton(QStringLiteral("btnSave"), QStringLiteral("Br&owse.."), this);
    btnSave->setAccessibleDescription(tr("Choose the output file"));
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(6);
    for (QComboBox* list : {cmbFont, cmbFontSize, cmbRotation, cmbPageSize})
        listRow->addWidget(list);
    // The stretch takes the spare width: the lists stay left and the button goes to the right
    // edge.
    listRow->addStretch();
    listRow->addWidget(btnSave);
    form->addRow(QString(), listRow);
    return form;
}

QLayout* formConvertToPDF::createButtons() {
    btnConvert = newButton(QStringLiteral("btnConvert"), QStringLiteral("&Produce PDF"), this);
    btnConvert->setDefault(true);
    btnClose = newButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch();
    row->addWidget(btnConvert);
    row->addWidget(btnClose);
    return row;
}

// Meant to run once, since addItems() appends and a second call would double the entries.
void formConvertToPDF::fillLists() {
    cmbFont->addItems(ConverterChoices::fontItems());
    cmbFontSize->addItems(ConverterChoices::fontSizeItems());
    cmbRotation->addItems(ConverterChoices::rotationItems());
    cmbPageSize->addItems(ConverterChoices::pageSizeItems());
}

// Takes a snapshot of the controls, with the texts exactly as typed. A list without a selection
// gives an empty text, which the number parsing reads as 0.
ConverterChoices formConvertToPDF::choices() const {
    ConverterChoices choices;
    choices.author = txtAuthor->text();
    choices.creator = txtCreator->text();
    choices.keywords = txtKeywords->text();
    choices.subject = txtSubject->text();
    choices.title = txtTitle->text();
    choices.inputFile = txtFilename->text();
    choices.outputFile = txtOutputFile->text();
    choices.font = cmbFont->currentText();
    choices.fontSize = cmbFontSize->currentText();
    choices.rotation = cmbRotation->currentText();
    choices.pageSize = cmbPageSize->currentText();
    return choices;
}

void formConvertToPDF::setChoices(const ConverterChoices& choices) {
    txtAuthor->setText(choices.author);
    txtCreator->setText(choices.creator);
    txtKeywords->setText(choices.keywords);
    txtSubject->setText(choices.subject);
    txtTitle->setText(choices.title);
    txtFilename->setText(choices.inputFile);
    txtOutputFile->setText(choices.outputFile);
    selectItem(cmbFont, choices.font);
    selectItem(cmbFontSize, choices.fontSize);
    selectItem(cmbRotation, choices.rotation);
    selectItem(cmbPageSize, choices.pageSize);
}

bool formConvertToPDF::eventFilter(QObject* watched, QEvent* event) {
    // A click places the caret after the focus arrives, so select once it has.
    if (event->type() == QEvent::FocusIn) {
        // The box is the timer's context object, so nothing runs if it is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // The event is passed on rather than consumed, because the box still has to handle its own
    // focus.
    return QDialog::eventFilter(watched, event);
}

void formConvertToPDF::browseInput() {
    platform::FileRequest request;
    request.title = QStringLiteral("Select a text file");
    request.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    const QString path = platform::prompt().openFile(this, request);
    // An empty path changes nothing; a chosen one also replaces an output name typed earlier.
    if (path.isEmpty())
        return;
    txtFilename->setText(path);
    txtOutputFile->setText(ConverterChoices::browsedOutputName(path));
}

void formConvertToPDF::browseOutput() {
    platform::FileRequest request;
    request.title = QStringLiteral("Save PDF As");
    request.filter = QStringLiteral("Portable Document Format files (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = platform::prompt().saveFile(this, request);
    if (!path.isEmpty())
        txtOutputFile->setText(path);
}

// Returns whether there was a command file to convert, not whether the conversion worked; that is
// in `succeeded`.
bool formConvertToPDF::convertCommandFile() {
    if (!fileExists(commandfile))
        return false;
    produce();
    return true;
}

bool formConvertToPDF::produce() {
    // Cleared first, so the early return for missing names does not leave the result of an earlier
    // run.
    succeeded = false;
    // One reading serves the check, the job and the final question, so they agree on the file
    // names.
    const ConverterChoices current = choices();
    if (!current.hasFileNames()) {
        platform::messageBox(this, QStringLiteral("Please specify file names."));
        return false;
    }
    const pdf::MessageSink report = [this](const std::string& message) {
        // QString::fromStdString() expects UTF-8, hence the conversion of the message.
        platform::messageBox(this, QString::fromStdString(encoding::toUtf8(message)));
    };
    succeeded = pdf::ConvertToPDF(pathBytes(current.inputFile), pathBytes(current.outputFile),
                                  current.toConversionSettings(platform::clock().now()), report);
    // The test is on the command file, not on the input box, so the window closes even after a
    // failure or when another input was chosen.
    if (fileExists(commandfile))
        close();
    else if (succeeded)
        askToOpen(current.outputFile);
    return succeeded;
}

// Reached only after a successful conversion; an answer other than Yes just returns to the window.
void formConvertToPDF::askToOpen(const QString& pdfPath) {
    const platform::MsgAnswer answer = platform::messageBox(
        this, QStringLiteral("PDF file is done.\n\nDo you want to open the generated PDF file?"),
        platform::MsgButtons::YesNo, platform::MsgIcon::Question, QString(), 1);
    if (answer == platform::MsgAnswer::Yes)
        platform::shell().open(pdfPath, platform::Shell::WindowMode::Normal);
}
