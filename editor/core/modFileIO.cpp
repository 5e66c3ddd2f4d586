/*
 * Opens files into document windows, inserts a file's text into the active one and writes
 * documents back. Openings that follow the already-open rules start at openWithRules, which looks
 * for a window with that path; a new path goes on through OpenDocumentFile to LoadIntoNewWindow,
 * which fills the window before it is shown. Names that are not UTF-8 branch off to openByBytes.
 * For a save, documentWriter picks the format and the writer, FileSaver runs that writer, and the
 * document's state changes only after success. The file dialogs share lastDialogFolder, and
 * windows, slots and recent files are reached through the single EditorFrame.
 */
#include "modFileIO.h"

#include "DocumentRecovery.h"

#include "AppPaths.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "FileSaver.h"
#include "Prompt.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "TextFileFormat.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modFileIO {

const QString OpenFilter = QStringLiteral("Files (*.txt)|*.txt|All Files (*.*)|*.*");

namespace {

// The hourglass pointer for the life of one step.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Dereferences the instance unchecked, so the frame must exist before a function that uses it is
// called.
EditorFrame& mdi() {
    return *EditorFrame::instance();
}

// isHidden is true only for a bar that was itself hidden, so a bar inside a frame not yet on
// screen still counts as shown.
void updateStatusIfShown() {
    if (!mdi().SBarMain->isHidden())
        mdi().UpdateFileStatus();
}

void focusActiveText() {
    if (DocumentWindow* active = mdi().activeDocument())
        active->Text1->setFocus();
}

} // namespace

