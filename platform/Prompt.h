#pragma once

#include <QList>
#include <QString>

class QWidget;
class QFont;
class QColor;
class QPrinter;

namespace platform {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    QString title; // empty: the application's display name
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0; // 0-based index into the buttons, left to right
};

struct InputRequest {
    QString title;
    QString label;
    QString defaultText;
};

struct FileRequest {
    QString title;
    // "Description|pattern|Description|pattern" pairs, as the windows declare them.
    QString filter;
    QString initialDir;
    QString defaultName;   // save only: the name proposed
    QString defaultSuffix; // save only: added when the user types no extension
    bool mustExist = true; // open only
};

struct FolderRequest {
    QString title;
    QString initialDir;
};

// The print dialog: which printer, on which the job then runs.
struct PrintRequest {
    QString title;
    bool selection = false; // pre-selects the dialog's "selection" choice
    int pageCount = 0;      // the pages a range may name; 0 when not known
};

// Every prompt a program shows goes through this seam: the Qt implementation
// shows real dialogs, the scripted one records the request and answers from a queue.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual MsgAnswer message(QWidget* parent, const MessageRequest& request) = 0;
    // Returns false when the user cancels.
    virtual bool input(QWidget* parent, const InputRequest& request, QString& answer) = 0;
    // The chosen path, or an empty text when the user cancels.
    virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString chooseFolder(QWidget* parent, const FolderRequest& request) = 0;
    // Font, colour and print dialogs change their argument and return true on OK.
    virtual bool chooseFont(QWidget* parent, const QString& title, QFont& font) = 0;
    virtual bool chooseColor(QWidget* parent, const QString& title, QColor& color) = 0;
    virtual bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) = 0;
    // The print dialog (with page range and copies) and the print setup dialog
    // (printer, paper, orientation); both change `printer` and return true on OK.
    virtual bool printDialog(QWidget* parent, const PrintRequest& request, QPrinter& printer) {
        return choosePrinter(parent, request.title, printer);
    }
    virtual bool printSetupDialog(QWidget* parent, const QString& title, QPrinter& printer) {
        return choosePrinter(parent, title, printer);
    }
};

// The program-wide prompt; a Qt one unless a test has installed another.
Prompt& prompt();
// Installs a prompt (not owned); nullptr goes back to the Qt one.
void setPrompt(Prompt* replacement);

// Shorthand for the common message box.
MsgAnswer messageBox(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                     int defaultButton = 0);

// The answers a set of buttons offers, left to right.
QList<MsgAnswer> answersOf(MsgButtons buttons);

// The answer of the default button, as a box closed by Enter would give it.
MsgAnswer defaultAnswer(const MessageRequest& request);

// Turns a "Description|pattern|..." filter into Qt's "Description (pattern);;..." form.
QString qtFilter(const QString& pipeFilter);

} // namespace platform
