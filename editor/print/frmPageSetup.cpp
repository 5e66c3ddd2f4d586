/*
 * Builds the dialog for margins, orientation, printer and the header and footer templates, working
 * directly on the shared print settings and shared printer of modPrint. Once loading has filled
 * the boxes, a changed margin box leads into makeThumb, whether the change came from a key, an
 * arrow button or code; that redraws the thumbnail and stores the one margin. A change of
 * orientation or printer is followed by reading the paper size back and checking all four margins
 * again. Form_Load has to run before the dialog is shown. Cancel undoes nothing: margins and
 * orientation are already in place, and only the templates wait for OK.
 */
#include "frmPageSetup.h"

#include "BannerPicture.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "MarginRule.h"
#include "PrintSettings.h"
#include "Prompt.h"
#include "Twips.h"
#include "modPrint.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order is shared: pageTab pairs these names with its captions and boxes by index, and
// fillMarginBoxes with its values. The words themselves are the keys that margin() and marginBox()
// compare.
const char* const marginNames[4] = {"Left", "Right", "Top", "Bottom"};
// Twips are 1/1440 inch, so the small page measures about 0.93 by 1.34 inches on screen; landscape
// uses the same size transposed.
const QSize portraitTwips(1335, 1935);
const int shadowOffsetTwips = 110;

// The dotted rectangle of the text area.
class MarginShape : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A one-pixel outline drawn on the full rectangle would put its right and bottom edges just
    // outside the widget, where they are clipped. Taking one pixel off keeps all four sides
    // visible.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A picture of text lines for the text area.
QPixmap textLinesPicture() {
    // The size is only a drawing size: the label that shows the picture scales it to the text
    // area.
    QPixmap picture(120, 160);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 3));
    const int lengths[] = {112, 104, 116, 96, 110, 60, 0, 114, 100, 108, 70};
    int y = 8;
    // Thirteen steps run from y = 8 to y = 152. The zero entry leaves a gap at y = 80, like a
    // break between paragraphs, and the last two steps wrap round to the first two lengths.
    for (int i = 0; y < 156; ++i, y += 12) {
        const int length = lengths[i % 11];
        if (length > 0)
            painter.drawLine(4, y, 4 + length, y);
    }
    return picture;
}

// The settings keep CR LF line ends while the edit box works with LF alone; fromBox turns them
// back on OK.
QString forBox(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromBox(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Gives a reference, so callers assign straight into the shared settings. A name other than the
// first three means the bottom margin, and marginBox falls through in the same way; the two must
// stay in step.
qint16& margin(PrintSettings& settings, const QString& name) {
    if (name == QLatin1String("Left"))
        return settings.gLeftMargin;
    if (name == QLatin1String("Right"))
        return settings.gRightMargin;
    if (name == QLatin1String("Top"))
        return settings.gTopMargin;
    return settings.gBottomMargin;
}

// One millimetre more or less, as the up-down controls and arrow keys give it.
void stepMargin(QLineEdit* box, int step) {
    // The new number goes in through setText, so the box's textChanged signal does the redrawing,
    // checking and storing. A step down from 0 gives -1, is clamped back to 0 and leaves the text
    // alone, so no signal follows.
    const int value = MarginRule::boxNumber(box->text()) + step;
    box->setText(QString::number(std::clamp(value, 0, int(PrintSettings::LargestMargin))));
}

} // namespace

frmPageSetup::frmPageSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* banner = new BannerPicture(QStringLiteral("Quillo Page setup"));
    QFont bannerFont(QStringLiteral("Arial"));
    bannerFont.setPointSizeF(14.25);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    QPalette colours = banner->palette();
    colours.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    banner->setPalette(colours);
    banner->setFixedWidth(QFontMetrics(bannerFont).height() + 12);
    picBorder = banner;

    sstMain = new QTabWidget;
    sstMain->setObjectName(QStringLiteral("sstMain"));
    sstMain->addTab(pageTab(), QStringLiteral("Page"));
    sstMain->addTab(headerFooterTab(), QStringLiteral("Footer/Header"));

    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdPrinter = new QPushButton(QStringLiteral("Printer"));
    cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
    // A push button in a dialog becomes the default while it has the focus. Without this, Enter on
    // the Printer button's neighbours in the focus order could open the printer dialog instead of
    // meaning OK.
    cmdPrinter->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmPageSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmPageSetup::cmdPrinter_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrinter);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(sstMain);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 8, 8);
    outer->addWidget(picBorder);
    outer->addLayout(right);
    // The layout holds the dialog at its size hint, so it cannot be resized and follows its
    // contents when they change.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Creates the controls of the first tab and connects them. No printer is read here; the paper
