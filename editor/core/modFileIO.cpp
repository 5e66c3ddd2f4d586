#include "modFileIO.h"

#include "AppPaths.h"
#include "Prompt.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "Windows1252.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStatusBar>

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

frmMDI& mdi() {
    return *frmMDI::instance();
}

void updateStatusIfShown() {
    if (mdi().SBarMain->isVisible())
        mdi().UpdateFileStatus();
}

void focusActiveText() {
    if (frmNotePad* active = mdi().activeDocument())
        active->Text1->setFocus();
}

} // namespace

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
void openNotOpen(const QString& path, OpenCaller caller, frmNotePad* menuWindow) {
    if (!OpenDocumentFile(path))
        return;
    mdi().recentFiles().AddRecentFile(path);
    switch (caller) {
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

void askToReload(frmNotePad* open, const QString& path, OpenCaller caller) {
    const QString text = QStringLiteral("The text in [") + open->caption() +
                         QStringLiteral("] has changed.\r\nReload file and loose changes?");
    const auto answer =
        platform::messageBox(&mdi(), text, platform::MsgButtons::YesNo, platform::MsgIcon::Warning,
                             QStringLiteral("File alredy open!"), 1);
    if (answer != platform::MsgAnswer::Yes) {
        focusActiveText();
        return;
    }
    open->Text1->setTag(QStringLiteral("docUnChanged"));
    open->closeDocument();
    if (OpenDocumentFile(path))
        mdi().recentFiles().AddRecentFile(path);
    if (caller == OpenCaller::MainDrop)
        updateStatusIfShown();
}

// Takes the lowest free slot for `path` and loads the file into its window. A
// window whose file cannot be read closes again: without the file's text it
// would overwrite the file on Save.
bool loadIntoNewWindow(const QString& path, QString& error) {
    BusyPointer busy;
    DocumentTable& table = mdi().documents();
    const qint16 n = table.TakeSlot();
    table.LastSlot = n;
    frmNotePad* document = mdi().loadDocumentWindow(n);
    document->setCaption(path);
    const bool loaded = document->Text1->LoadFile(path, RichTextBox::rtfRTF, &error);
    document->Text1->setTag(QStringLiteral("docUnChanged"));
    if (!loaded) {
        document->closeDocument();
        return false;
    }
    mdi().showDocument(document);
    return true;
}

// Writes beside the target and replaces it only when every byte is written, so a
// failed write leaves the old file as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    BusyPointer busy;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString TempFolder() {
    return platform::AppPaths::tempFolder();
}

QString FileNamePart(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString decodeText(const QByteArray& bytes) {
    return QString::fromStdString(
        encoding::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

void OpenFileCommand() {
    platform::FileRequest request;
    request.title = QStringLiteral("Open File");
    request.filter = OpenFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString path = platform::prompt().openFile(&mdi(), request);
    if (path.isEmpty())
        return;
    openWithRules(path, OpenCaller::OpenCommand);
    updateStatusIfShown();
}

bool openWithRules(const QString& path, OpenCaller caller, frmNotePad* menuWindow) {
    frmNotePad* open = mdi().findOpenDocument(path);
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

bool OpenDocumentFile(const QString& path) {
    if (!isReadableFile(path)) {
        cantOpen(path);
        return false;
    }
    QString error;
    if (!loadIntoNewWindow(path, error)) {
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
    return platform::prompt().saveFile(&mdi(), request);
}

bool WriteDocumentFile(frmNotePad* document, const QString& path) {
    QString error;
    if (!writeWholeFile(path, (document->Text1->Text() + QStringLiteral("\r\n")).toUtf8(), error)) {
        platform::messageBox(&mdi(), error, platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             SettingsStore::AppTitle);
        return false;
    }
    document->setFilePath(path);
    document->Text1->setTag(QStringLiteral("docUnchanged"));
    return true;
}

void InsertFileCommand() {
    frmNotePad* active = mdi().activeDocument();
    if (!active)
        return;
    platform::FileRequest request;
    request.title = QStringLiteral("Insert File");
    request.filter = OpenFilter;
    const QString path = platform::prompt().openFile(&mdi(), request);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!isReadableFile(path) || !file.open(QIODevice::ReadOnly)) {
        platform::messageBox(&mdi(), QStringLiteral("Error opening ") + path,
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                             QStringLiteral("Error!"));
        return;
    }
    BusyPointer busy;
    QString text = decodeText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    active->Text1->setSelText(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

} // namespace modFileIO
