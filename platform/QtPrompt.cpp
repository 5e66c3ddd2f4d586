/*
 * Shows blocking Qt dialogs and translates between the request types and Qt's own. A message box
 * takes its buttons from answersOf, and the clicked button is mapped back to a MsgAnswer through
 * the same list. Text, font and colour arguments are written only after the user accepts, while
 * the print dialogs work on the caller's printer. An empty path means that a file or folder dialog
 * was cancelled.
 */
#include "QtPrompt.h"

#include "PrintSetupDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

// Used for message and input boxes; the file and folder dialogs pass their title on as it is.
QString titleOrAppName(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

QMessageBox::StandardButton qtButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Keeps the order of answersOf, so that defaultButton indexes this list too.
QList<ButtonChoice> buttonsFor(MsgButtons buttons) {
    QList<ButtonChoice> choices;
    for (MsgAnswer answer : answersOf(buttons))
        choices.append({qtButton(answer), answer});
    return choices;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgAnswer QtPrompt::message(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(qtIcon(request.icon), titleOrAppName(request.title), request.text,
                    QMessageBox::NoButton, parent);
    // Messages quote file names, addresses and stored values: never read as HTML.
    box.setTextFormat(Qt::PlainText);
    const QList<ButtonChoice> choices = buttonsFor(request.buttons);
    QMessageBox::StandardButtons all;
    for (const ButtonChoice& choice : choices)
        all |= choice.button;
    // Qt arranges standard buttons by the platform's layout, not by the order they were added in,
    // so the default is found through `choices` and not by its place in the box.
    box.setStandardButtons(all);
    // Clamped because the list is indexed directly: with OkCancel, 5 becomes 1 (Cancel) and -1
    // becomes 0 (Ok). answersOf never returns an empty list, so the upper bound is at least 0.
    int defaultIndex = qBound(0, request.defaultButton, int(choices.size()) - 1);
    box.setDefaultButton(choices[defaultIndex].button);
    const auto clicked = QMessageBox::StandardButton(box.exec());
    for (const ButtonChoice& choice : choices)
        if (choice.button == clicked)
            return choice.answer;
    // Closed with Esc or the title bar: the cancelling choice.
    for (MsgAnswer fallback : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Ok})
        for (const ButtonChoice& choice : choices)
            if (choice.answer == fallback)
                return fallback;
    // Reached by AbortRetryIgnore, which offers none of the three fallbacks; its first answer is
    // Abort.
    return choices.front().answer;
}

bool QtPrompt::input(QWidget* parent, const InputRequest& request, QString& answer) {
    bool ok = false;
    QString text = QInputDialog::getText(parent, titleOrAppName(request.title), request.label,
                                         QLineEdit::Normal, request.defaultText, &ok);
    // On cancel `answer` keeps its old value. OK on an empty field returns true with an empty
    // text, so callers must test the result and not the text.
    if (ok)
        answer = text;
    return ok;
}

QString QtPrompt::openFile(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialDir, qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile refuses a name that is not there; AnyFile lets the user type a new one.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The second test guards constFirst, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::saveFile(QWidget* parent, const FileRequest& request) {
    QString start = request.initialDir;
    // An absolute name overrides initialDir, a relative one is joined to it: "/home/docs" and
    // "a.txt" give "/home/docs/a.txt". Given a file path as its starting directory, Qt opens the
    // folder and proposes the name. Without a name the dialog just starts in initialDir.
    if (QFileInfo(request.defaultName).isAbsolute())
        start = request.defaultName;
    else if (!request.defaultName.isEmpty())
        start =
            start.isEmpty() ? request.defaultName : start + QLatin1Char('/') + request.defaultName;
    QFileDialog dialog(parent, request.title, start, qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::chooseFolder(QWidget* parent, const FolderRequest& request) {
    return QFileDialog::getExistingDirectory(parent, request.title, request.initialDir);
}

bool QtPrompt::chooseFont(QWidget* parent, const QString& title, QFont& font) {
    bool ok = false;
    // getFont returns the initial font on cancel, so only `ok` tells the two outcomes apart.
    QFont chosen = QFontDialog::getFont(&ok, font, parent, title);
    if (ok)
        font = chosen;
    return ok;
}

bool QtPrompt::chooseColor(QWidget* parent, const QString& title, QColor& color) {
    QColor chosen = QColorDialog::getColor(color, parent, title);
    // getColor has no ok flag; an invalid colour is how it reports a cancel.
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool QtPrompt::choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) {
    // The dialog is given the caller's printer, not a copy, so the accepted settings are already
    // in it when exec() returns.
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompt::printDialog(QWidget* parent, const PrintRequest& request, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selection);
    // A count of 12 limits the range to pages 1 to 12; with 0 the dialog gets no limits.
    if (request.pageCount > 0)
        dialog.setMinMax(1, request.pageCount);
    // Set before exec() so that the dialog does not open with a range left by an earlier job on
    // the same printer. The setting stays even when the user cancels.
    printer.setPrintRange(request.selection ? QPrinter::Selection : QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompt::printSetupDialog(QWidget* parent, const QString& title, QPrinter& printer) {
    PrintSetupDialog dialog(printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Runs only after acceptance, and while the dialog still exists to hand over its choices.
    dialog.apply();
    return true;
}

} // namespace platform
