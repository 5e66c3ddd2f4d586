/*
 * Shows the size, counts, dates and attributes of the active document's file in a small dialog.
 * showFileInfo() brings an open window to the front, or builds a new one, lets updatestats() fill
 * it and shows it if that worked. The facts come from two sources: lookup gives what is known of
 * the path, and the document's text box gives the text to count. To get fresh facts, the window
 * has to be closed and opened again.
 */
#include "frmFileInfo.h"

#include "BannerPicture.h"
#include "Clock.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Set only after updatestats() has succeeded, so loaded() never returns a half-filled window. It
// goes back to null when the window is deleted.
QPointer<frmFileInfo> fileInfoWindow;

const QString designDate = QStringLiteral("00.00.0000 00:00:00");

// Ties a check box caption to the bit tested in the file's attributes. The table counts from 0 and
// the boxes from 1, so box 3 takes entry 2, Read Only.
struct AttributeBox {
    const char* caption;
    int bit;
};
// attributes(1) to attributes(7)
const AttributeBox attributeBoxes[] = {
    {"Hidden", FileInfo::Hidden},         {"System", FileInfo::System},
    {"Read Only", FileInfo::ReadOnly},    {"Archive", FileInfo::Archive},
    {"Temporary", FileInfo::Temporary},   {"Normal", FileInfo::Normal},
    {"Compressed", FileInfo::Compressed},
};

QLabel* valueLabel(const QString& designText, const QString& description) {
    auto* label = new QLabel(designText);
    label->setAccessibleDescription(description);
    return label;
}

} // namespace

// A standard exception from this call ends in the error message of showFileInfo(). That includes
// calling it while empty, which throws std::bad_function_call.
std::function<FileInfo(const QString&)> frmFileInfo::lookup = &FileInfo::lookup;