// size, the real margins and the orientation arrive in Form_Load.
QWidget* frmPageSetup::pageTab() {
    auto* page = new QWidget;
    lblSize = new QLabel(QStringLiteral("Size"));
    lblSize->setObjectName(QStringLiteral("lblSize"));
    lblSize->setAlignment(Qt::AlignCenter);
    lblSize->setAccessibleDescription(QStringLiteral("Paper size"));

    // The thumbnail keeps room for either orientation and its shadow.
    const int longSide = Twips::toPixels(this, portraitTwips.height() + shadowOffsetTwips);
    // Square, because the long side may lie either way. It has no layout: sizeThumb places the
    // page and its shadow by hand.
    thumbArea = new QWidget;
    thumbArea->setFixedSize(longSide + 8, longSide + 8);
    // Siblings created later lie on top, so the shadow has to be made before the page. For the
    // same reason the text picture comes before the dotted frame.
    picShadow = new QWidget(thumbArea);
    picShadow->setObjectName(QStringLiteral("picShadow"));
    picShadow->setAutoFillBackground(true);
    QPalette grey = picShadow->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picShadow->setPalette(grey);
    picThumb = new QWidget(thumbArea);
    picThumb->setObjectName(QStringLiteral("picThumb"));
    picThumb->setAccessibleName(QStringLiteral("Page thumbnail"));
    picThumb->setAutoFillBackground(true);
    QPalette white = picThumb->palette();
    white.setColor(QPalette::Window, Qt::white);
    picThumb->setPalette(white);
    imgText = new QLabel(picThumb);
    imgText->setObjectName(QStringLiteral("imgText"));
    imgText->setPixmap(textLinesPicture());
    imgText->setScaledContents(true);
    shpMarg = new MarginShape(picThumb);
    shpMarg->setObjectName(QStringLiteral("shpMarg"));

    auto* margins = new QGroupBox(QStringLiteral("Margins (millimeters)"));
    auto* grid = new QGridLayout(margins);
    const char* captions[4] = {"Left:", "Right:", "Top:", "Bottom:"};
    // Addresses of the member pointers, so the loop can fill the four fields that the other
    // methods use.
    QLineEdit** boxes[4] = {&txtLeftMargin, &txtRightMargin, &txtTopMargin, &txtBottomMargin};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(marginNames[i]);
        // The starting text goes in before textChanged is connected. makeThumb reads all four
        // boxes, and on the first pass three of them do not exist yet.
        auto* box = new QLineEdit(QStringLiteral("25"));
        box->setObjectName(QStringLiteral("txt%1Margin").arg(name));
        box->setMaximumWidth(56);
        box->installEventFilter(this);
        *boxes[i] = box;
        auto* caption = new QLabel(QString::fromLatin1(captions[i]));
        caption->setBuddy(box);
        // The up-down control beside the box: one millimetre a click.
        auto* upDown = new QWidget;
        upDown->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        auto* arrows = new QVBoxLayout(upDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        for (int step : {1, -1}) {
            auto* arrow = new QToolButton;
            arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            // Holding the arrow down repeats the click, and each repeat stores a margin and
            // redraws the thumbnail.
            arrow->setAutoRepeat(true);
            arrow->setFixedSize(18, 11);
            const QString direction = QString::fromLatin1(step > 0 ? "Up" : "Down");
            arrow->setAccessibleName(QStringLiteral("%1 margin %2").arg(name, direction.toLower()));
            arrow->setObjectName(QStringLiteral("UpDown%1").arg(i + 1) + direction);
            connect(arrow, &QToolButton::clicked, this, [box, step] { stepMargin(box, step); });
            arrows->addWidget(arrow);
        }
        UpDown[i] = upDown;
        grid->addWidget(caption, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(upDown, i, 2);
        // The name is captured by value because the loop's string is gone when the signal arrives.
        // It tells makeThumb which margin to check and store.
        connect(box, &QLineEdit::textChanged, this, [this, name] { makeThumb(name); });
    }

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    optPortrait = new QRadioButton(QStringLiteral("P&ortrait"));
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optPortrait->setChecked(true);
    optLandscape = new QRadioButton(QStringLiteral("L&andscape"));
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    auto* choices = new QVBoxLayout(orientation);
    choices->addWidget(optPortrait);
    choices->addWidget(optLandscape);
    // Changing the choice toggles both buttons, one off and one on; testing for on makes the
    // change run once. The flag keeps the change that Form_Load makes itself from being written to
    // the printer.
    connect(optPortrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on && orientationEvents)
            chooseOrientation(false);
    });
    connect(optLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on && orientationEvents)
            chooseOrientation(true);
    });

    auto* left = new QVBoxLayout;
    left->addWidget(lblSize);
    left->addWidget(thumbArea, 0, Qt::AlignHCenter);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(margins);
    right->addWidget(orientation);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    lblSize->setMinimumWidth(thumbArea->width() + 40);
    return page;
}

