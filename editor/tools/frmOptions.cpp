/*
 * Builds the options dialog and moves one set of preferences between storage, controls and open
 * documents. The constructor builds the four tabs, then loads the settings into `options` and
 * shows them. Colour and font choices go straight into `options` as they are made, while the check
 * boxes and the tab size are read back by takeControls on OK. cmdOK_Click then stores the set,
 * passes it to applyToDocument for every open document and closes. The widget arrays share their
 * index with the arrays in OptionSettings, which is what ties a value to its control.
 */
#include "frmOptions.h"

#include "AppPaths.h"
#include "BannerPicture.h"
#include "ColorSetting.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "FileAssociations.h"
#include "GutterPicture.h"
#include "Prompt.h"
#include "RichTextBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by OptionSettings::Color, as is colorNames below, so both must list their entries in the
// enum's order. A shorter list still compiles and leaves null pointers at the end; a longer one is
// a compile error.
const char* const colorCaptions[OptionSettings::ColorCount] = {"Background",
                                                               "Text",
                                                               "line number background",
                                                               "line number text",
                                                               "Active line Background",
                                                               "Active line text"};
const char* const colorNames[OptionSettings::ColorCount] = {
    "picBackColor",   "picText",           "picLineNumBack",
    "picLineNumText", "picActiveLineBack", "picActiveLineText"};

// Works on a copy of the palette, so the other roles keep their colours. A child widget paints its
// Window role only when autoFillBackground is on, which is why the labels and panels passed here
// switch it on.
void setBackground(QWidget* widget, const QColor& color) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, color);
    widget->setPalette(colours);
}

void setForeground(QWidget* widget, const QColor& color) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    widget->setPalette(colours);
}

