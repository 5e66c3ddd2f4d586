#pragma once

#include <QMainWindow>
#include <QVariant>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class DbError;
class RecordSet;

// "Contacts Book": the posts of tblPhonebook in the open agenda, listed by
// last name, shown, searched, added, changed and deleted. Reading mode shows
// the posts read-only; editing mode opens them for writing.
class Contactsbook : public QMainWindow {
    Q_OBJECT
public:
    explicit Contactsbook(QWidget* parent = nullptr);
    ~Contactsbook() override;

    // Loading: shows the window, enables the browsing controls and loads the posts.
    void Form_Load();

    // (Re)opens rsBook on the current filter and mode, fills the list, shows the first post.
    void LoadBook();
    void FillBookList();
    void ShowPost();
    void OfferNewPost();

    // The controls' handlers, by control and index.
    void lstSelpers_Click(int line);
    void cmdMove_Click(int index);
    void optSearch_Click(int index);
    void cmdSearch_Click();
    void optEditMode_Click(int index);
    void cmdEdit_Click(int index);
    void cmdPhotopath_Click();
    void cmdWebEmail_Click(int index);
    void mnuHelp_Click();
    // File > Import... and Export...: vCard files in and out of the book.
    void mnuImport_Click();
    void mnuExport_Click();

    // A search as the user makes it: the option `option` (0 LastName .. 7 Cellular),
    // `pattern` in the search box, then "Go".
    void SearchPosts(int option, const QString& pattern);

    bool isEditable() const { return Editable; }
    const RecordSet& posts() const { return *rsBook; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPersonalTab();
    QWidget* buildInfoTab();
    QWidget* buildPhotoTab();
    QWidget* buildSideColumn();
    void buildMenu();

    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    void clearBoxes();
    void setBoxesReadOnly(bool readOnly);
    bool namesEntered();
    void writeBoxesToPost();
    void showPicture(const QString& path);
    void setRestoreButton(bool enabled, const QString& caption);
    void dropUnsavedChanges();
    void showDbError(const DbError& error);
    void onEmptyResult();
    // A search that finds nothing (any more) ends: "No records found", and the
    // whole book comes back.
    void endSearchWithoutResult();
    // After a failed write: the posts read again, the post `mark` shown as stored.
    void showStoredPost(qint64 mark);
    bool postShown() const;
    void updateEditButtons();
    void AddNewPost();
    void UpdatePost();
    void DeletePost();
    void ClearForNewPost();
    void RestoreAll();

    bool Editable = false;
    QString BookFilter;  // the pattern of the current search; empty = all posts
    QString FilterField; // the column BookFilter applies to
    QString SearchField; // the column chosen for searching; empty = LastName
    bool Searching = false;
    bool offerAccepted = false; // OfferNewPost's one-shot flag
    std::unique_ptr<RecordSet> rsBook;

    QTabWidget* tabs;
    QLineEdit* txtPers[12];
    QPlainTextEdit* txtMemo; // txtPers(12)
    QLabel* Image1;
    QPushButton* cmdMove[4];
    QPushButton* cmdWebEmail[2];
    QPushButton* cmdPhotopath;
    QListWidget* lstSelpers;
    QRadioButton* optEditMode[2];
    QPushButton* cmdEdit[5];
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QRadioButton* optSearch[8];
};