QWidget* frmPageSetup::headerFooterTab() {
    auto* page = new QWidget;
    txtHeader = new QPlainTextEdit;
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    // Tab moves to the next control instead of putting a tab character into the template.
    txtHeader->setTabChangesFocus(true);
    txtFooter = new QPlainTextEdit;
    txtFooter->setObjectName(QStringLiteral("txtFooter"));
    txtFooter->setTabChangesFocus(true);
    auto* header = new QLabel(QStringLiteral("Page Header"));
    header->setBuddy(txtHeader);
    auto* footer = new QLabel(QStringLiteral("Page Footer"));
    footer->setBuddy(txtFooter);
    // Room for a few lines each, so both tabs keep the dialog small.
    const int boxHeight = txtHeader->fontMetrics().lineSpacing() * 4 + 12;
    txtHeader->setFixedHeight(boxHeight);
    txtFooter->setFixedHeight(boxHeight);
    auto* legend = new QGridLayout;
    const char* lines[] = {"^N = Document Name", "^P = Document Name and Path", "^D = Todays Date",
                           "^T = Current Time"};
    // Fills the two-row grid column by column: name and path on the left, date and time on the
    // right.
    for (int i = 0; i < 4; ++i)
        legend->addWidget(new QLabel(QString::fromLatin1(lines[i])), i % 2, i / 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(header);
    layout->addWidget(txtHeader);
    layout->addWidget(footer);
    layout->addWidget(txtFooter);
    layout->addLayout(legend);
    layout->addStretch();
    return page;
}

// Loading comes before exec, so a missing printer or a margin that needs adjusting is reported
// before the page setup window appears.
void frmPageSetup::showModal(DocumentWindow* document) {
    frmPageSetup setup(EditorFrame::instance() ? static_cast<QWidget*>(EditorFrame::instance())
                                               : static_cast<QWidget*>(document));
    setup.Form_Load();
    const PrintSettings& settings = modPrint::settings();
    // The boxes show the templates with their ^ codes as stored; the codes are replaced only when
    // print text is composed.
    setup.txtHeader->setPlainText(forBox(settings.Header));
    setup.txtFooter->setPlainText(forBox(settings.Footer));
    setup.exec();
}

QLineEdit* frmPageSetup::marginBox(const QString& name) const {
    if (name == QLatin1String("Left"))
        return txtLeftMargin;
    if (name == QLatin1String("Right"))
        return txtRightMargin;
    if (name == QLatin1String("Top"))
        return txtTopMargin;
    return txtBottomMargin;
}

// Fills the boxes from the settings. A box whose text does not change sends no signal, so callers
// that need a check or a fresh thumbnail call thumbAll afterwards.
void frmPageSetup::fillMarginBoxes() {
    const PrintSettings& settings = modPrint::settings();
    // Each box's change stores its own margin only: the others keep theirs.
    const qint16 values[4] = {settings.gLeftMargin, settings.gRightMargin, settings.gTopMargin,
                              settings.gBottomMargin};
    for (int i = 0; i < 4; ++i)
        marginBox(QString::fromLatin1(marginNames[i]))->setText(QString::number(values[i]));
}

// Each pass checks and stores just the margin it names, so it takes four passes to cover them all,
// although every pass redraws the whole thumbnail.
void frmPageSetup::thumbAll() {
    for (const char* name : marginNames)
        makeThumb(QString::fromLatin1(name));
}

// Has to run before makeThumb when the orientation changes, since makeThumb scales the margins to
// the size the page has at that moment.
void frmPageSetup::sizeThumb(bool landscape) {
    const QSize twips = landscape ? portraitTwips.transposed() : portraitTwips;
    const QSize size(Twips::toPixels(this, twips.width()), Twips::toPixels(this, twips.height()));
    const int shadow = Twips::toPixels(this, shadowOffsetTwips);
    // Page and shadow are centred as one block, so the page itself sits half a shadow offset up
    // and to the left of the middle.
    const int left = thumbArea->width() / 2 - (size.width() + shadow) / 2;
    const int top = thumbArea->height() / 2 - (size.height() + shadow) / 2;
    picThumb->setGeometry(left, top, size.width(), size.height());
    picShadow->setGeometry(left + shadow, top + shadow, size.width(), size.height());
}

void frmPageSetup::readPageSize() {
    QPrinter& printer = modPrint::Printer();
    // Zero means there is no usable paper; the label and the page size then keep what they had.
    const int code = modPrint::PaperSize(printer);
    if (code == 0)
        return;
    lblSize->setText(modPrint::PaperSizeName(QString::number(code)));
    const QSize paper = modPrint::paperTwips(printer);
    // The paper comes back as it is turned, so in landscape the width is the longer side. The
    // margin checks depend on this.
    PageHeightMm = MarginRule::pageMm(paper.height());
    PageWidthMm = MarginRule::pageMm(paper.width());
}

void frmPageSetup::Form_Load() {
    // The boxes hold the current margins before anything reads them.
    {
        // With signals running, filling the first box would start a check while the page size is
        // still zero and could overwrite stored margins. The blockers end with this block.
        const QSignalBlocker blocks[4] = {
            QSignalBlocker(txtLeftMargin), QSignalBlocker(txtRightMargin),
            QSignalBlocker(txtTopMargin), QSignalBlocker(txtBottomMargin)};
        fillMarginBoxes();
    }
    QPrinter& printer = modPrint::Printer();
    // The orientation comes from the printer, as the print settings used here hold only margins
    // and templates.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (modPrint::PaperSize(printer) != 0) {
        // An empty printer name stands for output to a PDF file.
        setWindowTitle(printer.printerName().isEmpty() ? QStringLiteral("Print to File (PDF)")
                                                       : printer.printerName());
        readPageSize();
    } else {
        platform::messageBox(this, QStringLiteral("No printer found!"), platform::MsgButtons::Ok,
                             platform::MsgIcon::Critical);
        lblSize->setText(QStringLiteral("No printer found..."));
        imgText->hide();
        optPortrait->setEnabled(false);
        optLandscape->setEnabled(false);
        cmdPrinter->setEnabled(false);
    }
    (landscape ? optLandscape : optPortrait)->setChecked(true);
    // The radio button was set while orientationEvents was still off, so the thumbnail has to be
    // turned here.
    sizeThumb(landscape);
    orientationEvents = true;
    // The page size is known by now. The boxes normally hold these numbers already and stay
    // silent, which leaves the checking to thumbAll.
    fillMarginBoxes();
    thumbAll();
}

