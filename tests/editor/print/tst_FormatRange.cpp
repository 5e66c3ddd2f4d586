#include "FormatRange.h"
#include "PrintPages.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

// The one layout of printing and the preview: whole lines into a rectangle,
// the first character not placed, and no endless loop on a page too small.
class tst_FormatRange : public QObject {
    Q_OBJECT
    QImage device{10, 10, QImage::Format_RGB32};
    QFont font{"DejaVu Sans Mono", 10};

    // The height of one laid-out line of the font on the device.
    qreal lineHeight() {
        QTextLayout layout("x", QFont(font, &device), &device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1000);
        const qreal height = line.height();
        layout.endLayout();
        return height;
    }

    static QString numberedLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString("Line %1").arg(i, 4, 10, QChar('0'));
        return lines.join("\r\n");
    }

    static QString longParagraph(int words) {
        QStringList list;
        for (int i = 0; i < words; ++i)
            list << QString("w%1").arg(i, 3, 10, QChar('0'));
        return list.join(' ');
    }

    // Page starts for a rectangle `lines` lines high and `width` wide.
    QList<int> starts(const FormatRange& range, qreal width, qreal lines) {
        PrintPages pages(range, QRectF(10, 20, width, lines * lineHeight() + 0.5));
        if (!pages.count())
            return {};
        QList<int> list;
        for (int page = 1; page <= pages.pageCount(); ++page)
            list << pages.pageStart(page);
        return list;
    }

private slots:
    void initTestCase() { device.setDotsPerMeterX(3780), device.setDotsPerMeterY(3780); }

    void wholeLinesPerPage() {
        const QString text = numberedLines(25);
        const FormatRange range(text, font, &device);
        const QList<int> pages = starts(range, 400, 10);
        QCOMPARE(pages.size(), 3);
        // Each page begins with the line after the last one placed before it.
        QCOMPARE(text.mid(pages[1], 9), QString("Line 0011"));
        QCOMPARE(text.mid(pages[2], 9), QString("Line 0021"));
        QCOMPARE(range.format(pages[2], QRectF(0, 0, 400, 10 * lineHeight())), int(text.size()));
    }

    void cutParagraphContinuesWithTheSameLines() {
        const FormatRange range(longParagraph(120), font, &device);
        const QList<int> oneLine = starts(range, 200, 1);
        const QList<int> threeLines = starts(range, 200, 3);
        QVERIFY(oneLine.size() > 6);
        QCOMPARE(threeLines.size(), (oneLine.size() + 2) / 3);
        for (int page = 0; page < threeLines.size(); ++page)
            QCOMPARE(threeLines[page], oneLine[page * 3]);
    }

    void longParagraphLaidOutInPieces_data() {
        QTest::addColumn<int>("piece");
        QTest::newRow("short pieces") << 40;
        QTest::newRow("odd pieces") << 333;
        QTest::newRow("one line a piece") << 16;
    }
    void longParagraphLaidOutInPieces() {
        QFETCH(int, piece);
        const QString text =
            "start\r\n" + longParagraph(400) + "\r\n" + QString(300, QChar('x')) + "\r\nend";
        const FormatRange whole(text, font, &device, 1 << 20);
        const FormatRange pieces(text, font, &device, piece);
        for (qreal lines : {1.0, 4.0, 7.0})
            QCOMPARE(starts(pieces, 200, lines), starts(whole, 200, lines));
        // Drawn the same too.
        QImage a(300, 400, QImage::Format_RGB32), b(300, 400, QImage::Format_RGB32);
        a.fill(Qt::white);
        b.fill(Qt::white);
        QPainter pa(&a), pb(&b);
        const QRectF rect(10, 10, 200, 20 * lineHeight());
        QCOMPARE(pieces.format(0, rect, &pb), whole.format(0, rect, &pa));
        pa.end();
        pb.end();
        QCOMPARE(a, b);
    }

    void emptyLinesTakeTheirRoom() {
        const QString text = "a\r\n\r\n\r\nb";
        const FormatRange range(text, font, &device);
        QCOMPARE(starts(range, 400, 2), QList<int>({0, 5}));
        QCOMPARE(text.mid(5), QString("\r\nb"));
    }

    void noRoomForALine_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("lines");
        QTest::newRow("too low") << qreal(400) << qreal(0.5);
        QTest::newRow("no width") << qreal(0) << qreal(5);
        QTest::newRow("negative") << qreal(-30) << qreal(-2);
    }
    void noRoomForALine() {
        QFETCH(qreal, width);
        QFETCH(qreal, lines);
        const FormatRange range(numberedLines(3), font, &device);
        QCOMPARE(range.format(0, QRectF(0, 0, width, lines * lineHeight())),
                 FormatRange::NoProgress);
        PrintPages pages(range, QRectF(0, 0, width, lines * lineHeight()));
        QVERIFY(!pages.count());
    }

    void emptyTextIsOnePage() {
        const FormatRange range(QString(), font, &device);
        PrintPages pages(range, QRectF(0, 0, 100, 100));
        QVERIFY(pages.count());
        QCOMPARE(pages.pageCount(), 1);
    }

    void drawingPlacesWhatMeasuringPlaces() {
        const QString text = longParagraph(300);
        const FormatRange range(text, font, &device);
        QImage page(600, 400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        const QRectF rect(20, 20, 300, 5 * lineHeight());
        QCOMPARE(range.format(0, rect, &painter), range.format(0, rect));
        painter.end();
        // Ink inside the rectangle only.
        bool inkOutside = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255) &&
                    !rect.adjusted(-1, -1, 1, 1).contains(x, y))
                    inkOutside = true;
        QVERIFY(!inkOutside);
    }

    void startInsideALineEnd() {
        const QString text = "ab\r\ncd";
        const FormatRange range(text, font, &device);
        // Position 3 is the LF of the break: the layout goes on with "cd".
        QCOMPARE(range.format(3, QRectF(0, 0, 400, 10 * lineHeight())), int(text.size()));
        QCOMPARE(range.format(99, QRectF(0, 0, 400, lineHeight())), int(text.size()));
    }
};

QTEST_MAIN(tst_FormatRange)
#include "tst_FormatRange.moc"
