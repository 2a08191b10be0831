#include "salesfixture.h"
#include "testregistry.h"

#include "sales/pickerrules.h"

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Stock and price go through read, which gives a value even for text such as 很多, so tests can pass
// stock that is no number. The id is the same for all goods and the lines added by hand carry
// none, so matching rests on the text cells.
PickedGoods goods(const QString &number, const QString &name, const QString &stock, const QString &price,
                  const QString &model = u"M1"_s)
{
    PickedGoods g;
    g.id = 7;
    g.number = number;
    g.name = name;
    g.model = model;
    g.unit = u"台"_s;
    g.stock = Quantity::read(stock);
    g.price = Money::read(price);
    return g;
}
} // namespace

class PickerRulesTest : public QObject {
    Q_OBJECT
private slots:
    void remainderRule_data();
    void remainderRule();
    void typedQuantities_data();
    void typedQuantities();
    void salesTargetAddsAtTop();
    void salesTargetMergesSameGoods();
    void salesTargetRefusesShortStock();
    void salesMergeKeepsLinePrice();
    void materialTargetMergesByNameAndModel();
    void materialTargetAddsOtherModel();
    void emptyTopLineIsFilled();
    void lineTotalsAreRoundedToTheFen_data();
    void lineTotalsAreRoundedToTheFen();
    void nothingChangesOnRefusal_data();
    void nothingChangesOnRefusal();
    void quantityShortcut();
};

// The wanted quantity loses its fraction and must then not exceed the stock less the quantity in
// the line. With stock 5 and 3 in the line, 2.9 counts as 2 and fits the 2 left, while 3 does not.
void PickerRulesTest::remainderRule_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("inLine"); // "" : no line of these goods
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("10, no line, 10") << u"10"_s << QString() << u"10"_s << true;
    QTest::newRow("10, no line, 11") << u"10"_s << QString() << u"11"_s << false;
    QTest::newRow("10, line 7, 3") << u"10"_s << u"7"_s << u"3"_s << true;
    QTest::newRow("10, line 7, 4") << u"10"_s << u"7"_s << u"4"_s << false;
    QTest::newRow("5, no line, 5.5 (fraction dropped)") << u"5"_s << QString() << u"5.5"_s << true;
    QTest::newRow("5, no line, 6") << u"5"_s << QString() << u"6"_s << false;
    QTest::newRow("5, line 3, 3") << u"5"_s << u"3"_s << u"3"_s << false;
    QTest::newRow("5, line 3, 2") << u"5"_s << u"3"_s << u"2"_s << true;
    QTest::newRow("5, line 3, 2.9") << u"5"_s << u"3"_s << u"2.9"_s << true;
    // Guards against rounding the stock up: 6 − 3 would allow 3, but 5.9 − 3 = 2.9 does not.
    QTest::newRow("5.9, line 3, 3") << u"5.9"_s << u"3"_s << u"3"_s << false;
    // 0.5 drops to 0, and 0 does not exceed a stock of 0, so a part of a unit passes even with
    // nothing in stock.
    QTest::newRow("0, no line, 0.5") << u"0"_s << QString() << u"0.5"_s << true;
    QTest::newRow("-2, no line, 1") << u"-2"_s << QString() << u"1"_s << false;
}

void PickerRulesTest::remainderRule()
{
    QFETCH(QString, stock);
    QFETCH(QString, inLine);
    QFETCH(QString, wanted);
    QFETCH(bool, allowed);
    // An empty text stands for no line at all, which stockAllows takes as nullopt, distinct from a
    // line holding 0.
    const std::optional<Quantity> line = inLine.isEmpty() ? std::nullopt : Quantity::parse(inLine);
    // The stars need text that parses; a row with a stock or wanted quantity that is no number
    // would dereference an empty optional.
    QCOMPARE(stockAllows(*Quantity::parse(stock), line, *Quantity::parse(wanted)), allowed);
}