void frmPageSetup::makeThumb(const QString& name) {
    const int left = MarginRule::boxNumber(txtLeftMargin->text());
    const int right = MarginRule::boxNumber(txtRightMargin->text());
    const int top = MarginRule::boxNumber(txtTopMargin->text());
    const int bottom = MarginRule::boxNumber(txtBottomMargin->text());
    const QSize thumbPixels = picThumb->size();
    // Left and right count against the page width, top and bottom against its height, so the
    // margins keep their proportions on the small page.
    const QRectF area = MarginRule::textArea(
        QSizeF(thumbPixels), MarginRule::percent(left, PageWidthMm),
        MarginRule::percent(right, PageWidthMm), MarginRule::percent(top, PageHeightMm),
        MarginRule::percent(bottom, PageHeightMm));
    // Overlapping margins give no area until the rule has adjusted them.
    const QRect shown(qRound(area.left()), qRound(area.top()),
                      std::max(0, int(qRound(area.width()))),
                      std::max(0, int(qRound(area.height()))));
    // Drawn from the numbers as typed, before the check, so the page behind the message still
    // shows the margin that is being refused.
    shpMarg->setGeometry(shown);
    imgText->setGeometry(shown);

    QLineEdit* box = marginBox(name);
    const MarginRule::Check rule = MarginRule::check(name, box->text(), PageWidthMm, PageHeightMm);
    PrintSettings& settings = modPrint::settings();
    if (rule.kind == MarginRule::Check::Adjust) {
        platform::messageBox(this, MarginRule::adjustMessage(name), platform::MsgButtons::Ok,
                             platform::MsgIcon::Information);
        // Setting the text sends textChanged and runs makeThumb again inside this call, which
        // redraws the thumbnail with the adjusted number. The store at the end then takes that
        // text from the box.
        box->setText(rule.adjustedText);
    } else if (rule.kind == MarginRule::Check::StoreZero) {
        // The box keeps what was typed while the stored margin becomes zero, so the user can go on
        // typing without the text changing under the cursor.
        margin(settings, name) = 0;
        return;
    }
    margin(settings, name) = MarginRule::storedMargin(box->text());
}

