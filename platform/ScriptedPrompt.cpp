/*
 * Answers prompts without showing a dialog. Each request is first appended to `records`, then
 * takes one entry from the front of `answers`, so answers must be queued in the order the prompts
 * will appear. An entry of the wrong type is used up as well. Construction installs the object for
 * prompt() to return, and destruction uninstalls it.
 */
#include "ScriptedPrompt.h"

#include <QPrinter>
#include <QStringList>

namespace platform {

ScriptedPrompt::ScriptedPrompt() {
    setPrompt(this);
}

ScriptedPrompt::~ScriptedPrompt() {
    // Another prompt may have been installed since; clearing unconditionally would remove that
    // one. What comes back is the Qt prompt, not one that was installed before this.
    if (&prompt() == this)
        setPrompt(nullptr);
}

QStringList ScriptedPrompt::messages() const {
    QStringList texts;
    for (const Record& record : records)
        if (record.kind == Kind::Message)
            texts << record.text;
    return texts;
}

QVariant ScriptedPrompt::next() {
    // takeFirst needs a non-empty list. The invalid QVariant tells callers that nothing was
    // queued.
    return answers.isEmpty() ? QVariant() : answers.takeFirst();
}

QString ScriptedPrompt::nextText() {
    return next().toString();
}

MsgAnswer ScriptedPrompt::message(QWidget* parent, const MessageRequest& request) {
    // The values follow the field order of Record, so reordering its fields changes what is stored
    // here.
    Record record{Kind::Message, request.title,   request.text,
                  request.icon,  request.buttons, request.defaultButton};
    record.parent = parent;
    records.append(record);
    QVariant answer = next();
    // queue() stores a MsgAnswer as an int, hence the cast. With nothing queued, YesNo with
    // defaultButton 1 answers No.
    return answer.isValid() ? MsgAnswer(answer.toInt()) : defaultAnswer(request);
}

bool ScriptedPrompt::input(QWidget* parent, const InputRequest& request, QString& answer) {
    Record record{Kind::Input, request.title, request.label};
    // `text` already holds the label, so the proposed text is kept in defaultName.
    record.defaultName = request.defaultText;
    record.parent = parent;
    records.append(record);
    QVariant queued = next();
    // A null QString cancels and leaves `answer` alone; an empty but non-null one counts as OK on
    // a blank field.
    if (!queued.isValid() || queued.toString().isNull())
        return false;
    answer = queued.toString();
    return true;
}

QString ScriptedPrompt::openFile(QWidget* parent, const FileRequest& request) {
    // The filter is recorded in its pipe-separated form, without going through qtFilter.
    Record record{Kind::OpenFile, request.title, request.filter};
    record.initialDir = request.initialDir;
    record.parent = parent;
    records.append(record);
    return nextText();
}

QString ScriptedPrompt::saveFile(QWidget* parent, const FileRequest& request) {
    Record record{Kind::SaveFile, request.title, request.filter};
    record.initialDir = request.initialDir;
    record.defaultName = request.defaultName;
    record.parent = parent;
    records.append(record);
    return nextText();
}

QString ScriptedPrompt::chooseFolder(QWidget* parent, const FolderRequest& request) {
    Record record{Kind::Folder, request.title};
    record.initialDir = request.initialDir;
    record.parent = parent;
    records.append(record);
    return nextText();
}

bool ScriptedPrompt::chooseFont(QWidget* parent, const QString& title, QFont& font) {
    Record record{Kind::Font, title};
    record.parent = parent;
    records.append(record);
    QVariant answer = next();
    // The exact type is required: anything else, including an empty queue, cancels and leaves
    // `font` unchanged.
    if (answer.typeId() != QMetaType::QFont)
        return false;
    font = answer.value<QFont>();
    return true;
}

bool ScriptedPrompt::chooseColor(QWidget* parent, const QString& title, QColor& color) {
    Record record{Kind::Color, title};
    record.parent = parent;
    records.append(record);
    QVariant answer = next();
    if (answer.typeId() != QMetaType::QColor)
        return false;
    color = answer.value<QColor>();
    return true;
}

bool ScriptedPrompt::choosePrinter(QWidget* parent, const QString& title, QPrinter&) {
    Record record{Kind::Printer, title};
    record.parent = parent;
    records.append(record);
    return next().toBool();
}

bool ScriptedPrompt::printDialog(QWidget* parent, const PrintRequest& request, QPrinter& printer) {
    Record record{Kind::Printer, request.title};
    record.parent = parent;
    record.selection = request.selection;
    record.pageCount = request.pageCount;
    records.append(record);
    // As the real dialog: every print starts from the whole document.
    printer.setPrintRange(request.selection ? QPrinter::Selection : QPrinter::AllPages);
    const bool accepted = next().toBool();
    // Called after the range is set, so the callback can replace it with, say, a page range. The
    // test for a function matters because calling an empty std::function throws.
    if (accepted && onPrinterChosen)
        onPrinterChosen(printer);
    return accepted;
}

bool ScriptedPrompt::printSetupDialog(QWidget* parent, const QString& title, QPrinter& printer) {
    Record record{Kind::Printer, title};
    record.parent = parent;
    // Tells this record from a print dialog's, as both have Kind::Printer.
    record.printSetup = true;
    records.append(record);
    const bool accepted = next().toBool();
    if (accepted && onPrinterChosen)
        onPrinterChosen(printer);
    return accepted;
}

} // namespace platform
