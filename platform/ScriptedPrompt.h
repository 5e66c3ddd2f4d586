#pragma once

#include "Prompt.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QVariant>

#include <functional>

namespace platform {

// A prompt for tests: records every request and answers from a queue.
// Queue a MsgAnswer for a message box, a QString for an input box or a file or
// folder dialog (empty = cancel), a QFont or QColor for those dialogs, a bool for
// the print dialog. With the queue empty a message box takes its default button
// and every other dialog is cancelled.
class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Font, Color, Printer };

    struct Record {
        Kind kind;
        QString title;
        QString text; // message text, input label or file filter
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        int defaultButton = 0;
        QString initialDir;
        QString defaultName;
        QWidget* parent = nullptr;
        bool selection = false;  // print dialog: the selection choice was pre-selected
        int pageCount = 0;       // print dialog: the pages offered for a range
        bool printSetup = false; // Printer kind: the print setup dialog
    };

    // Installs itself as the program-wide prompt for its lifetime.
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    void queue(MsgAnswer answer) { answers.append(QVariant::fromValue(int(answer))); }
    void queue(const QString& answer) { answers.append(answer); }
    void queue(const char* answer) { answers.append(QString::fromUtf8(answer)); }
    void queue(const QFont& font) { answers.append(font); }
    void queue(const QColor& color) { answers.append(color); }
    void queue(bool accepted) { answers.append(accepted); }

    QList<Record> records;
    QList<QVariant> answers;

    // The message texts shown so far, in order.
    QStringList messages() const;
    const Record& last() const { return records.constLast(); }

    MsgAnswer message(QWidget* parent, const MessageRequest& request) override;
    bool input(QWidget* parent, const InputRequest& request, QString& answer) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString chooseFolder(QWidget* parent, const FolderRequest& request) override;
    bool chooseFont(QWidget* parent, const QString& title, QFont& font) override;
    bool chooseColor(QWidget* parent, const QString& title, QColor& color) override;
    bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) override;
    bool printDialog(QWidget* parent, const PrintRequest& request, QPrinter& printer) override;
    bool printSetupDialog(QWidget* parent, const QString& title, QPrinter& printer) override;
    // Runs on the printer when a print or print setup dialog is answered with
    // true, as the user's choices in the dialog would change it.
    std::function<void(QPrinter&)> onPrinterChosen;

private:
    QVariant next();
    QString nextText();
};

} // namespace platform
