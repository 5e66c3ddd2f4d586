/*
 * Drives the options dialog against a main window with a document and checks three places where a
 * choice must arrive: the dialog's preview, the settings store and the open document. Each test
 * starts from reset settings and a newly loaded window, which is deleted afterwards. Colour and
 * font choosers are answered from a ScriptedPrompt queue, and a chooser opened while the queue is
 * empty counts as cancelled. Changes stay inside the dialog until OK, so the tests choose first,
 * then press OK or Cancel, and only then read the store or the document.
 */
#include "ColorSetting.h"
#include "FileAssociations.h"
#include "GutterPicture.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "RichTextFonts.h"
#include "ScriptedPrompt.h"
#include "frmOptions.h"
#include "modFileIO.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::ScriptedPrompt;

// QObject has to stay first in the base list, because moc takes the first base class as the
// QObject one.
class tst_frmOptions : public QObject, MainWindowFixture {
    Q_OBJECT

    frmNotePad* doc() const { return mdi->activeDocument(); }

    // QTextCursor::charFormat() describes the character before the cursor, so the cursor goes one
    // place past the character asked for: position 7 is read with the cursor at 8. It works on a
    // copy, which leaves the box's own caret and selection alone.
    static QColor colorAt(RichTextBox* box, int qtPosition) {
        const std::unique_ptr<QTextDocument> content = box->formattedCopy();
        QTextCursor cursor(content.get());
        cursor.setPosition(qtPosition + 1);
        return cursor.charFormat().foreground().color();
    }