// A quantity must be above 0.0000001, so exactly that is refused and 0.00000011 is read. The flag
// separates numbers that are too large from text that is refused for another reason.
void PickerRulesTest::typedQuantities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // "" : refused
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("whole") << u"3"_s << u"3"_s << false;
    QTest::newRow("blanks around") << u" 2.5 "_s << u"2.5"_s << false;
    QTest::newRow("zero") << u"0"_s << QString() << false;
    QTest::newRow("one ten-millionth") << u"0.0000001"_s << QString() << false;
    QTest::newRow("just above") << u"0.00000011"_s << u"0.00000011"_s << false;
    QTest::newRow("negative") << u"-1"_s << QString() << false;
    QTest::newRow("letters") << u"abc"_s << QString() << false;
    QTest::newRow("number with letters") << u"5abc"_s << QString() << false;
    QTest::newRow("empty") << QString() << QString() << false;
    // Must not be read as 1, which is what stopping at the NUL would give.
    QTest::newRow("NUL") << (u"1"_s + QChar(0) + u"2"_s) << QString() << false;
    QTest::newRow("1e308") << u"1e308"_s << QString() << true;
    // Refused as no number, so the flag stays false, unlike for 1e308.
    QTest::newRow("inf") << u"inf"_s << QString() << false;
    QTest::newRow("10,000 digits") << QString(10000, u'9') << QString() << true;
}

void PickerRulesTest::typedQuantities()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(bool, tooLarge);
    bool large = false;
    const std::optional<Quantity> got = typedQuantity(text, &large);
    // A refusal is compared as an empty string, matching the empty cells of the data table.
    QCOMPARE(got ? got->text() : QString(), read);
    QCOMPARE(large, tooLarge);
}

void PickerRulesTest::salesTargetAddsAtTop()
{
    test::StandInTarget t(PickerTargetLayout::salesLines());
    t.addLine({u"LK-B"_s, u"乙"_s, u"M2"_s, u"个"_s, u"1"_s, u"20.1"_s, u"20.1"_s});
    const PickResult r = placePickedGoods(t.target, goods(u"LK-A"_s, u"甲"_s, u"10"_s, u"12.7"_s), u"3"_s);
    QCOMPARE(r.outcome, PickOutcome::Placed);
    // The result names the row the goods ended up in; here 0, with the older line pushed down to
    // 1.
    QCOMPARE(r.line, 0);
    QVERIFY(!r.merged);
    QCOMPARE(t.lines.rowCount(), 2);
    // 单据, 名称, 规格, 单位, 数量, 单价, 合计 = 3 × 12.7 exactly.
    QCOMPARE(t.line(0), (QStringList{u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"3"_s, u"12.7"_s, u"38.1"_s}));
    QCOMPARE(t.line(1), (QStringList{u"LK-B"_s, u"乙"_s, u"M2"_s, u"个"_s, u"1"_s, u"20.1"_s, u"20.1"_s}));
    // The total covers old and new lines: 38.1 + 20.1 = 58.2.
    QCOMPARE(t.total, u"58.2"_s);
    QCOMPARE(t.lines.item(0, 6)->textAlignment(), Qt::AlignRight | Qt::AlignVCenter);
}

void PickerRulesTest::salesTargetMergesSameGoods()
{
    test::StandInTarget t(PickerTargetLayout::salesLines());
    t.addLine({u"LK-B"_s, u"乙"_s, u"M2"_s, u"个"_s, u"1"_s, u"20"_s, u"20"_s});
    t.addLine({u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s});
    // The matching line is the second one, so the search must go past the top line. Stock 5 less 3
    // in the line leaves exactly the 2 asked for; the line then holds 5 × 100 = 500 and the total
    // is 520.
    const PickResult r = placePickedGoods(t.target, goods(u"LK-A"_s, u"甲"_s, u"5"_s, u"100"_s), u"2"_s);
    QCOMPARE(r.outcome, PickOutcome::Placed);
    QVERIFY(r.merged);
    QCOMPARE(r.line, 1);
    QCOMPARE(t.lines.rowCount(), 2);
    QCOMPARE(t.line(1), (QStringList{u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"5"_s, u"100"_s, u"500"_s}));
    QCOMPARE(t.total, u"520"_s);
}

