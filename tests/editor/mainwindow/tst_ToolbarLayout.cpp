/*
 * Checks the button table, the text form of a layout and the edits made to it. A layout is a list
 * of button keys in which "-" stands for a separator; encode() turns it into text and decode()
 * gives back the list, or no value if the text is unacceptable. The editing functions change the
 * list in place and return a position, or -1 when they refuse. The table, not the layout, fixes
 * the order in which available() offers buttons.
 */
#include "ToolbarLayout.h"

#include <QtTest>

// The toolbar's button table, the stored form of a layout and the editing steps
// of the customise dialog.
class tst_ToolbarLayout : public QObject {
    Q_OBJECT
private slots:
    void tableHasTheButtonsInOrder() {
        const auto& buttons = ToolbarLayout::buttons();
        // Positions in the table are part of what is checked, so inserting or moving an entry
        // shifts the indexes below as well as the count.
        QCOMPARE(buttons.size(), 28);
        QCOMPARE(buttons.at(0).key, QString("New"));
        QCOMPARE(buttons.at(4).key, QString("Separator"));
        QVERIFY(buttons.at(4).kind == ToolbarLayout::Kind::Separator);
        QCOMPARE(buttons.at(6).toolTip, QString("Print Priview"));
        QCOMPARE(buttons.at(22).toolTip, QString("Tile Windows Horizontaly"));
        QVERIFY(buttons.at(25).kind == ToolbarLayout::Kind::DropDown);
        QCOMPARE(buttons.at(27).key, QString("Properties"));
        int separators = 0;
        for (const auto& button : buttons)
            separators += button.kind == ToolbarLayout::Kind::Separator;
        QCOMPARE(separators, 6);
    }

    void encodedLayoutReadsBack_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::newRow("default") << ToolbarLayout::defaultLayout();
        // An empty layout is valid and must come back as an empty list, which differs from the
        // missing value that decode() returns for text it refuses.
        QTest::newRow("empty") << QStringList();
        // Separators may repeat, while a repeated button is refused by decode().
        QTest::newRow("separators only") << QStringList{"-", "-"};
        QTest::newRow("reordered") << QStringList{"Redo", "-", "New", "SelWindow"};
    }
    void encodedLayoutReadsBack() {
        QFETCH(QStringList, layout);
        const auto read = ToolbarLayout::decode(ToolbarLayout::encode(layout));
        QVERIFY(read.has_value());
        QCOMPARE(*read, layout);
    }

    void unreadableLayoutIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QString();
        QTest::newRow("no form mark") << QString("New,Open");
        // The text starts with a form mark, "1:", and any other mark is refused even when the keys
        // after it are known.
        QTest::newRow("other form") << QString("2:New");
        QTest::newRow("unknown key") << QString("1:New,Teleport");
        // "Separator" is a key in the button table, yet a layout names separators by "-", so the
        // table key is refused here.
        QTest::newRow("separator key") << QString("1:Separator");
        // One bad item rejects the whole text; the good keys around it are not kept.
        QTest::newRow("button twice") << QString("1:New,Open,New");
        QTest::newRow("empty item") << QString("1:New,,Open");
        QTest::newRow("binary") << QString::fromLatin1("1:\x01\xff");
    }
    void unreadableLayoutIsRefused() {
        QFETCH(QString, text);
        QVERIFY(!ToolbarLayout::decode(text).has_value());
    }

    void availableOffersSeparatorAndMissingButtons() {
        QStringList layout = ToolbarLayout::defaultLayout();
        // The default layout already holds each button, which leaves just the separator to offer.
        // It stays on offer because it may be used repeatedly.
        QCOMPARE(ToolbarLayout::available(layout), QStringList{"-"});
        layout.removeAll("Copy");
        layout.removeAll("New");
        // "Copy" was removed first, but "New" is listed first because the result follows the
        // table.
        QCOMPARE(ToolbarLayout::available(layout), QStringList({"-", "New", "Copy"}));
    }

    void editingSteps_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("result");
        // Must equal the layout that editingSteps() starts from, since rows for refused steps
        // expect it back unchanged together with -1.
        const QStringList start{"New", "-", "Open"};
        QTest::newRow("add before") << "add"
                                    << "Cut" << 1 << QStringList{"New", "Cut", "-", "Open"} << 1;
        // A position past the end is cut back to the end: 99 on three entries inserts at 3, and 3
        // is returned.
        QTest::newRow("add at end") << "add"
                                    << "Cut" << 99 << QStringList{"New", "-", "Open", "Cut"} << 3;
        QTest::newRow("add separator") << "add"
                                       << "-" << 0 << QStringList{"-", "New", "-", "Open"} << 0;
        QTest::newRow("add present") << "add"
                                     << "Open" << 0 << start << -1;
        QTest::newRow("add unknown") << "add"
                                     << "Nope" << 0 << start << -1;
        // After the last entry goes, the result is 1, the new last position, so it still points at
        // an entry.
        QTest::newRow("remove last") << "remove"
                                     << "" << 2 << QStringList{"New", "-"} << 1;
        QTest::newRow("remove outside") << "remove"
                                        << "" << 3 << start << -1;
        // Moving returns the entry's new place, here 2 to 1, so a caller can keep the same entry
        // selected.
        QTest::newRow("up") << "up"
                            << "" << 2 << QStringList{"New", "Open", "-"} << 1;
        QTest::newRow("up at top") << "up"
                                   << "" << 0 << start << -1;
        QTest::newRow("down") << "down"
                              << "" << 0 << QStringList{"-", "New", "Open"} << 1;
        QTest::newRow("down at bottom") << "down"
                                        << "" << 2 << start << -1;
    }
    void editingSteps() {
        QFETCH(QString, step);
        QFETCH(QString, id);
        QFETCH(int, position);
        QFETCH(QStringList, after);
        QFETCH(int, result);
        QStringList layout{"New", "-", "Open"};
        // -2 is expected by no row, so it cannot pass for a real result or for the -1 of a refused
        // step.
        int got = -2;
        if (step == "add")
            got = ToolbarLayout::add(layout, id, position);
        else if (step == "remove")
            got = ToolbarLayout::remove(layout, position);
        else if (step == "up")
            got = ToolbarLayout::moveUp(layout, position);
        else
            got = ToolbarLayout::moveDown(layout, position);
        QCOMPARE(layout, after);
        QCOMPARE(got, result);
    }
};

QTEST_APPLESS_MAIN(tst_ToolbarLayout)
#include "tst_ToolbarLayout.moc"
