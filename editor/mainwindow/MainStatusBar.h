#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class QDateTime;
class QLabel;
class QStatusBar;
class RichTextBox;

// The seven panels of the main window's status bar `SBarMain`: 1 free text,
// 2 caret position, 3 free text, 4 last modification, 5 file size, 6 the
// editor's overwrite mode ("INS"), 7 Caps Lock ("CAPS", dimmed where the
// platform cannot tell).
class MainStatusBar : public QObject {
    Q_OBJECT
public:
    // `activeBox` gives the text box of the active document (or nullptr).
    MainStatusBar(QStatusBar* bar, std::function<RichTextBox*()> activeBox);

    // Panel n, 1 to 7.
    QLabel* panel(int n) const { return panels.value(n - 1); }
    // Shows `text` in panel n, widening the panel to fit it.
    void showText(int n, const QString& text);

    void DocumentSelChange(RichTextBox* box);
    // Panels 4 and 5 for the document with this caption.
    void UpdateFileStatus(const QString& caption);
    // Panels 6 and 7.
    void refreshKeyStates();

    // Caps Lock as the windowing system reports it: 1 on, 0 off, -1 unknown.
    static int capsLockState();

signals:
    // The status bar was shown: its panels need the active document's texts.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addPanel(const QString& name, const QString& text, int stretch);

    QStatusBar* statusBar;
    std::function<RichTextBox*()> activeTextBox;
    QVector<QLabel*> panels;
};