void PickerRulesTest::salesTargetRefusesShortStock()
{
    test::StandInTarget t(PickerTargetLayout::salesLines());
    t.addLine({u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s});
    // Only 2 of the 5 in stock are left beside the line's 3. Comparing 3 with the full stock would
    // let it through.
    const PickResult r = placePickedGoods(t.target, goods(u"LK-A"_s, u"甲"_s, u"5"_s, u"100"_s), u"3"_s);
    QCOMPARE(r.outcome, PickOutcome::StockShort);
    QCOMPARE(t.line(0), (QStringList{u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s}));
    QCOMPARE(t.total, u"(not shown)"_s);
}

void PickerRulesTest::salesMergeKeepsLinePrice()
{
    // The line was priced for a regular customer; picked again at the trade
    // price, it keeps its price and its total agrees with it.
    test::StandInTarget t(PickerTargetLayout::salesLines());
    t.addLine({u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"1.5"_s, u"100"_s, u"150"_s});
    // The fraction counts when quantities are added, though the stock check drops it: 1.5 + 0.25 =
    // 1.75, and 1.75 × 100 = 175. The picked price would give 157.5.
    QCOMPARE(placePickedGoods(t.target, goods(u"LK-A"_s, u"甲"_s, u"9"_s, u"90"_s), u"0.25"_s).outcome,
             PickOutcome::Placed);
    QCOMPARE(t.line(0), (QStringList{u"LK-A"_s, u"甲"_s, u"M1"_s, u"台"_s, u"1.75"_s, u"100"_s, u"175"_s}));
    QCOMPARE(t.total, u"175"_s);
}

void PickerRulesTest::materialTargetMergesByNameAndModel()
{
    // This layout has no unit column, so its lines have six cells and the quantity, price and
    // total sit one column further left than in a sales line.
    test::StandInTarget t(PickerTargetLayout::materialCosts());
    // Another document number, same name and model: the same goods here.
    t.addLine({u"LK-OLD"_s, u"电源"_s, u"M1"_s, u"2"_s, u"30"_s, u"60"_s});
    // Unlike a sales line, a merged material line takes over the new price for its whole quantity,
    // including the 2 already there; the old price would give 90. The line keeps its own document
    // number.
    const PickResult r = placePickedGoods(t.target, goods(u"LK-A"_s, u"电源"_s, u"10"_s, u"35.5"_s), u"1"_s);
    QCOMPARE(r.outcome, PickOutcome::Placed);
    QVERIFY(r.merged);
    // The price cell takes the picked price; total = 3 × 35.5.
    QCOMPARE(t.line(0), (QStringList{u"LK-OLD"_s, u"电源"_s, u"M1"_s, u"3"_s, u"35.5"_s, u"106.5"_s}));
    QCOMPARE(t.total, u"106.5"_s);
}

void PickerRulesTest::materialTargetAddsOtherModel()
{
    // The document number equals that of the picked goods, so a match by number would wrongly
    // merge them.
    test::StandInTarget t(PickerTargetLayout::materialCosts());
    t.addLine({u"LK-A"_s, u"电源"_s, u"M1"_s, u"2"_s, u"30"_s, u"60"_s});
    // Same name, other model: a line of its own (a last line that agrees in
    // one compared column only is other goods).
    const PickResult r =
        placePickedGoods(t.target, goods(u"LK-A"_s, u"电源"_s, u"10"_s, u"12.5"_s, u"M9"_s), u"4"_s);
    QCOMPARE(r.outcome, PickOutcome::Placed);
    QVERIFY(!r.merged);
    QCOMPARE(t.lines.rowCount(), 2);
    QCOMPARE(t.line(0), (QStringList{u"LK-A"_s, u"电源"_s, u"M9"_s, u"4"_s, u"12.5"_s, u"50"_s}));
    // The new line's 4 × 12.5 = 50 and the older line's 60.
    QCOMPARE(t.total, u"110"_s);
}