// The box is returned without a parent; it gets one, and with it an owner, when the caller adds it
// to a tab's layout.
QCheckBox* checkBox(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Order matters here: the tab functions fill the widget pointers and arrays, and showValues writes
// through them without null checks, so every tab must be built before it is called. Most widgets
// start without a parent and are adopted through the layouts, so the dialog deletes them.
frmOptions::frmOptions(EditorFrame* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main(owner) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto* picBorder = new BannerPicture(QStringLiteral("Quillo Options"));
    QFont bannerFont(QStringLiteral("Arial"));
    bannerFont.setPointSizeF(14.25);
    bannerFont.setBold(true);
    picBorder->setFont(bannerFont);
    setForeground(picBorder, QColor(0xE0, 0xE0, 0xE0));
    picBorder->setFixedWidth(QFontMetrics(bannerFont).height() + 12);

    sstTabs = new QTabWidget;
    sstTabs->setObjectName(QStringLiteral("sstTabs"));
    sstTabs->addTab(appearanceTab(), QStringLiteral("Apperance"));
    sstTabs->addTab(docDefaultsTab(), QStringLiteral("Doc Defaults"));
    sstTabs->addTab(colorsTab(), QStringLiteral("Colors"));
    sstTabs->addTab(associationsTab(), QStringLiteral("Accosiations"));
    // Tab indexes start at 0, so 3 opens the dialog on the fourth tab added, the file
    // associations. Adding or reordering tabs changes which page this shows.
    sstTabs->setCurrentIndex(3);

    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(sstTabs, 1);
    body->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    layout->addWidget(picBorder);
    layout->addLayout(body, 1);

    options = OptionSettings::load();
    showValues();
}

// One dialog at a time: a second would write back, on its OK, the values
// it showed before the first one's OK.
frmOptions* frmOptions::showOptions(EditorFrame* owner) {
    // The QPointer turns null when the dialog is deleted, and WA_DeleteOnClose deletes it after
    // OK, Cancel or the close button, so the next call builds a fresh dialog with newly loaded
    // settings. While one is open, `owner` is not used.
    static QPointer<frmOptions> open;
    if (!open) {
        open = new frmOptions(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmOptions* dialog = open;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// ---------------------------------------------------------------- tabs

QWidget* frmOptions::appearanceTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    chkLineNr = checkBox("chkLineNr", QStringLiteral("Show Line Numbers"));
    auto* Label5 = new QLabel(QStringLiteral("(Slows down performance on large files)"));
    Label5->setObjectName(QStringLiteral("Label5"));
    switchBoxes[OptionSettings::LineNumbers] = chkLineNr;
    switchBoxes[OptionSettings::ToolBar] = checkBox("chkToolBar", QStringLiteral("Show Toolbar"));
    switchBoxes[OptionSettings::DocumentTabs] =
        checkBox("chkDocumentTabs", QStringLiteral("Show Document Tabs"));
    switchBoxes[OptionSettings::StatusBar] =
        checkBox("chkStatusBar", QStringLiteral("Show Statusbar"));
    switchBoxes[OptionSettings::SideBar] = checkBox("chkSideBar", QStringLiteral("Show Sidebar"));
    grid->addWidget(chkLineNr, 0, 0);
    grid->addWidget(Label5, 0, 1);
    // The enum value serves as both array index and grid row, so ToolBar to SideBar must stay a
    // run of switches whose boxes are created above. A switch from the next tab inside that run
    // would still be null here, because docDefaultsTab runs later.
    for (int i = OptionSettings::ToolBar; i <= OptionSettings::SideBar; ++i)
        grid->addWidget(switchBoxes[size_t(i)], i, 0, 1, 2);
    grid->setRowStretch(OptionSettings::SideBar + 1, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget* frmOptions::docDefaultsTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    chkLineWrap = checkBox("chkLineWrap", QStringLiteral("Word Wrap"));
    switchBoxes[OptionSettings::LineWrap] = chkLineWrap;
    auto* fontCaption = new QLabel(QStringLiteral("Default Document Font:"));
    lblFontAttributes = new QLabel;
    lblFontAttributes->setObjectName(QStringLiteral("lblFontAttributes"));
    lblFontAttributes->setAccessibleDescription(QStringLiteral("Default document font"));
    lblFontAttributes->setAutoFillBackground(true);
    lblFontAttributes->setFrameShape(QFrame::Box);
    setBackground(lblFontAttributes, Qt::white);
    setForeground(lblFontAttributes, Qt::black);
    cmdBrowseFont = new QPushButton(QStringLiteral("..."));
    cmdBrowseFont->setObjectName(QStringLiteral("cmdBrowseFont"));
    cmdBrowseFont->setAccessibleName(QStringLiteral("Choose the default document font"));
    cmdBrowseFont->setFixedWidth(32);
    connect(cmdBrowseFont, &QPushButton::clicked, this, &frmOptions::cmdBrowseFont_Click);
    auto* tabCaption = new QLabel(QStringLiteral("Tab Size:"));
    txtTabSize = new QLineEdit(QStringLiteral("4"));
    txtTabSize->setObjectName(QStringLiteral("txtTabSize"));
    txtTabSize->setEnabled(false);
    txtTabSize->setFixedWidth(40);
    tabCaption->setBuddy(txtTabSize);
    hssTabSize = new QScrollBar(Qt::Horizontal);
    hssTabSize->setObjectName(QStringLiteral("hssTabSize"));
    hssTabSize->setAccessibleName(QStringLiteral("Tab size"));
    // setValue clamps to this range and takeControls reads the size back from the bar, so a loaded
    // size of 20 would be stored as 16 on OK. The bar and the field are both disabled, so the user
    // sees the size but cannot change it here.
    hssTabSize->setRange(1, 16);
    hssTabSize->setEnabled(false);
    grid->addWidget(chkLineWrap, 0, 0, 1, 3);
    grid->addWidget(fontCaption, 1, 0, 1, 3);
    grid->addWidget(lblFontAttributes, 2, 0, 1, 2);
    grid->addWidget(cmdBrowseFont, 2, 2);
    grid->addWidget(tabCaption, 3, 0);
    grid->addWidget(txtTabSize, 3, 1, Qt::AlignLeft);
    grid->addWidget(hssTabSize, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget* frmOptions::colorsTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    for (int i = 0; i < OptionSettings::ColorCount; ++i) {
        auto* box = new QLabel;
        box->setObjectName(QString::fromLatin1(colorNames[i]));
        box->setFixedSize(28, 18);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        box->setCursor(Qt::PointingHandCursor);
        box->setAccessibleName(QString::fromLatin1(colorCaptions[i]) + QStringLiteral(" colour"));
        // A QLabel has no clicked signal, so the dialog watches each colour box and eventFilter
        // turns a mouse release into colorBox_Click.
        box->installEventFilter(this);
        colorBoxes[size_t(i)] = box;
        auto* caption = new QLabel(QString::fromLatin1(colorCaptions[i]));
        caption->setBuddy(box);
        // Three rows for each pair of columns, box then caption: i = 4 gives row 4 % 3 = 1 and
        // column (4 / 3) * 2 = 2, with its caption in column 3.
        grid->addWidget(box, i % 3, (i / 3) * 2);
        grid->addWidget(caption, i % 3, (i / 3) * 2 + 1);
    }
    chkEnableLineColoring =
        checkBox("chkEnableLineColoring", QStringLiteral("Enable active line coloring"));
    // clicked comes from the user and not from setChecked, so filling the control in showValues
    // does not run the handler; refreshPreview sets the highlight's visibility in that case.
    connect(chkEnableLineColoring, &QCheckBox::clicked, this,
            &frmOptions::chkEnableLineColoring_Click);
    cmdUseDefault = new QPushButton(QStringLiteral("Use Defaults"));
    cmdUseDefault->setObjectName(QStringLiteral("cmdUseDefault"));
    connect(cmdUseDefault, &QPushButton::clicked, this, &frmOptions::cmdUseDefault_Click);
    grid->addWidget(chkEnableLineColoring, 3, 0, 1, 3);
    grid->addWidget(cmdUseDefault, 3, 3, Qt::AlignRight);
    grid->addWidget(previewBox(), 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return tab;
}

// A miniature document: gutter with numbers, text, and the active line over
// its second line.
QWidget* frmOptions::previewBox() {
    auto* frame = new QGroupBox(QStringLiteral("Preview"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(8);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    picPWLinenum = new QWidget;
    picPWLinenum->setObjectName(QStringLiteral("picPWLinenum"));
    picPWLinenum->setAutoFillBackground(true);
    picPWLinenum->setFixedWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("100")) + 4);
    QStringList numbers;
    for (int n = 1; n <= 10; ++n)
        numbers << QString::number(n);
    lblPWLineNum = new QLabel(numbers.join(QLatin1Char('\n')), picPWLinenum);
    lblPWLineNum->setObjectName(QStringLiteral("lblPWLineNum"));
    lblPWLineNum->setFont(font);
    lblPWLineNum->move(2, 2);
    // The number label sits in no layout, so the gutter would not grow to hold it. Its size hint,
    // taken after the font is set, gives the height, plus 2 pixels above and below.
    picPWLinenum->setFixedHeight(lblPWLineNum->sizeHint().height() + 4);
    picPWBackColor = new QWidget;
    picPWBackColor->setObjectName(QStringLiteral("picPWBackColor"));
    picPWBackColor->setAutoFillBackground(true);
    lblPWText = new QLabel(QStringLiteral("mode con codepage prepare=((850)\n"
                                          "mode con codepage select=850\n"
                                          "keyb no,,C:\\WINDOWS\\COMMAND\\keyboard.sys\n"
                                          "C:\\MOUSE.COM\n"
                                          "doskey"),
                           picPWBackColor);
    lblPWText->setObjectName(QStringLiteral("lblPWText"));
    lblPWText->setFont(font);
    lblPWText->move(4, 2);
    // Repeats the second line of lblPWText word for word. Created later under the same parent, it
    // is stacked above that label, so it covers the line in the active colours, and hiding it
    // uncovers the plain line.
    lblPWHLLine = new QLabel(QStringLiteral("mode con codepage select=850"), picPWBackColor);
    lblPWHLLine->setObjectName(QStringLiteral("lblPWHLLine"));
    lblPWHLLine->setFont(font);
    lblPWHLLine->setAutoFillBackground(true);
    lblPWHLLine->setGeometry(4, 2 + lineHeight, 400, lineHeight);
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(0);
    row->addWidget(picPWLinenum);
    row->addWidget(picPWBackColor, 1);
    return frame;
}

QWidget* frmOptions::associationsTab() {
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    auto* caption =
        new QLabel(QStringLiteral("The following filetypes can be assosiated with Quillo"));
    // Ordinary check boxes: a screen reader can tick each one.
    lstFileTypes = new QFrame;
    lstFileTypes->setObjectName(QStringLiteral("lstFileTypes"));
    lstFileTypes->setAccessibleName(QStringLiteral("File types"));
    lstFileTypes->setFrameShape(QFrame::StyledPanel);
    lstFileTypes->setAutoFillBackground(true);
    lstFileTypes->setBackgroundRole(QPalette::Base);
    auto* list = new QVBoxLayout(lstFileTypes);
    // Box i stands for FileAssociations::types().at(i) and for options.associations[i];
    // showValues, takeControls and Command1_Click rely on that order. at() requires types() to
    // hold at least FileTypeCount entries.
    for (int i = 0; i < OptionSettings::FileTypeCount; ++i) {
        fileTypeBoxes[size_t(i)] = new QCheckBox(FileAssociations::types().at(i).caption);
        list->addWidget(fileTypeBoxes[size_t(i)]);
    }
    list->addStretch();
    caption->setBuddy(fileTypeBoxes[0]);
    Command1 = new QPushButton(QStringLiteral("&Assosiate"));
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    column->addWidget(caption);
    column->addWidget(lstFileTypes, 1);
    column->addWidget(Command1, 0, Qt::AlignRight);
    return tab;
}

// ---------------------------------------------------------------- values

void frmOptions::showValues() {
    for (int i = 0; i < OptionSettings::SwitchCount; ++i)
        switchBoxes[size_t(i)]->setChecked(options.switches[size_t(i)]);
    hssTabSize->setValue(options.tabSize);
    txtTabSize->setText(QString::number(options.tabSize));
    chkEnableLineColoring->setChecked(options.activeLineColoring);
    for (int i = 0; i < OptionSettings::FileTypeCount; ++i)
        fileTypeBoxes[size_t(i)]->setChecked(options.associations[size_t(i)]);
    lblFontAttributes->setText(options.fontDescription());
    refreshPreview();
}

// The check boxes and the file list into the values; colours and font follow
// their handlers as they change.
void frmOptions::takeControls() {
    for (int i = 0; i < OptionSettings::SwitchCount; ++i)
        options.switches[size_t(i)] = switchBoxes[size_t(i)]->isChecked();
    options.tabSize = hssTabSize->value();
    options.activeLineColoring = chkEnableLineColoring->isChecked();
    for (int i = 0; i < OptionSettings::FileTypeCount; ++i)
        options.associations[size_t(i)] = fileTypeBoxes[size_t(i)]->isChecked();
}

// Repaints the colour boxes and the miniature document from `options`. It has to follow every
// change to options.colors, since nothing else here carries a new colour to the widgets.
void frmOptions::refreshPreview() {
    const auto color = [this](OptionSettings::Color which) {
        return ColorSetting::toColor(options.colors[which]);
    };
    for (int i = 0; i < OptionSettings::ColorCount; ++i)
        setBackground(colorBoxes[size_t(i)], color(OptionSettings::Color(i)));
    setForeground(lblPWLineNum, color(OptionSettings::LineNumText));
    setBackground(picPWLinenum, color(OptionSettings::LineNumBack));
    setBackground(picPWBackColor, color(OptionSettings::BackColor));
    setForeground(lblPWText, color(OptionSettings::TextColor));
    setBackground(lblPWHLLine, color(OptionSettings::ActiveLineBack));
    setForeground(lblPWHLLine, color(OptionSettings::ActiveLineText));
    // Asks the check box, not options.activeLineColoring, because that field is updated by
    // takeControls on OK and may be out of date while the dialog is open.
    lblPWHLLine->setVisible(chkEnableLineColoring->isChecked());
}

// ---------------------------------------------------------------- handlers

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < OptionSettings::ColorCount; ++i)
            if (watched == colorBoxes[size_t(i)]) {
                colorBox_Click(OptionSettings::Color(i));
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// `color` goes in as the current choice and comes back as the new one. When chooseColor returns
// false, options.colors is not touched, so box and preview stay as they were. A new colour lives
// in `options` alone until OK.
void frmOptions::colorBox_Click(OptionSettings::Color which) {
    QColor color = ColorSetting::toColor(options.colors[which]);
    if (!platform::prompt().chooseColor(this, QString(), color))
        return;
    options.colors[which] = ColorSetting::fromColor(color);
    refreshPreview();
}

void frmOptions::chkEnableLineColoring_Click() {
    lblPWHLLine->setVisible(chkEnableLineColoring->isChecked());
}

void frmOptions::cmdUseDefault_Click() {
    options.useDefaultColors();
    refreshPreview();
}

void frmOptions::cmdBrowseFont_Click() {
    QFont font(options.fontName);
    font.setPointSizeF(options.fontSize.toDouble() > 0 ? options.fontSize.toDouble() : 8);
    font.setBold(options.fontBold);
    font.setItalic(options.fontItalic);
    if (!platform::prompt().chooseFont(this, QString(), font))
        return;
    if (!font.family().isEmpty())
        options.fontName = font.family();
    options.fontSize = QString::number(font.pointSizeF());
    options.fontBold = font.bold();
    options.fontItalic = font.italic();
    lblFontAttributes->setText(options.fontDescription());
}

// Works at once from the ticks on screen, without waiting for OK, and does not touch `options`;
// the ticks themselves are stored only if OK follows. The list keeps the order of
// FileAssociations::types().
void frmOptions::Command1_Click() {
    QList<bool> ticked;
    for (QCheckBox* box : fileTypeBoxes)
        ticked << box->isChecked();
    FileAssociations(platform::AppPaths::programFolder() + QStringLiteral("/quillo"))
        .associate(ticked);
}

// The order is fixed: takeControls completes `options`, store saves it, and then the documents get
// the same values. accept comes last because it closes the dialog and, with WA_DeleteOnClose,
// leads to its deletion.
void frmOptions::cmdOK_Click() {
    takeControls();
    options.store();
    for (DocumentWindow* document : main->documentWindows())
        applyToDocument(document, options);
    accept();
}

// Static, so it can be used without a dialog; `options` here is the argument, not the member. It
// saves the tag, the caret and the tracking flag, makes its changes, then puts them back, so an
// early return in between would leave tracking switched off.
void frmOptions::applyToDocument(DocumentWindow* document, const OptionSettings& options) {
    RichTextBox* text = document->Text1;
    const QString tag = text->Tag();
    const int caret = text->SelStart();
    const bool tracking = document->history.TrackChanges;
    document->history.TrackChanges = false; // recolouring is not an edit
    text->setBackColor(ColorSetting::toColor(options.colors[OptionSettings::BackColor]));
    // Text without a colour of its own shows the Text colour: all of a plain
    // document (marks included), and the runs a rich text file gave none.
    const QColor textColor = ColorSetting::toColor(options.colors[OptionSettings::TextColor]);
    text->setForeColor(textColor);
    if (text->fileType() == RichTextBox::rtfText) {
        // Rich text is coloured through the selection, so the whole text is selected first, which
        // is why the caret was saved above. The length of a selection is not saved; only its start
        // comes back.
        text->setSelStart(0);
        text->setSelLength(text->TextLen());
        text->setSelColor(textColor);
    }
    // Arial stands in when no family is stored, and 8 points when the size text is empty, not a
    // number or not above zero, the same size cmdBrowseFont_Click starts from.
    QFont font(options.fontName.isEmpty() ? QStringLiteral("Arial") : options.fontName);
    font.setBold(options.fontBold);
    font.setItalic(options.fontItalic);
    const double size = options.fontSize.toDouble();
    font.setPointSizeF(size > 0 ? size : 8);
    document->setDocumentFont(font);
    text->setSelStart(caret);
    // Restored after the colour and font calls, so that whatever they do to the tag is undone;
    // tracking resumes only after that.
    text->setTag(tag);
    document->history.TrackChanges = tracking;
    document->picLines->setColors(
        ColorSetting::toColor(options.colors[OptionSettings::LineNumBack]),
        ColorSetting::toColor(options.colors[OptionSettings::LineNumText]));
    document->DrawLines();
}
