#pragma once

#include <QString>

class DocumentWindow;

// Reading and writing document files: the Open and Insert File commands, opening
// a path into a new document window, the already-open rules, the save dialog and
// writing a document.
namespace modFileIO {

// Who asks to open a path decides what follows the open (the already-open rules).
enum class OpenCaller { OpenCommand, DocumentRecent, Sidebar, MainDrop };

extern const QString OpenFilter; // "Files (*.txt)|*.txt|All Files (*.*)|*.*"

void OpenFileCommand();
// Opens `path` into a new document window; false (after "Can't open file: ")
// when it cannot be read.
bool OpenDocumentFile(const QString& path);
// Takes the lowest free slot and loads `file` (as `type`) into its window,
// captioned `caption` or, when that is empty, "Untitled: " and the slot. The
// window is not shown yet; nullptr when the file cannot be read.
DocumentWindow* LoadIntoNewWindow(const QString& file, const QString& caption, int type,
                                  QString& error);
// Applies the already-open rules for `path` with the caller's row. Returns false
// when the path was open already (rules 2 and 3), so a drop stops there.
// `menuWindow` is the document window whose recent-file item was used.
bool openWithRules(const QString& path, OpenCaller caller, DocumentWindow* menuWindow = nullptr);
// The same for a path as the file system spells it (a directory read gives
// such paths). A name that is not UTF-8 has no exact QString: it is read
// through an open descriptor and shown with U+FFFD.
bool openWithRules(const QByteArray& path, OpenCaller caller);
// Opens a path as the file system spells it into a new window even when it
// is open already; the recent files and status panels follow.
bool openAgain(const QByteArray& path);
// The save dialog; the chosen path or empty text.
QString SaveFileDialog(const QString& name);
// Writes the document as it was read: rich text as RTF (plain text when the
// name ends in ".txt"), plain text in its encoding and line-end style, with a
// final line break unless the file had none. The file keeps its owner, mode
// and links (FileSaver). False (after a message naming the path and the
// reason) on failure or when the user calls the save off.
bool WriteDocumentFile(DocumentWindow* document, const QString& path);
void InsertFileCommand();

// True for a regular file that can be opened for reading. Devices and pipes are
// not documents: reading them may never end.
bool isReadableFile(const QString& path);
// Where the file dialogs start: the active document's folder when it has a
// file, else the folder last chosen in a file dialog, else the folder the
// program was started in (never the program's own folder).
QString dialogStartFolder();
// Notes the folder of a path the user chose in a file dialog.
void rememberDialogFolder(const QString& chosenPath);
// The private scratch folder of this run.
QString TempFolder();
// The text after the last "/" of a path, or the whole text without one.
QString FileNamePart(const QString& path);
// File contents decoded as documents are (TextFileFormat), breaks as in the file.
QString decodeText(const QByteArray& bytes);

} // namespace modFileIO
