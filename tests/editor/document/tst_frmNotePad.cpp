/*
 * Drives a real main window with a maximised document and checks the line-number gutter, the sort,
 * case and insertion commands, and the font command. Each test starts from reset settings and a
 * freshly loaded window, which cleanup() deletes again. Menu commands run through trigger(), so
 * the link from menu item to method is tested along with the result. Results are read back from
 * the document's text, the gutter, the settings store, the clipboard, the undo stack or a saved
 * file. Where a dialog is expected, a ScriptedPrompt is created before the command runs, answers
 * it and records it.
 */
#include "AppPaths.h"
#include "Clock.h"
#include "ColorSetting.h"
#include "GutterPicture.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "OptionSettings.h"
#include "RichTextBox.h"
#include "RichTextFonts.h"
#include "ScriptedPrompt.h"
#include "TextTools.h"
#include "UserInput.h"
#include "modFileIO.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <cmath>

using platform::ScriptedPrompt;

// The document window's line-number gutter and its text tools.
class tst_frmNotePad : public QObject, MainWindowFixture {
    Q_OBJECT

    frmNotePad* doc() const { return mdi->activeDocument(); }

    // Runs a command of the active document by the object name of its action. A missing or
    // disabled action fails the test, but QVERIFY2 returns from this helper alone, so the caller
    // still runs its next lines.
    void trigger(const char* name) const {
        QAction* action = doc()->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
    }

    static QString lines(int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QStringLiteral("line %1").arg(i);
        return list.join(QStringLiteral("\r\n"));
    }

    // Bold, italic and colour of every character, in order.
    static QStringList formatsOf(const RichTextBox* box) {
        QStringList formats;
        // Blocks and fragments point into this copy, so it has to live until the walk is over.
        const std::unique_ptr<QTextDocument> content = box->formattedCopy();
        for (QTextBlock block = content->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // A bold red character gives "b- #ff0000", a plain black one "-- #000000".
                const QString one = QStringLiteral("%1%2 %3").arg(
                    format.font().bold() ? "b" : "-", format.font().italic() ? "i" : "-",
                    format.foreground().color().name());
                // One entry for each character, not for each fragment: two texts that look the
                // same but are split into fragments differently still compare equal.
                for (int i = 0; i < it.fragment().length(); ++i)
                    formats << one;
            }
        return formats;
    }

    // Selects `count` characters from `column` of `line` with the keyboard.
    void selectByKeys(int line, int column, int count) {
        // Key events need an active window and a focused text box. They are then sent to whichever
        // widget really holds the focus.
        mdi->activateWindow();
        doc()->Text1->setFocus();
        QWidget* keys = QApplication::focusWidget();
        // Ctrl+Home puts the caret at the very start, so that `line` and `column` count from there
        // wherever it stood before.
        QTest::keyClick(keys, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < line; ++i)
            QTest::keyClick(keys, Qt::Key_Down);
        for (int i = 0; i < column; ++i)
            QTest::keyClick(keys, Qt::Key_Right);
        // A line break is one step of the caret and two characters.
        for (int i = 0; i < count; ++i)
            QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
    }