frmFileInfo::frmFileInfo(EditorFrame* mdi)
    : QDialog(mdi, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      main(mdi) {
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(QStringLiteral("File Info"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picBorder = new BannerPicture(QStringLiteral("Quillo File Info"));
    lblFilename = valueLabel(QStringLiteral("Filename"), QStringLiteral("Full file name"));
    lblFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An explicit minimum replaces the label's own, which grows with its text, so a long path is
    // cut off instead of pushing the layout wider. The tooltip holds the whole path.
    lblFilename->setMinimumWidth(10);

    auto* statistics = new QGroupBox(QStringLiteral("Statistics:"));
    auto* statisticsRows = new QFormLayout(statistics);
    lblSize = valueLabel(QStringLiteral("FileSize"), QStringLiteral("Size"));
    lblCharacters = valueLabel(QStringLiteral("Characters"), QStringLiteral("Characters"));
    lblWords = valueLabel(QStringLiteral("Characters"), QStringLiteral("Words"));
    lblLines = valueLabel(QStringLiteral("Lines"), QStringLiteral("Lines"));
    statisticsRows->addRow(QStringLiteral("Size:"), lblSize);
    statisticsRows->addRow(QStringLiteral("Characters:"), lblCharacters);
    statisticsRows->addRow(QStringLiteral("Words:"), lblWords);
    statisticsRows->addRow(QStringLiteral("Lines:"), lblLines);

    auto* dates = new QGroupBox(QStringLiteral("Dates:"));
    auto* dateRows = new QFormLayout(dates);
    const char* dateCaptions[] = {"Created:", "Last Modified:", "Last Accessed:"};
    for (int i = 0; i < 3; ++i) {
        lbldate[i] = valueLabel(designDate, QString::fromLatin1(dateCaptions[i]).chopped(1));
        lbldate[i]->setMinimumWidth(
            lbldate[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 ")));
        dateRows->addRow(QString::fromLatin1(dateCaptions[i]), lbldate[i]);
    }

    auto* attributeFrame = new QGroupBox(QStringLiteral("Attributes:"));
    auto* attributeGrid = new QGridLayout(attributeFrame);
    for (int i = 1; i <= 7; ++i) {
        attributes[i] = new QCheckBox(QString::fromLatin1(attributeBoxes[i - 1].caption));
        // The boxes ignore the mouse, so a click cannot change a tick, yet they are not greyed as
        // disabled boxes would be. The event filter deals with keyboard focus.
        attributes[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        attributes[i]->installEventFilter(this);
        // Two boxes to a row: box 2 goes to row 0, column 1, and box 7 to row 3, column 0.
        attributeGrid->addWidget(attributes[i], (i - 1) / 2, (i - 1) % 2);
    }

    auto* page = new QWidget;
    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(lblFilename, 0, 0, 1, 2);
    pageLayout->addWidget(statistics, 1, 0);
    pageLayout->addWidget(dates, 1, 1);
    pageLayout->addWidget(attributeFrame, 2, 0, 1, 2);
    sstInfo = new QTabWidget;
    sstInfo->addTab(page, QStringLiteral("Document"));

    cmdOK = new QPushButton(QStringLiteral("&OK"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(cmdOK);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(sstInfo);
    body->addLayout(okRow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);
    // Taken last, when the layout is complete and still holds the placeholder texts. Each
    // dimension is the larger of the two: a hint of 450 by 360 gives 470 by 360.
    setFixedSize(sizeHint().expandedTo(QSize(470, 340)));
}

frmFileInfo* frmFileInfo::loaded() {
    return fileInfoWindow;
}

frmFileInfo* frmFileInfo::showFileInfo(EditorFrame* main) {
    if (fileInfoWindow) {
        fileInfoWindow->raise();
        fileInfoWindow->activateWindow();
        return fileInfoWindow;
    }
    // updatestats() needs an active document, so this test comes before the window is built.
    if (!main->activeDocument()) {
        platform::messageBox(main, QStringLiteral("No Open Documents"), platform::MsgButtons::Ok,
                             platform::MsgIcon::Information, SettingsStore::AppTitle);
        return nullptr;
    }
    auto* window = new frmFileInfo(main);
    try {
        window->updatestats();
    } catch (const std::exception&) {
        // Only this window goes: the documents and their unsaved changes stay.
        platform::messageBox(main, QStringLiteral("An error has occured!"),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             SettingsStore::AppTitle);
        // The window was never shown, so no closing will delete it and it has to go by hand.
        delete window;
        return nullptr;
    }
    fileInfoWindow = window;
    window->show();
    window->raise();
    window->activateWindow();
    window->cmdOK->setFocus();
    return window;
}

// The lookup knows just the path, while lines, words and characters are counted in the open text,
// so unsaved changes can make the size disagree with the counts. The document's caption serves as
// the path.
void frmFileInfo::updatestats() {
    DocumentWindow* document = main->activeDocument();
    const QString path = document->caption();
    const FileInfo facts = lookup(path);
    RichTextBox* text = document->Text1;
    lblFilename->setText(path);
    lblFilename->setToolTip(QStringLiteral("Full Filename: ") + path);
    lblLines->setText(QString::number(text->GetLineCount()));
    lblSize->setText(QString::number(facts.size) + QStringLiteral(" Bytes"));
    const QString whole = text->Text();
    const QString lineBreak = text->fileType() == RichTextBox::rtfText
                                  ? text->fileFormat().lineBreak()
                                  : QStringLiteral("\n"); // a paragraph mark
    lblCharacters->setText(QString::number(FileInfo::characterCount(whole, lineBreak)));
    lblWords->setText(QString::number(FileInfo::wordCount(whole)));
    // A missing creation date is shown as the current time, whereas a missing modified or accessed
    // date leaves the placeholder 00.00.0000 00:00:00 on show.
    lbldate[0]->setText(facts.created.isValid() ? FileInfo::dateTimeText(facts.created)
                                                : FileInfo::nowText(platform::clock().now()));
    if (facts.modified.isValid())
        lbldate[1]->setText(FileInfo::dateTimeText(facts.modified));
    if (facts.accessed.isValid())
        lbldate[2]->setText(FileInfo::dateText(facts.accessed));
    for (int i = 1; i <= 7; ++i)
        attributes[i]->setChecked(facts.attributes & attributeBoxes[i - 1].bit);
}

// The boxes only show: focus passes on to OK.
bool frmFileInfo::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing to a check box sends the focus on to OK, so the keyboard cannot toggle a tick
    // either. The event is not swallowed but goes on to the base class.
    if (event->type() == QEvent::FocusIn && watched != cmdOK)
        cmdOK->setFocus();
    return QDialog::eventFilter(watched, event);
}
