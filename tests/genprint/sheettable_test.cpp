/*
 * Drives SheetTable and the free functions that edit it through a selection, and checks borders,
 * diagonals, merged blocks, sizes, tab-separated text and search. Rectangles and points are in
 * column, row order while the cell methods take row, column, so the two orders change places
 * throughout. Blocks are a list of rectangles that do not overlap and that row and column edits
 * shift, grow or cut. A randomized test compares the lookup by cell with a plain scan of that
 * list.
 */
#include "testregistry.h"

#include "genprint/sheetedit.h"
#include "genprint/sheettable.h"

#include <QRandomGenerator>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class SheetTableTest : public QObject {
    Q_OBJECT
private slots:
    void newTableIs25By6()
    {
        const SheetTable t;
        QCOMPARE(t.rowCount(), 25);
        QCOMPARE(t.columnCount(), 6);
        QVERIFY(t.merges().isEmpty());
    }

    void squareButtonAddsAllLinesThenRemovesThem()
    {
        SheetTable t;
        const QRect s(1, 1, 3, 2); // columns 1–3, rows 1–2
        toggleLine(t, s, SheetLine::All);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                for (SheetBorder b : {BorderLeft, BorderTop, BorderRight, BorderBottom})
                    QVERIFY2(t.hasBorder(r, c, b), qPrintable(u"%1,%2 side %3"_s.arg(r).arg(c).arg(int(b))));
        // This cell meets the selection only at a corner, so it must get nothing.
        QVERIFY(!t.hasBorder(0, 0, BorderBottom));
        // With all the lines present the same call removes them. The scan covers the whole table,
        // so a side left behind on a neighbour would show up too.
        toggleLine(t, s, SheetLine::All);
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c)
                QCOMPARE(t.cell(r, c).borders, quint8(0));
    }

    void eachLineTogglesItsOwnSides_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<QPoint>>("cells"); // (column,row) that get the side
        QTest::addColumn<int>("side");
        const QRect s(1, 1, 2, 2);
        Q_UNUSED(s);
        QTest::newRow("left") << int(SheetLine::Left) << QList<QPoint>{{1, 1}, {1, 2}} << int(BorderLeft);
        QTest::newRow("top") << int(SheetLine::Top) << QList<QPoint>{{1, 1}, {2, 1}} << int(BorderTop);
        QTest::newRow("right") << int(SheetLine::Right) << QList<QPoint>{{2, 1}, {2, 2}} << int(BorderRight);
        QTest::newRow("bottom") << int(SheetLine::Bottom) << QList<QPoint>{{1, 2}, {2, 2}} << int(BorderBottom);
        // The line between rows 1 and 2 is kept once, as the bottom side of the upper cells. A top
        // side on the lower cells as well would make the count in the test 4 instead of 2.
        QTest::newRow("inner horizontal") << int(SheetLine::InnerHorizontal) << QList<QPoint>{{1, 1}, {2, 1}} << int(BorderBottom);
        QTest::newRow("inner vertical") << int(SheetLine::InnerVertical) << QList<QPoint>{{1, 1}, {1, 2}} << int(BorderRight);
    }
    void eachLineTogglesItsOwnSides()
    {
        QFETCH(int, line);
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, side);
        SheetTable t;
        // The cell lists in the data function are written for this selection, so the two must
        // change together.
        const QRect s(1, 1, 2, 2);
        toggleLine(t, s, SheetLine(line));
        // Counts the set border bits of the whole table. Equal to the number of expected cells, it
        // proves that no other cell or side was touched, which the hasBorder loop alone would
        // miss.
        int shown = 0;
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c)
                shown += std::popcount(t.cell(r, c).borders);
        QCOMPARE(shown, int(cells.size()));
        for (QPoint p : cells)
            QVERIFY(t.hasBorder(p.y(), p.x(), SheetBorder(side)));
        QVERIFY(cursorHasLine(t, s, SheetLine(line)));
        toggleLine(t, s, SheetLine(line));
        for (QPoint p : cells)
            QVERIFY(!t.hasBorder(p.y(), p.x(), SheetBorder(side)));
    }

    void diagonalsToggleOnTheSelection()
    {
        SheetTable t;
        // The selection is two cells of row 0. The diagonal is a value of each cell, so both get
        // their own cross.
        toggleLine(t, QRect(0, 0, 2, 1), SheetLine::Cross);
        QCOMPARE(t.cell(0, 0).diagonal, Diagonal::Cross);
        QCOMPARE(t.cell(0, 1).diagonal, Diagonal::Cross);
        toggleLine(t, QRect(0, 0, 2, 1), SheetLine::Single); // another kind replaces it
        QCOMPARE(t.cell(0, 1).diagonal, Diagonal::Single);
        toggleLine(t, QRect(0, 0, 2, 1), SheetLine::Single);
        QCOMPARE(t.cell(0, 0).diagonal, Diagonal::None);
    }

    void mergeGrowsOverTouchedBlocksAndSplits()
    {
        SheetTable t;
        QVERIFY(t.merge(QRect(1, 1, 2, 2)));
        // A single cell is no block.
        QVERIFY(!t.merge(QRect(4, 4, 1, 1)));
        QVERIFY(t.merge(QRect(2, 2, 2, 1))); // touches the first block: takes it in
        // The second rectangle, columns 2–3 of row 2, shares cell 2,2 with the first block, so the
        // result is the rectangle around both: columns 1–3, rows 1–2.
        QCOMPARE(t.merges(), QList<QRect>{QRect(1, 1, 3, 2)});
        QCOMPARE(t.mergeAt(2, 3), QRect(1, 1, 3, 2));
        // Any cell of the block will do, not just its top left one; with no block there the call
        // returns false.
        QVERIFY(t.split(2, 2));
        QVERIFY(t.merges().isEmpty());
        QVERIFY(!t.split(2, 2));
    }

    // Each cell finds its block however the blocks came and went.
    void blockLookupFollowsEveryChange()
    {
        SheetTable t(30, 12);
        // The fixed seed repeats the same sequence on every run, so a failing step number can be
        // reproduced.
        QRandomGenerator random(20260501);
        // The rectangle can be a single cell or reach up to three rows or columns beyond the
        // table, so merge meets such input as well.
        const auto anyRect = [&] {
            const int r = random.bounded(t.rowCount()), c = random.bounded(t.columnCount());
            return QRect(c, r, 1 + random.bounded(4), 1 + random.bounded(4));
        };
        for (int step = 0; step < 400; ++step) {
            // Merging has three of the seven cases, so new blocks keep coming while the others
            // split, shift and cut them. Return values are ignored: what counts is the state after
            // the step.
            switch (random.bounded(7)) {
            case 0: case 1: case 2: t.merge(anyRect()); break;
            case 3: t.split(random.bounded(t.rowCount()), random.bounded(t.columnCount())); break;
            case 4:
                // The + 1 lets the insertion point lie just behind the last row or column.
                if (random.bounded(2))
                    t.insertRows(random.bounded(t.rowCount() + 1), 1 + random.bounded(3));
                else
                    t.insertColumns(random.bounded(t.columnCount() + 1), 1 + random.bounded(3));
                break;
            case 5: t.removeRows(random.bounded(t.rowCount()), 1 + random.bounded(3)); break;
            case 6: t.removeColumns(random.bounded(t.columnCount()), 1 + random.bounded(3)); break;
            }
            // Keeps the size within 4 to 60 rows and 4 to 24 columns, so the scan of every cell
            // stays affordable and blocks have room.
            if (t.rowCount() > 60 || t.columnCount() > 24 || t.rowCount() < 4 || t.columnCount() < 4)
                t.reset(30, 12);
            for (int r = 0; r < t.rowCount(); ++r) {
                for (int c = 0; c < t.columnCount(); ++c) {
                    // The list of blocks is the reference: at most one may hold the cell, and
                    // mergeAt must return that one, or a null QRect for a free cell.
                    QList<QRect> holding;
                    for (const QRect &block : t.merges())
                        if (block.contains(c, r))
                            holding.append(block);
                    QVERIFY2(holding.size() <= 1, qPrintable(u"step %1: blocks overlap at %2,%3"_s.arg(step).arg(r).arg(c)));
                    QCOMPARE(t.mergeAt(r, c), holding.isEmpty() ? QRect() : holding.first());
                }
            }
        }
        QCOMPARE(t.mergeAt(-1, 0), QRect());
        QCOMPARE(t.mergeAt(0, t.columnCount()), QRect());
    }

    void addMergeTakesOnlyAFreeBlock_data()
    {
        QTest::addColumn<QRect>("block");
        QTest::addColumn<bool>("added");
        QTest::newRow("free") << QRect(3, 3, 2, 2) << true;
        // The existing block ends at column 2, so column 3 is next to it and shares no cell.
        QTest::newRow("touching the edge of another") << QRect(3, 1, 1, 2) << true;
        // Unlike merge, addMerge does not grow over a block it meets but refuses.
        QTest::newRow("overlapping another") << QRect(2, 2, 2, 2) << false;
        QTest::newRow("inside another") << QRect(1, 1, 1, 2) << false;
        QTest::newRow("single cell") << QRect(5, 5, 1, 1) << false;
        QTest::newRow("empty") << QRect(5, 5, 0, 2) << false;
        // The last row of the default table is 24, and this block would need row 25.
        QTest::newRow("reaching outside") << QRect(5, 24, 1, 2) << false;
        QTest::newRow("outside") << QRect(-1, 0, 2, 1) << false;
    }
    void addMergeTakesOnlyAFreeBlock()
    {
        QFETCH(QRect, block);
        QFETCH(bool, added);
        SheetTable t;
        QVERIFY(t.addMerge(QRect(1, 1, 2, 2)));
        QCOMPARE(t.addMerge(block), added);
        // A refusal must leave the list as it was; an accepted block goes behind the existing one.
        QCOMPARE(t.merges(), (added ? QList<QRect>{QRect(1, 1, 2, 2), block} : QList<QRect>{QRect(1, 1, 2, 2)}));
        QCOMPARE(t.mergeAt(2, 2), QRect(1, 1, 2, 2));
        // QRect counts bottom() and right() as part of the rectangle, so this is the last cell of
        // the block, not one beyond it.
        if (added)
            QCOMPARE(t.mergeAt(block.bottom(), block.right()), block);
    }

    void rowsAndColumnsMoveTextsAndBlocks()
    {
        SheetTable t;
        t.setText(3, 2, u"x"_s);
        t.merge(QRect(0, 2, 2, 3)); // rows 2–4
        // Row 3 lies inside rows 2–4, so the block's height goes from 3 to 5, and the text in row
        // 3 moves to row 5.
        QVERIFY(t.insertRows(3, 2));  // inside the block: it grows
        QCOMPARE(t.rowCount(), 27);
        QCOMPARE(t.text(5, 2), u"x"_s);
        QCOMPARE(t.merges(), QList<QRect>{QRect(0, 2, 2, 5)});
        QVERIFY(t.insertColumns(0, 1));
        QCOMPARE(t.text(5, 3), u"x"_s);
        QCOMPARE(t.merges(), QList<QRect>{QRect(1, 2, 2, 5)});
        // Of block rows 2–6 only 5 and 6 survive and become 0 and 1; the text moves from row 5 to
        // row 0.
        QVERIFY(t.removeRows(0, 5)); // cuts the block to its last two rows
        QCOMPARE(t.merges(), QList<QRect>{QRect(1, 0, 2, 2)});
        QCOMPARE(t.text(0, 3), u"x"_s);
        // Seven columns lose 2 to 5, which leaves three and takes the block's second column.
        QVERIFY(t.removeColumns(2, 4)); // block left one column wide and two high
        QCOMPARE(t.columnCount(), 3);
        QCOMPARE(t.merges(), QList<QRect>{QRect(1, 0, 1, 2)});
        // The count is cut so that one row stays. The block would now be a single cell, so it is
        // dropped.
        QVERIFY(t.removeRows(0, 100));
        QCOMPARE(t.rowCount(), 1);
        QVERIFY(t.merges().isEmpty());
    }

    void insertingStopsAtTheLimits()
    {
        SheetTable t(SheetLimits::maxRows - 1, 1);
        // There is room for one row only: one of the five is inserted and the call still returns
        // true. With no room left it returns false.
        QVERIFY(t.insertRows(0, 5));
        QCOMPARE(t.rowCount(), SheetLimits::maxRows);
        QVERIFY(!t.insertRows(0, 1));
        QVERIFY(SheetTable::sizeAllowed(1000, 20));
        // Keeping to each maximum by itself is not enough: both together are refused.
        QVERIFY(!SheetTable::sizeAllowed(SheetLimits::maxRows, SheetLimits::maxColumns));
        // Text that is too long is cut to the limit, not rejected.
        t.setText(0, 0, QString(SheetLimits::maxTextLength + 50, u'a'));
        QCOMPARE(t.text(0, 0).size(), SheetLimits::maxTextLength);
    }

    void columnWidthChangesTheSelectedColumnsOnly()
    {
        SheetTable t;
        // Only the columns of the selection count here, 1 and 2; its row 3 plays no part.
        setColumnWidths(t, QRect(1, 3, 2, 1), 80);
        QCOMPARE(t.columnWidths(), (QList<int>{SheetTable::defaultColumnWidth, 80, 80, SheetTable::defaultColumnWidth,
                                              SheetTable::defaultColumnWidth, SheetTable::defaultColumnWidth}));
        setRowHeights(t, QRect(0, 2, 1, 1), 50);
        QCOMPARE(t.rowHeight(2), 50);
        QCOMPARE(t.rowHeight(1), SheetTable::defaultRowHeight);
        // The width is shared out evenly, 600 / 6 = 100, whatever the columns had before.
        fitColumns(t, 600);
        QCOMPARE(t.columnWidths(), QList<int>(6, 100));
    }

    void copiesAndPastesTabSeparatedText()
    {
        SheetTable t(3, 3);
        t.setText(0, 0, u"a"_s);
        t.setText(0, 1, u"b\tc"_s);
        t.setText(1, 1, u"d"_s);
        // The tab inside a cell becomes a space, since it would otherwise read as a column break.
        // The empty cell leaves nothing before its tab, and the last row ends with a line feed
        // too.
        QCOMPARE(selectionText(t, QRect(0, 0, 2, 2)), u"a\tb c\n\td\n"_s);
        // From another program: CR LF line ends, reaching beyond the table.
        const QRect written = pasteText(t, QPoint(2, 1), u"1\t2\r\n3\t4\r\n5\r\n"_s);
        // Two columns by three rows from column 2, row 1 reach column 3 and row 3, so the table
        // grows from 3 by 3 to 4 by 4. The final line end adds no fourth row.
        QCOMPARE(written, QRect(2, 1, 2, 3));
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.columnCount(), 4);
        QCOMPARE(t.text(1, 3), u"2"_s);
        QCOMPARE(t.text(3, 2), u"5"_s);
        // A start outside the table writes nothing and gives a null rectangle.
        QCOMPARE(pasteText(t, QPoint(9, 9), u"x"_s), QRect());
    }

    void findsTheNextCellAndWraps()
    {
        SheetTable t(3, 3);
        t.setText(0, 1, u"价格表"_s);
        t.setText(2, 0, u"新价格"_s);
        // The search begins behind the given cell and returns column, row.
        QCOMPARE(findText(t, QPoint(0, 0), u"价格"_s), std::optional<QPoint>(QPoint(1, 0)));
        QCOMPARE(findText(t, QPoint(1, 0), u"价格"_s), std::optional<QPoint>(QPoint(0, 2)));
        // Nothing follows the last match, so the search goes on from the top and finds the first
        // one again.
        QCOMPARE(findText(t, QPoint(0, 2), u"价格"_s), std::optional<QPoint>(QPoint(1, 0)));
        QCOMPARE(findText(t, QPoint(0, 0), u"没有"_s), std::nullopt);
    }
};
SHOPDESK_TEST(SheetTableTest)
#include "sheettable_test.moc"