void PickerRulesTest::emptyTopLineIsFilled()
{
    // Both layouts must behave alike; cells are read through the layout's column numbers because
    // the positions differ.
    for (const PickerTargetLayout &layout : {PickerTargetLayout::salesLines(), PickerTargetLayout::materialCosts()}) {
        test::StandInTarget empty(layout);
        QCOMPARE(placePickedGoods(empty.target, goods(u"LK-A"_s, u"甲"_s, u"5"_s, u"2"_s), u"1"_s).outcome,
                 PickOutcome::Placed);
        QCOMPARE(empty.lines.rowCount(), 1);
        QCOMPARE(empty.target.cell(0, layout.nameColumn), u"甲"_s);
        QCOMPARE(empty.total, u"2"_s);

        // A window that keeps an empty line ready has it filled.
        test::StandInTarget ready(layout);
        // The row count staying at 1 tells filling this blank line from adding another above it.
        ready.addLine(QStringList(layout.columnCount, QString()));
        QCOMPARE(placePickedGoods(ready.target, goods(u"LK-A"_s, u"甲"_s, u"5"_s, u"2"_s), u"2"_s).outcome,
                 PickOutcome::Placed);
        QCOMPARE(ready.lines.rowCount(), 1);
        QCOMPARE(ready.target.cell(0, layout.quantityColumn), u"2"_s);
        QCOMPARE(ready.target.cell(0, layout.totalColumn), u"4"_s);
    }
}

// A half fen rounds up: 0.335 × 3 = 1.005 becomes 1.01. A double holds 1.005 slightly below the
// half, so rounding it plainly could give 1 instead. Trailing zeros are dropped, as 1.0005 giving
// 1 shows.
void PickerRulesTest::lineTotalsAreRoundedToTheFen_data()
{
    QTest::addColumn<bool>("material");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("first");  // quantity placed first
    QTest::addColumn<QString>("second"); // placed again (merged); "" for none
    QTest::addColumn<QString>("total");
    for (const bool material : {false, true}) {
        const char *target = material ? "material, " : "sales, ";
        // The return type is written out because the lambda would otherwise return by value, while
        // the values must be streamed into the row that Qt Test keeps.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow((QByteArray(target) + name).constData());
        };
        row("1.0005 × 1") << material << u"1.0005"_s << u"1"_s << QString() << u"1"_s;
        row("12.345 × 1") << material << u"12.345"_s << u"1"_s << QString() << u"12.35"_s;
        row("0.335 × 3") << material << u"0.335"_s << u"3"_s << QString() << u"1.01"_s;
        row("0.335 × 1, merged 2") << material << u"0.335"_s << u"1"_s << u"2"_s << u"1.01"_s;
        // The first placing gives 2.4875, rounded to 2.49. After the merge the quantity is 1, and
        // 4.975 rounds to 4.98.
        row("4.975 × 0.5, merged 0.5") << material << u"4.975"_s << u"0.5"_s << u"0.5"_s << u"4.98"_s;
    }
}

void PickerRulesTest::lineTotalsAreRoundedToTheFen()
{
    // A picked line's total is the one line total of every other way of
    // making a line: price × quantity rounded once to the fen.
    QFETCH(bool, material);
    QFETCH(QString, price);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, total);
    const PickerTargetLayout layout = material ? PickerTargetLayout::materialCosts() : PickerTargetLayout::salesLines();
    test::StandInTarget t(layout);
    const PickedGoods picked = goods(u"LK-A"_s, u"甲"_s, u"10"_s, price);
    QCOMPARE(placePickedGoods(t.target, picked, first).outcome, PickOutcome::Placed);
    if (!second.isEmpty())
        QCOMPARE(placePickedGoods(t.target, picked, second).outcome, PickOutcome::Placed);
    // The second placing must have merged, or the totals below would describe only one of two
    // lines.
    QCOMPARE(t.lines.rowCount(), 1);
    QCOMPARE(t.target.cell(0, layout.totalColumn), total);
    // The cells must agree among themselves, so the price cell has to keep its finer digits: a
    // price shown as 0.34 would make three cost 1.02, not 1.01.
    QCOMPARE(t.target.cell(0, layout.totalColumn),
             lineTotalText(t.target.cell(0, layout.priceColumn), t.target.cell(0, layout.quantityColumn)));
    QCOMPARE(t.total, total);
}

