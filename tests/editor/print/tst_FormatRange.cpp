/*
 * Checks how FormatRange breaks text into pages and how PrintPages counts them, on an image that
 * stands in for a device of 96 dots an inch. Some tests go through starts(), which sizes a
 * rectangle by lineHeight() and returns the position each page begins at; others call format() and
 * look at the returned position or the drawn pixels. Several lay the same text out in two ways and
 * compare, so they hold whatever the font's exact widths. initTestCase() sets the resolution
 * before anything is measured.
 */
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
        // The font is bound to the device, so that its points become pixels at that device's
        // resolution.
        QTextLayout layout("x", QFont(font, &device), &device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Setting the width is what fills the line, so the height is read after it.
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
        // Half a pixel of spare height keeps rounding from pushing out the last line, and is too
        // little to let another one in.
        PrintPages pages(range, QRectF(10, 20, width, lines * lineHeight() + 0.5));
        if (!pages.count())
            return {};
        QList<int> list;
        for (int page = 1; page <= pages.pageCount(); ++page)
            list << pages.pageStart(page);
        return list;
    }

private slots:
    // 3780 dots a metre times 0.0254 is 96 dots an inch.
    void initTestCase() { device.setDotsPerMeterX(3780), device.setDotsPerMeterY(3780); }

    // 25 lines at 10 a page make pages of 10, 10 and 5 lines.
    void wholeLinesPerPage() {
        const QString text = numberedLines(25);
        const FormatRange range(text, font, &device);
        const QList<int> pages = starts(range, 400, 10);
        QCOMPARE(pages.size(), 3);
        // Each page begins with the line after the last one placed before it.
        QCOMPARE(text.mid(pages[1], 9), QString("Line 0011"));
        QCOMPARE(text.mid(pages[2], 9), QString("Line 0021"));
        // Started at the last page, the layout places the 5 lines left and returns the length of
        // the text: nothing remains.
        QCOMPARE(range.format(pages[2], QRectF(0, 0, 400, 10 * lineHeight())), int(text.size()));
    }

    // A page end inside a paragraph must not change how it wraps: counted from 0, page k of the
    // three-line pages starts where one-line page 3k does. The number of pages rounds up, so 7
    // lines would take (7 + 2) / 3 = 3 pages.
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
        // One paragraph of 1999 characters can break at its spaces and one of 300 has no space at
        // all. The short lines around them show whether the layout goes on at the right place
        // afterwards.
        const QString text =
            "start\r\n" + longParagraph(400) + "\r\n" + QString(300, QChar('x')) + "\r\nend";
        // A piece length of 1 << 20 is longer than the text, so no paragraph is cut into pieces
        // here.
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
        // Page one takes "a" and the empty line at position 3; page two starts with the empty line
        // at 5 and ends with "b".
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
        // NoProgress differs from any position in the text, so a caller going from page to page
        // can tell that it must stop.
        QCOMPARE(range.format(0, QRectF(0, 0, width, lines * lineHeight())),
                 FormatRange::NoProgress);
        PrintPages pages(range, QRectF(0, 0, width, lines * lineHeight()));
        QVERIFY(!pages.count());
    }

    // An empty text still counts as a page, unlike a rectangle without room, for which count()
    // fails.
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
        // Any pixel that is not white counts as ink. One pixel around the rectangle is allowed for
        // smoothed glyph edges.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255) &&
                    !rect.adjusted(-1, -1, 1, 1).contains(x, y))
                    inkOutside = true;
        QVERIFY(!inkOutside);
    }

    // Counting takes a shortcut over paragraphs that surely make one line:
    // the pages it finds are the pages the full layout finds.
    void countingShortcutsFindTheSamePages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QString mixed;
        for (int i = 0; i < 60; ++i)
            mixed += QString("%1\t%2 caf\u00e9 \u03b1\u03b2\u03b3\r\n\r\n")
                         .arg(i)
                         .arg(QString(i % 9, 'w'));
        QString scripts;
        for (int i = 0; i < 40; ++i)
            scripts += QString("line %1 \u4e2d\u6587 \u0639\u0631\u0628\u064a \u2192 x\r\n").arg(i);
        QString edges; // lines about as wide as the page, spaces at their ends
        // The lengths run from 20 to 34 letters with 0 to 3 spaces after them; 80 lines are enough
        // to meet all 60 pairings.
        for (int i = 0; i < 80; ++i)
            edges += QString(20 + i % 15, 'm') + QString(i % 4, ' ') + "\r\n";
        QTest::newRow("numbered lines") << numberedLines(200) << qreal(400);
        QTest::newRow("tabs, empty lines, accents") << mixed << qreal(300);
        QTest::newRow("other scripts") << scripts << qreal(300);
        QTest::newRow("lines at the width") << edges << qreal(250);
        QTest::newRow("long paragraphs")
            << longParagraph(200) + "\r\nx\r\n" + longParagraph(90) << qreal(220);
        QTest::newRow("control characters")
            << QString("a\u0001b\r\n\u00adc\u007fd\r\n") << qreal(400);
    }
    void countingShortcutsFindTheSamePages() {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        FormatRange quick(text, font, &device);
        FormatRange full(text, font, &device);
        full.setShortcuts(false);
        // Tab stops change how wide a line is, so both ranges need the same ones before their
        // pages can be compared.
        for (FormatRange* range : {&quick, &full})
            range->setTabStopPoints(30);
        for (qreal lines : {1.0, 3.0, 7.0, 20.0})
            QCOMPARE(starts(quick, width, lines), starts(full, width, lines));
    }

    void tabStopsInPoints() {
        // 96 dots an inch: a stop every 30 points is one every 40 pixels.
        FormatRange range("a\tb", font, &device);
        range.setTabStopPoints(30);
        QImage page(300, 60, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        range.format(0, QRectF(0, 0, 300, 60), &painter);
        painter.end();
        // The "b" starts right after the stop at 40 pixels, not before it.
        int firstInkAfterA = -1;
        // The search starts at 12 pixels to pass over the "a". The break leaves only the inner
        // loop; the outer one ends because firstInkAfterA is no longer negative.
        for (int x = 12; x < page.width() && firstInkAfterA < 0; ++x)
            for (int y = 0; y < page.height(); ++y)
                if (qGray(page.pixel(x, y)) < 128) {
                    firstInkAfterA = x;
                    break;
                }
        // The few pixels of slack allow for the blank space on the left of the glyph.
        QVERIFY2(firstInkAfterA >= 40 && firstInkAfterA <= 43,
                 qPrintable(QString::number(firstInkAfterA)));
    }

    void startInsideALineEnd() {
        const QString text = "ab\r\ncd";
        const FormatRange range(text, font, &device);
        // Position 3 is the LF of the break: the layout goes on with "cd".
        QCOMPARE(range.format(3, QRectF(0, 0, 400, 10 * lineHeight())), int(text.size()));
        // A start past the end gives the text's length, 6, and not the 99 passed in.
        QCOMPARE(range.format(99, QRectF(0, 0, 400, lineHeight())), int(text.size()));
    }
};

QTEST_MAIN(tst_FormatRange)
#include "tst_FormatRange.moc"
