/*
 * Puts text, pictures and file links on the application clipboard and checks what the clipboard
 * viewer shows for them: which format labels are black, and whether the text box and the picture
 * are visible. A new main window and an empty clipboard precede each test and each data row, and
 * the viewer is deleted afterwards. Most checks read the viewer's widgets directly. One test waits
 * for its timer to pick up a change.
 */
#include "MainWindowFixture.h"
#include "frmClipViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

// QObject has to stay the first base class, as moc requires.
class tst_ClipViewer : public QObject, MainWindowFixture {
    Q_OBJECT

    static QMimeData* mime(bool text, bool image, bool urls) {
        // Not deleted here: QClipboard::setMimeData takes ownership of the object.
        auto* data = new QMimeData;
        if (text)
            data->setText(QStringLiteral("clip text"));
        if (image) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::red);
            data->setImageData(picture);
        }
        if (urls)
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        return data;
    }
    // Returns the texts of the black labels, joined by spaces in the order of lblFormat, which is
    // why the expected strings depend on that order. A label that is not black has to be gray; the
    // assertion for this runs only in builds with assertions on.
    static QString held(frmClipViewer* viewer) {
        QStringList black;
        for (QLabel* label : viewer->lblFormat)
            if (label->palette().color(QPalette::WindowText) == QColor(0, 0, 0))
                black << label->text();
            else
                Q_ASSERT(label->palette().color(QPalette::WindowText) == QColor(0x808080));
        return black.join(' ');
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        loadMainWindow();
        // The clipboard outlives the windows, so without this the content set by one test would
        // reach the next.
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        // The viewer goes before the main window it was shown for. In a test that opened none,
        // deleting a null pointer does nothing.
        delete frmClipViewer::loaded();
        deleteMainWindow();
    }

    void formats_data() {
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("urls");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<bool>("pictureShown");
        QTest::newRow("empty") << false << false << false << "" << false << false;
        QTest::newRow("text") << true << false << false << "Text" << true << false;
        QTest::newRow("picture") << false << true << false << "Bitmap DIB" << false << true;
        QTest::newRow("text and picture")
            << true << true << false << "Text Bitmap DIB" << true << true;
        // QMimeData also offers its URLs as text, so a copied file is expected to light "Text" and
        // fill the text box although no text was set.
        QTest::newRow("files") << false << false << true << "Link Text" << true << false;
    }
    void formats() {
        QFETCH(bool, text);
        QFETCH(bool, image);
        QFETCH(bool, urls);
        QFETCH(QString, labels);
        QFETCH(bool, textShown);
        QFETCH(bool, pictureShown);
        QApplication::clipboard()->setMimeData(mime(text, image, urls));
        frmClipViewer* viewer = frmClipViewer::showClipViewer(mdi);
        // Reads the clipboard at once, so the checks need not wait for the timer.
        viewer->GetClipData();
        QCOMPARE(held(viewer), labels);
        QCOMPARE(viewer->txtClipboardText->isVisible(), textShown);
        QCOMPARE(viewer->picBitmap->isVisible(), pictureShown);
        if (text)
            QCOMPARE(viewer->txtClipboardText->toPlainText(), QStringLiteral("clip text"));
        if (image)
            QCOMPARE(viewer->picBitmap->size(), QSize(40, 30));
        // The text box lies on top of the picture.
        const QObjectList order = viewer->children();
        QVERIFY(order.indexOf(viewer->txtClipboardText) > order.indexOf(viewer->picBitmap));
    }

    void followsTheClipboardEverySecond() {
        frmClipViewer* viewer = frmClipViewer::showClipViewer(mdi);
        QCOMPARE(viewer->tmrCheckClip->interval(), 1000);
        QVERIFY(viewer->tmrCheckClip->isActive());
        QVERIFY(viewer->txtClipboardText->isHidden());
        QApplication::clipboard()->setText(QStringLiteral("later"));
        // Runs the event loop while it waits, which lets the timer fire. Three seconds leave room
        // for more than one tick of 1000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(viewer->txtClipboardText->toPlainText(), QStringLiteral("later"),
                                  3000);
        QVERIFY(viewer->txtClipboardText->isVisible());
    }

    void textBoxFillsTheRightSide() {
        QApplication::clipboard()->setText(QStringLiteral("x"));
        frmClipViewer* viewer = frmClipViewer::showClipViewer(mdi);
        const QRect box = viewer->txtClipboardText->geometry();
        QCOMPARE(box.top(), 0);
        QCOMPARE(box.height(), viewer->height());
        // QRect::right() is left + width - 1, so a box that touches the edge of a 300 pixel wide
        // window ends at 299.
        QCOMPARE(box.right(), viewer->width() - 1);
        QVERIFY(box.left() > viewer->lblFormat[0]->geometry().right());
    }

    void menuOpensTheViewer() {
        // The action is looked up by its object name, so renaming it in the document window breaks
        // this test.
        mdi->activeDocument()->findChild<QAction*>("mnuClipBoard")->trigger();
        QVERIFY(frmClipViewer::loaded() && frmClipViewer::loaded()->isVisible());
    }
};

QTEST_MAIN(tst_ClipViewer)
#include "tst_ClipViewer.moc"