    // The colour of every run that has one of its own, "none" for the others.
    static QStringList runColoursOf(const RichTextBox* box) {
        QStringList colours;
        const std::unique_ptr<QTextDocument> content = box->formattedCopy();
        // A fragment is a stretch of text with one format, so the list has one entry per run in
        // text order. Comparing two lists therefore also notices a run that was split, joined or
        // moved.
        for (QTextBlock block = content->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QBrush brush = it.fragment().charFormat().foreground();
                // A format without a foreground gives a brush of style NoBrush whose colour is
                // black. Without the style check such a run would look the same as text explicitly
                // coloured black.
                colours << (brush.style() == Qt::NoBrush ? QStringLiteral("none")
                                                         : brush.color().name());
            }
        return colours;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    // The settings are reset before the window loads, so the window cannot start from values of
    // the test before.
    void init() {
        resetSettings();
        loadMainWindow();
    }
    void cleanup() { deleteMainWindow(); }

    void opensWithTheStoredDefaults() {
        frmOptions dialog(mdi);
        QCOMPARE(dialog.sstTabs->tabText(dialog.sstTabs->currentIndex()),
                 QStringLiteral("Accosiations"));
        for (QCheckBox* box : dialog.switchBoxes)
            QVERIFY(!box->isChecked());
        // The space at the end belongs to the text. Style names are added after it, which gives
        // "11 Points , Bold, Italic" in fontChooserFillsTheDescription().
        QCOMPARE(dialog.lblFontAttributes->text(), QStringLiteral("Arial, 8 Points "));
        QCOMPARE(dialog.txtTabSize->text(), QStringLiteral("4"));
        QCOMPARE(dialog.hssTabSize->value(), 4);
        QVERIFY(dialog.chkEnableLineColoring->isChecked());
        // The dialog is not shown here, so isVisible() would be false for each of its children;
        // isHidden() tells whether the line itself was hidden.
        QVERIFY(!dialog.lblPWHLLine->isHidden());
        QCOMPARE(dialog.fileTypeBoxes.size(), size_t(4));
        QCOMPARE(dialog.fileTypeBoxes[3]->text(), QStringLiteral("Bat files MS-DOS (*.bat)"));
        QVERIFY(!dialog.fileTypeBoxes[0]->isChecked());
    }

    // The menu toggle stores "True": the box shows ticked and OK keeps it on.
    void menuSwitchShowsTicked() {
        SettingsStore::write("Apperance", "ShowLineNumbers", "True");
        SettingsStore::write("Associations", "AssociateINI", "True");
        frmOptions dialog(mdi);
        QVERIFY(dialog.chkLineNr->isChecked());
        QVERIFY(dialog.fileTypeBoxes[1]->isChecked());
        dialog.cmdOK_Click();
        // OK writes the switch back as "1", whatever word it was read from, while the file type
        // still reads "True".
        QCOMPARE(SettingsStore::read("Apperance", "ShowLineNumbers"), QStringLiteral("1"));
        QCOMPARE(SettingsStore::read("Associations", "AssociateINI"), QStringLiteral("True"));
    }

    void cancelStoresNothing() {
        ScriptedPrompt prompt;
        frmOptions dialog(mdi);
        dialog.chkLineWrap->setChecked(true);
        // The queued colour is the answer the next chooser returns. Picking a colour before Cancel
        // shows that the choice is held in the dialog and not stored at once.
        prompt.queue(QColor(1, 2, 3));
        dialog.colorBox_Click(OptionSettings::TextColor);
        dialog.cmdCancel->click();
        // Read without a default: an empty string means that nothing was stored, which a default
        // value would hide.
        QCOMPARE(SettingsStore::ReadSetting(SettingsStore::AppTitle, "Doc Defaults", "LineWrap"),
                 QString());
        QCOMPARE(SettingsStore::ReadSetting(SettingsStore::AppTitle, "Colors", "TextColor"),
                 QString());
    }

    void colourBoxesDriveThePreview() {
        ScriptedPrompt prompt;
        frmOptions dialog(mdi);
        prompt.queue(QColor(10, 20, 30));
        QTest::mouseClick(dialog.colorBoxes[OptionSettings::LineNumText], Qt::LeftButton);
        QCOMPARE(prompt.last().kind, ScriptedPrompt::Kind::Color);
        QCOMPARE(dialog.lblPWLineNum->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        QCOMPARE(dialog.colorBoxes[OptionSettings::LineNumText]->palette().color(QPalette::Window),
                 QColor(10, 20, 30));
        // No answer is queued for this second chooser, so it ends as cancelled and the preview
        // keeps its white background.
        QTest::mouseClick(dialog.colorBoxes[OptionSettings::BackColor],
                          Qt::LeftButton); // cancelled
        QCOMPARE(dialog.picPWBackColor->palette().color(QPalette::Window), QColor(Qt::white));
        dialog.cmdUseDefault_Click();
        // Colours are kept as signed decimal text. 0x80000012 is too big for a positive qint32 and
        // becomes -2147483630, so the expected string has a minus sign.
        QCOMPARE(dialog.values().colors[OptionSettings::LineNumText],
                 QString::number(qint32(0x80000012)));
        // The box starts ticked, as opensWithTheStoredDefaults() checks, so one click switches
        // line colouring off.
        dialog.chkEnableLineColoring->click();
        QVERIFY(dialog.lblPWHLLine->isHidden());
    }

    void fontChooserFillsTheDescription() {
        ScriptedPrompt prompt;
        frmOptions dialog(mdi);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(11);
        font.setBold(true);
        font.setItalic(true);
        prompt.queue(font);
        dialog.cmdBrowseFont->click();
        QCOMPARE(dialog.lblFontAttributes->text(),
                 QStringLiteral("DejaVu Serif, 11 Points , Bold, Italic"));
        dialog.cmdBrowseFont->click(); // cancelled: nothing changes
        QCOMPARE(dialog.lblFontAttributes->text(),
                 QStringLiteral("DejaVu Serif, 11 Points , Bold, Italic"));
    }

    // OK gives the whole text the Text colour, also text that marking
    // coloured, and keeps the change tag and the caret.
    void okRecoloursEveryDocument() {
        ScriptedPrompt prompt;
        RichTextBox* box = doc()->Text1;
        box->setText(QStringLiteral("plain marked plain"));
        box->setSelStart(6);
        box->setSelLength(6);
        box->setSelColor(Qt::red);
        box->setSelStart(3);
        // The tag is set after the marking and the undo steps are counted after it too, so a
        // difference found later comes from the dialog and not from the set-up.
        box->setTag(QStringLiteral("docUnChanged"));
        const int undoSteps = doc()->history.UndoStack.size();
        frmOptions dialog(mdi);
        prompt.queue(QColor(0, 0, 200));
        dialog.colorBox_Click(OptionSettings::TextColor);
        dialog.cmdOK_Click();
        // One place in each part of "plain marked plain": 0 in the first word, 7 in "marked",
        // which covers 6 to 11, and 14 in the last word.
        for (int position : {0, 7, 14})
            QCOMPARE(colorAt(box, position), QColor(0, 0, 200));
        QCOMPARE(box->Tag(), QStringLiteral("docUnChanged"));
        QCOMPARE(box->SelStart(), 3);
        QCOMPARE(box->SelLength(), 0);
        QCOMPARE(doc()->history.UndoStack.size(), undoSteps);
        QCOMPARE(SettingsStore::read("Colors", "TextColor"),
                 ColorSetting::fromColor(QColor(0, 0, 200)));
    }

    // Red and blue runs of a rich text file keep their colours, on screen and
    // in the saved file; the runs without a colour show the Text colour.
    void okKeepsRichTextColours() {
        ScriptedPrompt prompt;
        // SaveFile() writes to this path later on, so the test opens a file of its own and leaves
        // the shared test data as it is.
        const QString path = file("colours.rtf", contents(VANTU_TEST_DATA "/rtf/formatted.rtf"));
        QVERIFY(modFileIO::OpenDocumentFile(path));
        RichTextBox* box = doc()->Text1;
        const QStringList before = runColoursOf(box);
        // The file must have both kinds of run, or the comparisons below would hold without
        // testing anything.
        QVERIFY(before.contains("#ff0000"));
        QVERIFY(before.contains("none"));
        frmOptions dialog(mdi);
        dialog.show();
        prompt.queue(QColor(0, 0, 200));
        QTest::mouseClick(dialog.colorBoxes[OptionSettings::TextColor], Qt::LeftButton);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // The document's own formats stay as they were; the new colour is only the box's
        // ForeColor(), which is what the "none" runs are drawn with.
        QCOMPARE(runColoursOf(box), before);
        QCOMPARE(box->ForeColor(), QColor(0, 0, 200));
        QVERIFY(!doc()->isChanged());
        doc()->Text1->setTag(QStringLiteral("docChanged"));
        doc()->SaveFile();
        // A second box loads the saved file, so the colours compared come from the disk and not
        // from the box that was edited.
        RichTextBox reread;
        QVERIFY(reread.LoadFile(path));
        QCOMPARE(runColoursOf(&reread), before);
    }

    // Tools > Options again brings the open dialog forward: a second one
    // would write back its stale values on OK.
    void oneDialogAtATime() {
        mdi->show();
        QAction* options = doc()->findChild<QAction*>("mnuOptionsDialog");
        options->trigger();
        const QList<frmOptions*> first = mdi->findChildren<frmOptions*>();
        QCOMPARE(first.size(), 1);
        // A tick not yet stored marks this dialog: if the second trigger built a new dialog or
        // reloaded the values, the tick would be gone.
        first.first()->switchBoxes[OptionSettings::ToolBar]->click();
        options->trigger();
        // Compares the pointers, so the same dialog object must still be the only one.
        QCOMPARE(mdi->findChildren<frmOptions*>(), first);
        QVERIFY(first.first()->isVisible());
        QVERIFY(first.first()->switchBoxes[OptionSettings::ToolBar]->isChecked());
        QTest::mouseClick(first.first()->cmdOK, Qt::LeftButton);
        QCOMPARE(SettingsStore::read("Apperance", "ShowToolBar"), QStringLiteral("1"));
    }

    void okKeepsRichTextFonts() {
        RichTextBox* box = doc()->Text1;
        QVERIFY(box->LoadFile(QStringLiteral(VANTU_TEST_DATA "/rtf/formatted.rtf")));
        const QStringList before = fontFamiliesOf(box);
        // A family that differs from the default Arial has to be there, or setting one font on the
        // whole text could go unnoticed.
        QVERIFY(before.contains(QStringLiteral("Courier New")));
        frmOptions dialog(mdi);
        dialog.cmdOK_Click();
        QCOMPARE(fontFamiliesOf(box), before);
    }

    // The gutter takes the new font with the text, in the active window too,
    // so that its numbers stay level with the lines.
    void okGivesTheGutterTheFont() {
        ScriptedPrompt prompt;
        // Line numbers are switched on before the window is shown and the document activated, so
        // the gutter is in use when OK changes the font.
        SettingsStore::write("Apperance", "ShowLineNumbers", "1");
        mdi->show();
        doc()->Form_Activate();
        frmOptions dialog(mdi);
        dialog.show();
        const QFont chosen(QStringLiteral("DejaVu Serif"), 20);
        prompt.queue(chosen);
        QTest::mouseClick(dialog.cmdBrowseFont, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(doc()->Text1->Font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(doc()->picLines->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(doc()->picLines->font().pointSizeF(), 20.0);
        // The expected height comes from the text's font through the gutter's own rowHeight(), so
        // the check holds whatever metrics the installed font has.
        QCOMPARE(doc()->picLines->view().lineHeight,
                 LineGutter::rowHeight(QFontMetricsF(doc()->Text1->Font())));
    }

    void okColoursTheGutter() {
        ScriptedPrompt prompt;
        frmOptions dialog(mdi);
        prompt.queue(QColor(0, 128, 0));
        dialog.colorBox_Click(OptionSettings::LineNumBack);
        dialog.cmdOK_Click();
        // Read from the gutter of the open document, so OK must reach windows that exist already
        // and not just store the value.
        QCOMPARE(doc()->picLines->palette().color(QPalette::Window), QColor(0, 128, 0));
    }

    void associateButtonWritesTheTickedTypes() {
        frmOptions dialog(mdi);
        dialog.show();
        // Ticked as a screen reader ticks it: the accessible Toggle action.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.fileTypeBoxes[0]);
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::CheckBox);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Text files (*.txt)"));
        QVERIFY(box->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(box->state().checked);
        dialog.Command1->click();
        QCOMPARE(SettingsStore::read("Associations", "AssociateTXT"), QStringLiteral("True"));
        // The types left unticked are written too, as "False", so a type that was on before is
        // switched off by the same button.
        QCOMPARE(SettingsStore::read("Associations", "AssociateBAT"), QStringLiteral("False"));
        QFile mimeApps(FileAssociations::mimeAppsPath());
        QVERIFY(mimeApps.open(QIODevice::ReadOnly));
        // An entry in mimeapps.list is a list of desktop files, each closed by a semicolon, so the
        // semicolon is part of what is checked.
        QVERIFY(mimeApps.readAll().contains("text/plain=vantu-quillo.desktop;"));
    }
};

QTEST_MAIN(tst_frmOptions)
#include "tst_frmOptions.moc"