    // The line at the top of the view, counted from the paragraphs (starting
    // at `starts`): row r of paragraph p is line 2p + r when every paragraph
    // has two rows.
    static int topRow(RichTextBox* box, const QList<int>& starts) {
        // The character in the top left corner of the view tells the paragraph: upper_bound finds
        // the first start beyond it, and the paragraph is the one before. With starts 0, 50, 100
        // and top 60 it stops at index 2, so p is 1.
        const int top = box->CharFromPos(QPoint(0, 0));
        const int p =
            int(std::upper_bound(starts.cbegin(), starts.cend(), top) - starts.cbegin()) - 1;
        // A character lower than the first one of its own paragraph is on the second row. The
        // paragraph's start may lie above the view; only the comparison of the two heights counts.
        const bool secondRow = box->PosFromChar(top).y() > box->PosFromChar(starts.at(p)).y();
        return 2 * p + (secondRow ? 1 : 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    // The settings are reset before the window is loaded, so that it starts from them. The fixed
    // size, the wait for exposure and the final event round give the tests below a finished layout
    // to measure.
    void init() {
        resetSettings();
        loadMainWindow();
        mdi->resize(800, 600);
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        doc()->frame()->showMaximized();
        QCoreApplication::processEvents();
    }

    // Qt Test calls this after a failed test too, so the next init() doesn't meet an old window.
    void cleanup() { deleteMainWindow(); }

    // ------------------------------------------------------------ gutter

    // The default digits are readable on the default gutter background
    // (contrast at least 4.5:1), also after "Use Defaults".
    void defaultGutterColoursAreReadable() {
        // Relative luminance from 0 for black to 1 for white: each channel is made linear first,
        // then weighted by how bright the eye sees it.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        // The lighter colour is always the numerator, so the order of the arguments doesn't
        // matter. Black and white give 1.05 / 0.05 = 21, two equal colours give 1.
        const auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // The setting is written behind the window's back; Form_Activate() is what makes the open
        // document take it up.
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        doc()->Form_Activate();
        const QPalette gutter = doc()->picLines->palette();
        QVERIFY(contrast(gutter.color(QPalette::Window), gutter.color(QPalette::WindowText)) >=
                4.5);
        // The colours that "Use Defaults" sets are checked on the settings object itself, apart
        // from what the window shows.
        OptionSettings defaults;
        defaults.useDefaultColors();
        QVERIFY(contrast(ColorSetting::toColor(defaults.colors[OptionSettings::LineNumBack]),
                         ColorSetting::toColor(defaults.colors[OptionSettings::LineNumText])) >=
                4.5);
    }

    // The digit 1 in the gutter and the digit 1 on the first line of the
    // text begin at the same height on screen.
    void digitsLevelWithTheirLines() {
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        doc()->Form_Activate();
        // Only the first line has text, so the first dark pixels found to the right of the gutter
        // belong to its digit.
        doc()->Text1->setText(QStringLiteral("1\r\n\r\n\r\n"));
        doc()->Text1->setSelStart(doc()->Text1->TextLen()); // no caret on line 1
        QCoreApplication::processEvents();
        const QImage shot = doc()->grab().toImage();
        const int gutter = doc()->picLines->width();
        // Goes down the upper half of the picture row by row and returns the first row with a dark
        // pixel in columns fromX to toX - 1, or -1 when there is none.
        const auto firstInkRow = [&](int fromX, int toX) {
            for (int y = 0; y < shot.height() / 2; ++y)
                for (int x = fromX; x < toX; ++x)
                    if (qGray(shot.pixel(x, y)) < 100)
                        return y;
            return -1;
        };
        const int inGutter = firstInkRow(0, gutter);
        // The strip starts one pixel beyond the gutter, so that the gutter's own pixels aren't
        // taken for text, and is just wide enough for the start of the line.
        const int inText = firstInkRow(gutter + 1, gutter + 40);
        QVERIFY(inGutter >= 0 && inText >= 0);
        // One pixel of difference is allowed for rounding; the message gives both rows on failure.
        QVERIFY2(std::abs(inGutter - inText) <= 1,
                 qPrintable(QStringLiteral("%1 / %2").arg(inGutter).arg(inText)));
    }

    // A marker keeps its right edge on the gutter's when the gutter narrows.
    void markersStayInViewWhenTheGutterNarrows() {
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        doc()->Form_Activate();
        RichTextBox* box = doc()->Text1;
        // With the caret at the end of 2000 lines the numbers in view have four digits, which
        // makes the gutter wide.
        box->setText(lines(2000));
        box->setSelStart(box->TextLen());
        QCoreApplication::processEvents();
        const int wide = doc()->picLines->width();
        // The marker is set while the gutter is wide, so it has to move when the text shrinks to
        // three lines.
        QTest::mouseClick(doc()->picLines, Qt::LeftButton, {}, QPoint(2, 30));
        QCOMPARE(doc()->picLines->MarkerCount(), 1);
        box->setText(lines(3));
        QCoreApplication::processEvents();
        // Guards the test itself: without a narrower gutter the two checks on the marker would
        // prove nothing.
        QVERIFY(doc()->picLines->width() < wide);
        const QRect marker = doc()->picLines->marker(1)->geometry();
        QVERIFY(doc()->picLines->rect().contains(marker));
        // QRect::right() is the last column inside the rectangle. In a gutter 40 wide, a marker 16
        // wide that touches the edge starts at 24 and has right() 39.
        QCOMPARE(marker.right(), doc()->picLines->width() - 1);
    }

    // Wrapped paragraphs of two rows each: the gutter numbers the rows in
    // view and the status bar counts them all exactly, wherever the view is
    // and however it got there (keys or the scroll bar).
    void wrappedLinesAreNumberedExactly() {
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        trigger("mnuStatusBar");
        trigger("mnuWordWrap");
        doc()->Form_Activate();
        RichTextBox* box = doc()->Text1;
        const QFontMetrics metrics(box->Font());
        // One and a half times the box width makes each paragraph wrap once and only once: in a
        // box 600 wide the text grows to 900 or a little more, well short of a third row.
        const int wanted = box->width() * 3 / 2;
        QStringList paragraphs;
        QList<int> starts{0};
        for (int p = 0; p < 200; ++p) {
            QString text = QStringLiteral("p%1").arg(p);
            while (metrics.horizontalAdvance(text) < wanted)
                text += QStringLiteral(" word");
            paragraphs << text;
            // The offset of the next paragraph, with two characters for the CR LF: a first text of
            // 100 characters puts the second start at 102. The list ends up with 201 entries, the
            // last for the empty paragraph after the final break.
            starts << starts.last() + int(text.size()) + 2;
        }
        box->setText(paragraphs.join("\r\n") + "\r\n");
        mdi->activateWindow();
        box->setFocus();
        QWidget* keys = QApplication::focusWidget();
        QList<std::pair<int, int>> shownAndTrue; // gutter's first number, top row
        // Pending events are handled first, so that scrolling and the repaint of the gutter are
        // done before the two numbers are compared.
        const auto look = [&] {
            QCoreApplication::processEvents();
            shownAndTrue.append({doc()->picLines->view().first, topRow(box, starts)});
        };
        // Jumping straight to the end asks for row numbers there before the view has passed
        // through the paragraphs in between.
        QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
        look();
        // Read at once, because the keys that follow move the caret away from the last line.
        const QString endStatus = mdi->statusPanels->panel(2)->text();
        QTest::keyClick(keys, Qt::Key_PageUp);
        QTest::keyClick(keys, Qt::Key_PageUp);
        look();
        // The scroll bar moves the view without moving the caret, a different way to reach a
        // position than the keys above.
        verticalScrollBarOf(box)->triggerAction(QAbstractSlider::SliderPageStepSub);
        look();
        verticalScrollBarOf(box)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        look();

        // Every paragraph has two rows (the first and the last counted once all
        // are laid out).
        QCOMPARE(box->GetLineFromChar(starts.at(1)) - box->GetLineFromChar(starts.at(0)), 2);
        QCOMPARE(box->GetLineFromChar(starts.at(200)) - box->GetLineFromChar(starts.at(199)), 2);
        // 200 paragraphs of two rows make 400, and the empty one after the last break makes 401;
        // the caret stands on it.
        QVERIFY2(endStatus.contains(QStringLiteral("Ln 401/401")), qPrintable(endStatus));
        for (const auto& [shown, top] : shownAndTrue)
            QCOMPARE(shown, top);
        // These two guard against a view that never moved: the first look must be far down the
        // text, and the scroll bar's page step must have gone further up than the two Page Up
        // keys.
        QVERIFY(shownAndTrue.first().second > 300);
        QVERIFY(shownAndTrue.at(2).second < shownAndTrue.at(1).second);
    }

    // Starting hidden, the gutter is switched on and off again. The text box gives way to it, with
    // its left edge at the gutter's width while it shows and at 2 while it is hidden. The command
    // stores the words True and False, while other tests here switch the gutter on with "1".
    void lineNumbersMenuFlipsAndStores() {
        QVERIFY(doc()->picLines->isHidden());
        trigger("mnuLineNumbers");
        QVERIFY(!doc()->picLines->isHidden());
        QVERIFY(doc()->mnuLineNumbers->isChecked());
        QCOMPARE(SettingsStore::read("Apperance", "ShowLineNumbers"), QStringLiteral("True"));
        QCOMPARE(doc()->Text1->x(), doc()->picLines->width());
        trigger("mnuLineNumbers");
        QVERIFY(doc()->picLines->isHidden());
        QCOMPARE(SettingsStore::read("Apperance", "ShowLineNumbers"), QStringLiteral("False"));
        QCOMPARE(doc()->Text1->x(), 2);
    }

    // The settings change after the first document is open, and the new document has to pick them
    // up when it becomes active.
    void gutterFollowsTheSettingAtActivation() {
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        SettingsStore::write("Colors", "LineNumBack", "255");
        mdi->NewDocument();
        QCoreApplication::processEvents();
        QVERIFY(!doc()->picLines->isHidden());
        // The stored number has red in its lowest byte, so 255 means full red and no green or
        // blue.
        QCOMPARE(doc()->picLines->palette().color(QPalette::Window), QColor(255, 0, 0));
        QVERIFY(doc()->mnuLineNumbers->isChecked());
    }

    // A short text in a tall window is numbered down to the bottom.
    void numbersFillTheHeight() {
        // Three lines of text must still give more than ten numbers: the count comes from the
        // height of the box and the line height, not from the length of the text.
        trigger("mnuLineNumbers");
        doc()->Text1->setText(QStringLiteral("a\r\nb\r\nc"));
        const LineGutter::View& view = doc()->picLines->view();
        QCOMPARE(view.first, 0);
        QVERIFY(view.count > 10);
        QCOMPARE(view.count, LineGutter::visibleCount(doc()->Text1->height(), view.lineHeight));
    }

    void scrollingRedrawsTheNumbers() {
        trigger("mnuLineNumbers");
        doc()->Text1->setText(lines(500));
        // A scroll bar clamps a value to its range, so the 500 lines have to be laid out before
        // 120 can be set.
        QCoreApplication::processEvents();
        verticalScrollBarOf(doc()->Text1)->setValue(120);
        // `first` counts from 0 like the scroll bar, so 120 stands for the 121st line.
        QCOMPARE(doc()->picLines->view().first, 120);
    }

    // A right click adds nothing. Each left click adds a marker, even on top of another one, and
    // only its height matters: clicks at x 3 and x 5 give the same rectangle, 16 by 16, flush with
    // the right edge and with its top at the clicked y.
    void markersOnLeftReleaseOnly() {
        trigger("mnuLineNumbers");
        GutterPicture* gutter = doc()->picLines;
        QTest::mouseClick(gutter, Qt::RightButton, {}, QPoint(3, 40));
        QCOMPARE(gutter->MarkerCount(), 0);
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(3, 40));
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, 40));
        QCOMPARE(gutter->MarkerCount(), 2);
        QCOMPARE(gutter->marker(1)->geometry(), gutter->marker(2)->geometry());
        QCOMPARE(gutter->marker(1)->geometry(), QRect(gutter->width() - 16, 40, 16, 16));
        QVERIFY(gutter->marker(1)->isVisible());
        // Markers stay where they are when the text scrolls.
        doc()->Text1->setText(lines(500));
        verticalScrollBarOf(doc()->Text1)->setValue(50);
        QCOMPARE(gutter->marker(1)->y(), 40);
    }

    // ------------------------------------------------------------ sorting

    void sortIsOneChange() {
        RichTextBox* box = doc()->Text1;
        // The spaces around c and the missing break at the end show what sorting does besides
        // ordering: lines are trimmed and each one, the last included, ends in CR LF.
        box->setText(QStringLiteral("b\r\nA\r\n  c  "));
        // Marks the text as unchanged, so that isChanged() below can only be due to the sort.
        box->setTag(QStringLiteral("docUnChanged"));
        const int undoSteps = doc()->history.UndoStack.size();
        trigger("mnuSortAsc");
        QCOMPARE(box->Text(), QStringLiteral("A\r\nb\r\nc\r\n"));
        QVERIFY(doc()->isChanged());
        // The whole text is replaced, yet a single Undo has to take it back.
        QCOMPARE(doc()->history.UndoStack.size(), undoSteps + 1);
        trigger("mnuSortDec");
        QCOMPARE(box->Text(), QStringLiteral("c\r\nb\r\nA\r\n"));
        // Undo and redo bring back each whole text.
        doc()->Undo();
        QCOMPARE(box->Text(), QStringLiteral("A\r\nb\r\nc\r\n"));
        doc()->Undo();
        // The second Undo passes the first sort and restores the spaces and the missing final
        // break as well.
        QCOMPARE(box->Text(), QStringLiteral("b\r\nA\r\n  c  "));
        doc()->Redo();
        QCOMPARE(box->Text(), QStringLiteral("A\r\nb\r\nc\r\n"));
    }

    void sortThatCannotWriteItsScratchFileLeavesTheText() {
        ScriptedPrompt prompt;
        const QString scratch = platform::AppPaths::tempFolder() + QStringLiteral("/temp.txt");
        // A folder with the name of the scratch file makes opening that file for writing fail.
        QVERIFY(QDir().mkpath(scratch));
        doc()->Text1->setText(QStringLiteral("b\r\na"));
        trigger("mnuSortAsc");
        // Removed before the checks, because a failing check leaves the function and the folder
        // would break later sorts.
        QDir().rmdir(scratch);
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("b\r\na"));
        QCOMPARE(prompt.records.size(), 1);
        QVERIFY(prompt.last().text.startsWith(QStringLiteral("Can't sort the lines: ")));
    }

    // ------------------------------------------------------------ case and insertions

    void caseChange_data() {
        // The clipboard column is the selected text as it was before the change, which the command
        // leaves there.
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("upper") << true << "a XYZ c"
                               << "xYz";
        QTest::newRow("lower") << false << "a xyz c"
                               << "xYz";
    }
    void caseChange() {
        QFETCH(bool, upper);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        RichTextBox* box = doc()->Text1;
        box->setText(QStringLiteral("a xYz c"));
        // Characters 2 to 4 are "xYz". Afterwards the caret stands behind them, at 2 + 3 = 5.
        box->setSelStart(2);
        box->setSelLength(3);
        trigger(upper ? "mnuToUpperCase" : "mnuToLowerCase");
        QCOMPARE(box->Text(), text);
        QCOMPARE(box->SelStart(), 5);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // What the user had on the clipboard stays there.
    void caseChangeWithoutSelection() {
        RichTextBox* box = doc()->Text1;
        box->setText(QStringLiteral("abc"));
        box->setTag(QStringLiteral("docUnChanged"));
        box->setSelStart(1);
        // Set after the text, so anything else found there later was put there by the command.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        trigger("mnuToUpperCase");
        QCOMPARE(box->Text(), QStringLiteral("abc"));
        QVERIFY(!doc()->isChanged());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // Each character keeps its own format: a bold word, a red line, an
    // italic run ending inside a line. Saved and read back the same.
    void caseChangeKeepsEachFormat_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The count is in caret steps: 16 letters and spaces and one for the line break make 17.
        // In the next row, 10 for "beta gamma", 1 for the break and 9 for "RED delta" make 20.
        QTest::newRow("first line with its end, upper")
            << true << 0 << 0 << 17 << "ALPHA BETA GAMMA\r\nRED delta\r\nitalic zeta eta";
        QTest::newRow("across a line end, upper")
            << true << 0 << 6 << 20 << "alpha BETA GAMMA\r\nRED DELTA\r\nitalic zeta eta";
        QTest::newRow("within a line, upper")
            << true << 2 << 7 << 8 << "alpha beta gamma\r\nRED delta\r\nitalic ZETA ETA";
        QTest::newRow("lower") << false << 1 << 0 << 3
                               << "alpha beta gamma\r\nred delta\r\nitalic zeta eta";
    }
    void caseChangeKeepsEachFormat() {
        QFETCH(bool, upper);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(QString, text);
        // The test works on a copy in the home folder, since the save below writes over the file
        // it opened.
        const QString path = file("formats.rtf", contents(VANTU_TEST_DATA "/rtf/threeformats.rtf"));
        QVERIFY(modFileIO::OpenDocumentFile(path));
        RichTextBox* box = doc()->Text1;
        // The case change keeps the number of characters, so the lists from before and after can
        // be compared entry by entry.
        const QStringList formats = formatsOf(box);
        const QString before = box->Text();
        QGuiApplication::clipboard()->clear();
        selectByKeys(line, column, count);
        const QString selected = box->SelText();
        // Taken before the command, which drops the selection. For the row that crosses a line
        // end, the start is 6 and the length 21, one more than its 20 steps because the break
        // counts as two characters, so the caret must end at 27.
        const int end = box->SelStart() + box->SelLength();
        trigger(upper ? "mnuToUpperCase" : "mnuToLowerCase");
        QCOMPARE(box->Text(), text);
        QCOMPARE(formatsOf(box), formats);
        QCOMPARE(box->SelStart(), end);
        QCOMPARE(box->SelLength(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // A second box reads the saved file, so the formats are checked as they are on disk and
        // not as the open document remembers them.
        RichTextBox reread;
        QVERIFY(reread.LoadFile(path));
        QCOMPARE(reread.Text(), text);
        QCOMPARE(formatsOf(&reread), formats);

        // One Undo after the save takes back both text and formats, so the change is a single step
        // and saving keeps the history.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->Text(), before);
        QCOMPARE(formatsOf(box), formats);
    }

    void insertions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("stamp"); // -1: the caption, -2: its file name
        // A stamp travels as a plain int, because the same column also holds the two negative
        // marks for the caption.
        QTest::newRow("Time/Date") << "mnuEditTime" << int(TextTools::Stamp::TimeDate);
        QTest::newRow("Long Date") << "mnuLongDate" << int(TextTools::Stamp::LongDate);
        QTest::newRow("Short Date") << "mnuShortDate" << int(TextTools::Stamp::ShortDate);
        QTest::newRow("Long Time") << "mnuLongTime" << int(TextTools::Stamp::LongTime);
        QTest::newRow("Short Time") << "mnuShortTime" << int(TextTools::Stamp::ShortTime);
        QTest::newRow("Path and Filename") << "mnuPathAndFilename" << -1;
        QTest::newRow("Filename") << "mnuFilename" << -2;
    }
    void insertions() {
        QFETCH(QString, item);
        QFETCH(int, stamp);
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        // Holds the time still while the command runs, so the inserted stamp and the expected one
        // can't differ by a second.
        platform::FixedClock clock(when);
        doc()->setCaption(QStringLiteral("/home/me/notes.txt"));
        RichTextBox* box = doc()->Text1;
        box->setText(QStringLiteral("<>"));
        // The caret between the two brackets shows that the text goes in at the caret and replaces
        // nothing. For "notes.txt", 9 characters, the caret ends at 1 + 9 = 10.
        box->setSelStart(1);
        trigger(item.toLatin1().constData());
        const QString expected = stamp == -1 ? QStringLiteral("/home/me/notes.txt")
                                 : stamp == -2
                                     ? QStringLiteral("notes.txt")
                                     : TextTools::stamp(TextTools::Stamp(stamp), when, QLocale());
        QCOMPARE(box->Text(), QLatin1Char('<') + expected + QLatin1Char('>'));
        QCOMPARE(box->SelStart(), 1 + expected.size());
    }

    // ------------------------------------------------------------ fonts

    void fontCommandStoresTheFont() {
        ScriptedPrompt prompt;
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(12);
        chosen.setItalic(true);
        // The answer is queued first, because the font command asks for it as soon as it is
        // triggered.
        prompt.queue(chosen);
        trigger("mnuFont");
        QCOMPARE(prompt.last().kind, ScriptedPrompt::Kind::Font);
        QCOMPARE(doc()->Text1->Font().family(), QStringLiteral("DejaVu Serif"));
        // The gutter takes the same font as the text, which its numbers need to stay level with
        // the lines.
        QCOMPARE(doc()->picLines->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "FontName"), QStringLiteral("DejaVu Serif"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "FontSize"), QStringLiteral("12"));
        // Bold and italic are stored as 0 and 1, not as the words the line-number command writes.
        QCOMPARE(SettingsStore::read("Doc Defaults", "FontBold"), QStringLiteral("0"));
        QCOMPARE(SettingsStore::read("Doc Defaults", "FontItalic"), QStringLiteral("1"));
    }

    // A font is a view setting: an unchanged document stays unchanged, with
    // Revert off and no question at its close.
    void fontCommandIsNoEdit() {
        ScriptedPrompt prompt;
        const QString path = file("plain.txt", "one\ntwo\n");
        QVERIFY(modFileIO::OpenDocumentFile(path));
        // Counted after opening the file, so that only steps added by the font command would show.
        const int undoSteps = doc()->history.UndoStack.size();
        QVERIFY(!doc()->mnuRevertToSaved->isEnabled());
        prompt.queue(QFont(QStringLiteral("DejaVu Serif"), 14));
        trigger("mnuFont");
        QCOMPARE(doc()->Text1->Font().family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(!doc()->isChanged());
        QVERIFY(!doc()->mnuRevertToSaved->isEnabled());
        QCOMPARE(doc()->history.UndoStack.size(), undoSteps);
        QVERIFY(doc()->closeDocument());
        QCOMPARE(prompt.records.size(), 1); // the font dialog alone
    }

    void cancelledFontChangesNothing() {
        // No answer is queued, and the font dialog then counts as cancelled.
        ScriptedPrompt prompt;
        trigger("mnuFont");
        QCOMPARE(prompt.records.size(), 1);
        QCOMPARE(SettingsStore::ReadSetting(SettingsStore::AppTitle, "Doc Defaults", "FontName"),
                 QString());
    }

    // Activation sets the default font only: rich text keeps its own fonts.
    void richTextKeepsItsFontsAtActivation() {
        QVERIFY(doc()->Text1->LoadFile(QStringLiteral(VANTU_TEST_DATA "/rtf/formatted.rtf")));
        const QStringList before = fontFamiliesOf(doc()->Text1);
        // Makes sure the file really has a font of its own; otherwise an unchanged list would say
        // nothing.
        QVERIFY(before.contains(QStringLiteral("Courier New")));
        // A default that differs from Courier New: if activation applied it to the whole text, the
        // list of families would change.
        SettingsStore::write("Doc Defaults", "FontName", "DejaVu Sans");
        doc()->Form_Activate();
        QCOMPARE(fontFamiliesOf(doc()->Text1), before);
    }
};

QTEST_MAIN(tst_frmNotePad)
#include "tst_frmNotePad.moc"