void frmPageSetup::chooseOrientation(bool landscape) {
    sizeThumb(landscape);
    QPrinter& printer = modPrint::Printer();
    // The printer must be turned before readPageSize, which asks it for the paper. On A4 the width
    // then goes from about 210 to about 297 mm, and thumbAll tests the margins against the new
    // limits.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    readPageSize();
    thumbAll();
}

void frmPageSetup::cmdPrinter_Click() {
    QPrinter& printer = modPrint::Printer();
    // The setup dialog works on the printer itself, so the printer is given the orientation shown
    // here first.
    printer.setPageOrientation(optLandscape->isChecked() ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    if (!platform::prompt().printSetupDialog(this, QString(), printer))
        return;
    lblSize->setText(modPrint::PaperSizeName(QString::number(modPrint::PaperSize(printer))));
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Checking a button that is already checked sends no signal, hence the direct call in that
    // case. Otherwise the toggled handler calls chooseOrientation.
    QRadioButton* option = landscape ? optLandscape : optPortrait;
    if (option->isChecked())
        chooseOrientation(landscape); // the paper may have changed all the same
    else
        option->setChecked(true);
    // Brings the boxes back to the stored numbers, which matters where a margin was stored as zero
    // while its box showed something else.
    fillMarginBoxes();
    readPageSize();
    thumbAll();
}

void frmPageSetup::cmdOK_Click() {
    PrintSettings& settings = modPrint::settings();
    // Stored with CR LF and unexpanded, so a date or time code is worked out anew for each print.
    settings.Header = fromBox(txtHeader->toPlainText());
    settings.Footer = fromBox(txtFooter->toPlainText());
    accept();
}

bool frmPageSetup::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress && box) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The arrow keys act like the buttons beside the box. The event ends here and the line
        // edit does not see it.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepMargin(box, key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        // Keys that produce no text, such as Left or Home, pass through to the box.
        const QString typed = key->text();
        if (!typed.isEmpty()) {
            // Of the keys with text, only digits, backspace (8) and delete (127) get through; a
            // minus sign or decimal point is dropped before it reaches the box.
            const QChar c = typed.front();
            const bool taken = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                               c.unicode() == 8 || c.unicode() == 127;
            if (!taken)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
