/*
 * Checks TextRows, a table of texts with a number of columns set when it is made. Rows are
 * appended singly or by moving in another table, and cells are changed in place. Whole rows are
 * then read back, because the risk in each change is damage to the neighbouring cells. The large
 * test makes the same changes to a plain list and compares the two at the end.
 */
#include "testregistry.h"

#include "common/textrows.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Copies the whole table, so one comparison shows any cell that moved or changed.
QList<QStringList> allCells(const TextRows &rows)
{
    QList<QStringList> out;
    for (size_t r = 0; r < rows.size(); ++r)
        out << rows.cells(r);
    return out;
}
} // namespace

class TextRowsTest : public QObject {
    Q_OBJECT
private slots:
    void cellsComeBackAsAppended();
    void changingACellKeepsItsNeighbours_data();
    void changingACellKeepsItsNeighbours();
    void rowsMoveAndGo();
    void manyRowsKeepTheirCells();
};

void TextRowsTest::cellsComeBackAsAppended()
{
    TextRows rows(3);
    // A zero character inside a cell must not end its text.
    const QString nul = u"a"_s + QChar(0) + u"b"_s;
    const QString long10k(10000, u'长');
    rows.append({u"YW1"_s, QString(), u"张三"_s});
    rows.append({nul, long10k});                        // a missing cell is empty
    rows.append({u"1"_s, u"2"_s, u"3"_s, u"extra"_s}); // an extra one is dropped
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(allCells(rows), (QList<QStringList>{{u"YW1"_s, QString(), u"张三"_s},
                                                 {nul, long10k, QString()},
                                                 {u"1"_s, u"2"_s, u"3"_s}}));
    // Outside the rows or columns: empty, never a crash.
    QCOMPARE(rows.text(3, 0), QString());
    // Row 0 has the columns 0 to 2, so 3 is the first one past the end. A negative column must be
    // caught as well.
    QCOMPARE(rows.text(0, 3), QString());
    QCOMPARE(rows.text(0, -1), QString());
}

void TextRowsTest::changingACellKeepsItsNeighbours_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Three characters become seven, so the new text does not fit where the old one was. The other
    // rows cover shrinking, emptying and a change of equal length.
    QTest::newRow("first, longer") << 0 << u"KH12345"_s;
    QTest::newRow("middle, emptied") << 1 << QString();
    QTest::newRow("middle, filled") << 1 << u"王五"_s;
    QTest::newRow("last, shorter") << 2 << u"x"_s;
}

void TextRowsTest::changingACellKeepsItsNeighbours()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    TextRows rows(3);
    rows.append({u"r0a"_s, u"r0b"_s, u"r0c"_s});
    rows.append({u"KH1"_s, u"张三"_s, u"abc"_s});
    rows.append({u"r2a"_s, u"r2b"_s, u"r2c"_s});
    QStringList expected{u"KH1"_s, u"张三"_s, u"abc"_s};
    expected[column] = text;
    // The middle row is changed, so damage would show in the row before it or the row after it.
    rows.setText(1, column, text);
    QCOMPARE(rows.cells(1), expected);
    QCOMPARE(rows.cells(0), (QStringList{u"r0a"_s, u"r0b"_s, u"r0c"_s}));
    QCOMPARE(rows.cells(2), (QStringList{u"r2a"_s, u"r2b"_s, u"r2c"_s}));
}

void TextRowsTest::rowsMoveAndGo()
{
    TextRows rows(2);
    rows.append({u"a"_s, u"1"_s});
    TextRows more(2);
    more.append({u"b"_s, u"2"_s});
    more.append({u"c"_s, u"3"_s});
    rows.append(std::move(more));
    // The usual promise for a moved-from object is just a valid state; here the source must really
    // be empty.
    QVERIFY(more.empty());
    // Removes row "b"; "c" moves up from row 2 to row 1.
    rows.erase(1);
    rows.erase(7); // outside: nothing happens
    QCOMPARE(allCells(rows), (QList<QStringList>{{u"a"_s, u"1"_s}, {u"c"_s, u"3"_s}}));
}

// Rows enough to fill several blocks of text, changed, moved and removed
// as a list's are, read back as a plain list of them says.
void TextRowsTest::manyRowsKeepTheirCells()
{
    const int columns = 10;
    // Can use columns without capturing it, because that is a const int with a constant value.
    const auto rowOf = [](int r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << u"行%1列%2"_s.arg(r).arg(c);
        return cells;
    };
    TextRows rows(columns);
    QList<QStringList> expected;
    for (int r = 0; r < 20000; ++r) {
        rows.append(rowOf(r));
        expected << rowOf(r);
    }
    TextRows more(columns);
    for (int r = 20000; r < 30000; ++r) {
        more.append(rowOf(r));
        expected << rowOf(r);
    }
    rows.append(std::move(more));
    // Each step changes two cells. For r = 7, column 7 of row 7 gets the text three times (7 % 5 +
    // 1), and column 0 of row 10 gets one character. The last r is 29995, so r + 3 stays within
    // the 30000 rows.
    for (int r = 0; r < 30000; r += 7) {
        const QString longer = u"改得更长的文字"_s.repeated(r % 5 + 1);
        rows.setText(size_t(r), r % columns, longer);
        expected[r][r % columns] = longer;
        rows.setText(size_t(r + 3), (r + 3) % columns, u"短"_s);
        expected[r + 3][(r + 3) % columns] = u"短"_s;
    }
    // Removes 31 rows, from 29990 down to 80, and leaves 29969. Going backwards means a removal
    // does not shift the rows still to be removed.
    for (int r = 29990; r >= 0; r -= 997) {
        rows.erase(size_t(r));
        expected.removeAt(r);
    }
    QCOMPARE(rows.size(), size_t(expected.size()));
    QCOMPARE(allCells(rows), expected);
}

SHOPDESK_TEST(TextRowsTest)
#include "textrows_test.moc"