void PickerRulesTest::nothingChangesOnRefusal_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("outcome");
    QTest::newRow("zero") << u"0"_s << u"5"_s << u"1"_s << int(PickOutcome::QuantityTooSmall);
    // Text that is no number shares the outcome of zero; 1e308 is a number and ends as short stock
    // instead.
    QTest::newRow("not a number") << u"' OR '1'='1"_s << u"5"_s << u"1"_s << int(PickOutcome::QuantityTooSmall);
    QTest::newRow("1e308") << u"1e308"_s << u"5"_s << u"1"_s << int(PickOutcome::StockShort);
    // Stock that cannot be read, or is empty, does not cover even a single unit.
    QTest::newRow("stock not a number") << u"1"_s << u"很多"_s << u"1"_s << int(PickOutcome::StockShort);
    QTest::newRow("stock empty") << u"1"_s << QString() << u"1"_s << int(PickOutcome::StockShort);
    // The quantity is within the stock, so the refusal comes from the product, about 9 × 10^20. It
    // has to come before a cell is written, since the test expects the table untouched.
    QTest::newRow("total beyond any amount")
        << u"9000000000"_s << u"9999999999"_s << u"99999999999"_s << int(PickOutcome::LineTotalTooLarge);
}

void PickerRulesTest::nothingChangesOnRefusal()
{
    QFETCH(QString, quantity);
    QFETCH(QString, stock);
    QFETCH(QString, price);
    QFETCH(int, outcome);
    test::StandInTarget t(PickerTargetLayout::salesLines());
    // A line of other goods is already there, so both an added row and a changed cell would show.
    t.addLine({u"LK-B"_s, u"乙"_s, u"M2"_s, u"个"_s, u"1"_s, u"20"_s, u"20"_s});
    QCOMPARE(int(placePickedGoods(t.target, goods(u"LK-A"_s, u"甲"_s, stock, price), quantity).outcome), outcome);
    QCOMPARE(t.lines.rowCount(), 1);
    QCOMPARE(t.line(0), (QStringList{u"LK-B"_s, u"乙"_s, u"M2"_s, u"个"_s, u"1"_s, u"20"_s, u"20"_s}));
    QCOMPARE(t.total, u"(not shown)"_s);
}

// The calls build on each other through memory, so their order matters. Picking the same number
// again proposes the given quantity plus 1, as 2.5 gives 3.5; another number starts again at 1.
void PickerRulesTest::quantityShortcut()
{
    PickerMemory memory;
    QCOMPARE(proposedQuantity(true, u"LK-A"_s, u"1"_s, memory), u"1"_s);
    QCOMPARE(memory.lastChosenNumber, u"LK-A"_s);
    QCOMPARE(proposedQuantity(true, u"LK-A"_s, u"1"_s, memory), u"2"_s);
    QCOMPARE(proposedQuantity(true, u"LK-A"_s, u"2"_s, memory), u"3"_s);
    QCOMPARE(proposedQuantity(true, u"LK-A"_s, u"2.5"_s, memory), u"3.5"_s);
    QCOMPARE(proposedQuantity(true, u"LK-B"_s, u"3"_s, memory), u"1"_s);
    // With false the proposal is 1 and the remembered number stays LK-B, which the last call
    // relies on.
    QCOMPARE(proposedQuantity(false, QString(), u"7"_s, memory), u"1"_s);
    QCOMPARE(memory.lastChosenNumber, u"LK-B"_s);
    // The number is the remembered one, but abc cannot be counted up, so the proposal is 1.
    QCOMPARE(proposedQuantity(true, u"LK-B"_s, u"abc"_s, memory), u"1"_s);
}

SHOPDESK_TEST(PickerRulesTest)
#include "pickerrules_test.moc"
