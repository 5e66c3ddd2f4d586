#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QMimeData;
class QPlainTextEdit;
class QTimer;
class EditorFrame;

// The clipboard viewer: once a second, which of six formats the clipboard
// holds, and its text or picture. Modeless, owned by the main window.
class frmClipViewer : public QWidget {
    Q_OBJECT
public:
    // The format code of each label, by label index.
    static constexpr std::array<int, 6> FormatCodes{-16640, 1, 2, 3, 8, 9};

    explicit frmClipViewer(EditorFrame* main);
    static frmClipViewer* loaded();
    // View > ClipBoard.
    static frmClipViewer* showClipViewer(EditorFrame* main);

    // Whether `data` holds the format: Link = addresses, Text = text, Bitmap
    // and DIB = an image; Metafile and Palette never.
    static bool holdsFormat(const QMimeData* data, int formatCode);

    void GetClipData();

    std::array<QLabel*, 6> lblFormat{};
    QPlainTextEdit* txtClipboardText = nullptr;
    QLabel* picBitmap = nullptr;
    QTimer* tmrCheckClip = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