// The isFile test comes first because merely opening a pipe can block; a link passes when it leads
// to a regular file.
bool isReadableFile(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

namespace {

void cantOpen(const QString& path, const QString& reason = QString()) {
    QString text = QStringLiteral("Can't open file: ") + path;
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    platform::messageBox(&mdi(), text, platform::MsgButtons::Ok, platform::MsgIcon::None,
                         SettingsStore::AppTitle);
}

// What each caller does after opening a path that was not open.
void openNotOpen(const QString& path, OpenCaller caller, DocumentWindow* menuWindow) {
    if (!OpenDocumentFile(path))
        return;
    // Reached only after a successful load, so a path that failed to open does not enter the
    // recent files here.
    mdi().recentFiles().AddRecentFile(path);
    switch (caller) {
    // Nothing to do here: OpenFileCommand updates the status itself once openWithRules returns.
    case OpenCaller::OpenCommand:
        break;
    case OpenCaller::DocumentRecent:
        mdi().recentFiles().RefreshRecentMenus();
        if (menuWindow && !menuWindow->isUntitled() && !menuWindow->isChanged())
            menuWindow->mnuRevertToSaved->setEnabled(false);
        break;
    case OpenCaller::Sidebar:
    case OpenCaller::MainDrop:
        updateStatusIfShown();
        break;
    }
}

void askToReload(DocumentWindow* open, const QString& path, OpenCaller caller) {
    const QString text = QStringLiteral("The text in [") + open->caption() +
                         QStringLiteral("] has changed.\r\nReload file and loose changes?");
    const auto answer =
        platform::messageBox(&mdi(), text, platform::MsgButtons::YesNo, platform::MsgIcon::Warning,
                             QStringLiteral("File alredy open!"), 1);
    if (answer != platform::MsgAnswer::Yes) {
        focusActiveText();
        return;
    }
    // The user has agreed to lose the changes, so the text is marked as unchanged before its
    // window closes; the file is then read afresh into a new window.
    open->Text1->setTag(QStringLiteral("docUnChanged"));
    open->closeDocument();
    if (OpenDocumentFile(path))
        mdi().recentFiles().AddRecentFile(path);
    if (caller == OpenCaller::MainDrop)
        updateStatusIfShown();
}

// A file of this run's scratch folder goes when the program ends: its
// document is a new untitled one, so that Save asks where to keep it.
bool isScratchFile(const QString& path) {
    // Canonical paths make links compare equal. A folder that does not exist gives an empty path,
    // and the isEmpty test keeps two such empty results from matching. Only files directly in the
    // folder count, not those in its subfolders.
    const QString folder = QFileInfo(TempFolder()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(path).canonicalPath() == folder;
}

// `file` is what is read, `caption` the path the window shows.
bool loadIntoNewWindow(const QString& file, const QString& caption, QString& error) {
    // An empty caption makes LoadIntoNewWindow title the window "Untitled: " and its slot number.
    const QString shown = isScratchFile(file) ? QString() : caption;
    DocumentWindow* document = LoadIntoNewWindow(file, shown, RichTextBox::rtfRTF, error);
    if (document)
        mdi().showDocument(document);
    return document;
}

// Asks before a text is saved in an encoding that cannot hold all of it;
// true when the user takes UTF-8 instead.
bool agreeToUtf8(const QString& path) {
    const QString text = QStringLiteral("The text in [") + path +
                         QStringLiteral("] has characters that Windows-1252 cannot hold.\r\n"
                                        "Save it as UTF-8 instead?");
    return platform::messageBox(&mdi(), text, platform::MsgButtons::OkCancel,
                                platform::MsgIcon::Warning,
                                SettingsStore::AppTitle) == platform::MsgAnswer::Ok;
}

// What a save writes for the document: rich text as RTF unless the name asks
// for a text file, plain text in the encoding and line ends it was read with,
// written a stretch at a time. False when the user called the save off.
bool documentWriter(RichTextBox* box, const QString& path, int& type, TextFileFormat& format,
                    FileSaver::Writer& writer, qint64& size) {
    type = box->fileType();
    format = box->fileFormat();
    // Rich text saved as "Notes.TXT" turns into plain text with a new document's format, as the
    // ending is compared without regard to case. The box itself is not touched here;
    // WriteDocumentFile stores type and format in it after a successful save.
    if (type == RichTextBox::rtfRTF && path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        type = RichTextBox::rtfText;
        format = TextFileFormat::newDocument();
    }
    if (type == RichTextBox::rtfRTF) {
        const QByteArray bytes = box->rtfBytes();
        // The writer holds its own QByteArray because the local one is gone by the time FileSaver
        // runs it. Fewer bytes written than asked for counts as failure.
        writer = [bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); };
        size = bytes.size();
        return true;
    }
    // Only Windows-1252 can lack a character: the text is looked at for it alone.
    if (format.encoding == TextFileFormat::Encoding::Windows1252 &&
        !format.canEncode(box->Text())) {
        if (!agreeToUtf8(path))
            return false;
        // Changes only the caller's format, so the box keeps its old encoding if the save then
        // fails.
        format.encoding = TextFileFormat::Encoding::Utf8;
    }
    // The box is captured as a pointer and its text is read when the writer runs, so the box must
    // outlive the save. The format is captured by value, with any switch to UTF-8 already made.
    writer = [box, format](QIODevice& out) { return box->writeText(out, format); };
    size = box->textSizeHint();
    return true;
}

// Empty until a path is first chosen in a file dialog; kept only in memory.
QString lastDialogFolder;

} // namespace

// A window whose file cannot be read closes again: without the file's text it
// would overwrite the file on Save.
DocumentWindow* LoadIntoNewWindow(const QString& file, const QString& caption, int type,
                                  QString& error) {
    BusyPointer busy;
    DocumentTable& table = mdi().documents();
    const qint16 n = table.TakeSlot();
    table.LastSlot = n;
    DocumentWindow* document = mdi().loadDocumentWindow(n);
    document->setCaption(caption.isEmpty() ? QStringLiteral("Untitled: ") + QString::number(n)
                                           : caption);
    const bool loaded = document->Text1->LoadFile(file, type, &error);
    // The file as it is on disk: unchanged, nothing to revert to.
    document->Text1->setTag(QStringLiteral("docUnChanged"));
    document->mnuRevertToSaved->setEnabled(false);
    if (!loaded) {
        // The slot and window were taken before the read, so a failed read has to close the window
        // again; `error` already holds what LoadFile reported.
        document->closeDocument();
        return nullptr;
    }
    return document;
}

QString dialogStartFolder() {
    DocumentWindow* active = mdi().activeDocument();
    // The caption of a titled window is its file path, so the folder can be taken from it.
    if (active && !active->isUntitled())
        return QFileInfo(active->caption()).absolutePath();
    if (!lastDialogFolder.isEmpty())
        return lastDialogFolder;
    return platform::AppPaths::startFolder();
}

void rememberDialogFolder(const QString& chosenPath) {
    // An empty path means the dialog was cancelled and keeps the earlier folder; SaveFileDialog
    // relies on this and passes its result on unchecked.
    if (!chosenPath.isEmpty())
        lastDialogFolder = QFileInfo(chosenPath).absolutePath();
}

QString TempFolder() {
    return platform::AppPaths::tempFolder();
}

QString FileNamePart(const QString& path) {
    // For "/home/a/b.txt" the last slash is at 7 and the result is "b.txt"; a path that ends in
    // "/" gives empty text.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString decodeText(const QByteArray& bytes) {
    return TextFileFormat::decode(bytes);
}

void OpenFileCommand() {
    platform::FileRequest request;
    request.title = QStringLiteral("Open File");
    request.filter = OpenFilter;
    request.defaultSuffix = QStringLiteral("txt");
    request.initialDir = dialogStartFolder();
    const QString path = platform::prompt().openFile(&mdi(), request);
    if (path.isEmpty())
        return;
    rememberDialogFolder(path);
    openWithRules(path, OpenCaller::OpenCommand);
    updateStatusIfShown();
}

// The result tells only whether the path was open before: it is true for a new path even when
// opening it then fails, and false after a reload.
bool openWithRules(const QString& path, OpenCaller caller, DocumentWindow* menuWindow) {
    DocumentWindow* open = mdi().findOpenDocument(path);
    if (!open) {
        openNotOpen(path, caller, menuWindow);
        return true;
    }
    if (!open->isChanged()) {
        platform::messageBox(&mdi(), QStringLiteral("Document already open and in the same state."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information,
                             SettingsStore::AppTitle);
        focusActiveText();
    } else {
        askToReload(open, path, caller);
    }
    return false;
}

namespace {

// Whether a path of the file system is spelt exactly by its UTF-8 text.
bool hasExactText(const QByteArray& path) {
    // A lone byte E9 decodes to U+FFFD, which encodes to different bytes, so the round trip does
    // not give the path back.
    return QFile::encodeName(QString::fromUtf8(path)) == path;
}

// A name that is not UTF-8: the file is read through a descriptor opened
// with its own bytes, and the window shows its name with U+FFFD.
bool openByBytes(const QByteArray& path) {
    const QString shown = QString::fromUtf8(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // The test is made on the open descriptor, so it concerns the very file that is read, even if
    // the name is changed meanwhile.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno still belongs to the failed open, as fstat is skipped when fd is negative.
        // Something opened that is not a regular file gets no reason line.
        const QString reason = fd < 0 ? QString::fromLocal8Bit(strerror(errno)) : QString();
        if (fd >= 0)
            ::close(fd);
        cantOpen(shown, reason);
        return false;
    }
    QString error;
    const bool loaded =
        loadIntoNewWindow(QStringLiteral("/proc/self/fd/") + QString::number(fd), shown, error);
    ::close(fd);
    if (!loaded)
        cantOpen(shown, error);
    return loaded;
}

} // namespace

bool openWithRules(const QByteArray& path, OpenCaller caller) {
    const QString shown = QString::fromUtf8(path);
    // The shown text is enough when it spells the path exactly or when a window already bears it;
    // only the remaining names need their raw bytes.
    if (hasExactText(path) || mdi().findOpenDocument(shown))
        return openWithRules(shown, caller);
    if (openByBytes(path))
        updateStatusIfShown();
    return true;
}

bool openAgain(const QByteArray& path) {
    const QString shown = QString::fromUtf8(path);
    if (!hasExactText(path)) {
        // Such a name is not added to the recent files: its text with U+FFFD would not lead back
        // to the file.
        if (openByBytes(path))
            updateStatusIfShown();
        return true;
    }
    if (!OpenDocumentFile(shown))
        return false;
    mdi().recentFiles().AddRecentFile(shown);
    updateStatusIfShown();
    return true;
}

bool OpenDocumentFile(const QString& path) {
    // Tested before a window is made, so an unreadable path takes no slot. Failures found later,
    // while loading, bring a reason with them.
    if (!isReadableFile(path)) {
        cantOpen(path);
        return false;
    }
    QString error;
    if (!loadIntoNewWindow(path, path, error)) {
        cantOpen(path, error);
        return false;
    }
    return true;
}

QString SaveFileDialog(const QString& name) {
    platform::FileRequest request;
    request.title = QStringLiteral("Save File");
    request.filter = OpenFilter;
    request.defaultName = name;
    request.defaultSuffix = QStringLiteral("txt");
    request.initialDir = dialogStartFolder();
    const QString path = platform::prompt().saveFile(&mdi(), request);
    rememberDialogFolder(path);
    return path;
}

bool WriteDocumentFile(DocumentWindow* document, const QString& path) {
    int type = RichTextBox::rtfText;
    TextFileFormat format;
    FileSaver::Writer writer;
    qint64 size = 0;
    if (!documentWriter(document->Text1, path, type, format, writer, size))
        return false;
    FileSaver::Result saved;
    {
        // The inner block ends the hourglass before a failure message can appear.
        BusyPointer busy;
        saved = FileSaver::save(path, writer, size);
    }
    if (!saved.ok) {
        platform::messageBox(
            &mdi(),
            QStringLiteral("Can't save file: ") + path + QStringLiteral("\r\n") + saved.error,
            platform::MsgButtons::Ok, platform::MsgIcon::Warning, SettingsStore::AppTitle);
        return false;
    }
    // Everything from here on depends on the file being written: after a failed save the document
    // keeps its format, path, changed mark and recovery data.
    document->Text1->setFileFormat(type, format);
    document->setFilePath(path);
    document->Text1->setTag(QStringLiteral("docUnchanged"));
    document->recovery->discard();
    updateStatusIfShown();
    return true;
}

void InsertFileCommand() {
    DocumentWindow* active = mdi().activeDocument();
    if (!active)
        return;
    platform::FileRequest request;
    request.title = QStringLiteral("Insert File");
    request.filter = OpenFilter;
    request.initialDir = dialogStartFolder();
    const QString path = platform::prompt().openFile(&mdi(), request);
    if (path.isEmpty())
        return;
    rememberDialogFolder(path);
    QFile file(path);
    if (!isReadableFile(path) || !file.open(QIODevice::ReadOnly)) {
        platform::messageBox(&mdi(), QStringLiteral("Error opening ") + path,
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             QStringLiteral("Error!"));
        return;
    }
    BusyPointer busy;
    QString text = decodeText(file.readAll());
    // CR LF is reduced first, or its CR would become a second break. "a\r\nb\rc" becomes
    // "a\nb\nc", and the next step makes each break the CR LF that the text box counts in.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    active->Text1->setSelText(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

} // namespace modFileIO
