/*
 * Checks saveMaterialCosts, which writes an order's material lines to 业务费用 and takes their
 * quantities from 库存 as one unit: either every line is stored or nothing changes. A picked line
 * names its goods by 单据, while a typed line is matched by name and model and may match nothing.
 * The refusal tests place a line that would fit beside the bad one, or take goods twice, and then
 * read the stock back to see that nothing was kept. Deleting a line with deleteServiceCostLine
 * must return the stock it took, and a race between two connections checks that the last pieces
 * are sold once.
 */
#include "servicefixture.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "service/materialcosts.h"
#include "service/servicesettlement.h"

#include <QTest>

#include <limits>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// 单据 comes last; for a typed line it shows which stock row, if any, the save found.
const QStringList costColumns = QString::fromUtf16(u"业务编号 客户 名称 型号 数量 单价 合计 日期 单据").split(u' ');

// Returns the new row's ID by reading the largest one, which holds because nothing else inserts
// into 库存 while the test is being set up.
qint64 addStock(test::ServiceFixture &f, const QString &number, const QString &name, const QString &model,
                const QString &quantity)
{
    f.insert(u"库存"_s, {{u"单据"_s, number}, {u"名称"_s, name}, {u"型号"_s, model}, {u"数量"_s, quantity}});
    return f.db().scalar(u"select max(ID) from 库存"_s).toLongLong();
}

// The quantity is compared as stored text, so the notation counts too: 0.5 and 0 are expected, not
// 0.50 or 0.0.
QString stockOf(test::ServiceFixture &f, qint64 id) { return f.database.storedText(u"库存"_s, id, u"数量"_s); }

// The total is computed from quantity and price, so such a line is consistent with itself: 3 at
// 12.5 gives 37.5. An empty number makes it a typed line.
MaterialCostLine line(const QString &number, const QString &name, const QString &model, const QString &quantity,
                      const QString &price)
{
    return {number, name, model, Quantity::read(quantity), Money::read(price),
            Money::read(materialLineTotal(quantity, price))};
}

// A line as the window reads it from its cells.
MaterialCostLine shown(const QString &number, const QString &name, const QString &quantity, const QString &price,
                       const QString &total)
{
    // Takes the total as given instead of computing it, so a test can build lines whose quantity
    // could not be multiplied sensibly, such as abc or 1e308. A numbered line gets the model of
    // the seeded SP1 goods.
    return {number, name, number.isEmpty() ? QString() : u"L-19"_s, Quantity::read(quantity), Money::read(price),
            Money::read(total)};
}

// An open order of customer KH1 with three goods in stock.
struct Shop {
    // The fixture owns the database on which the IDs below depend, so those are valid for this
    // Shop alone.
    test::ServiceFixture f;
    qint64 order = 0;
    qint64 screen = 0; // 单据 SP1, 10 in stock
    qint64 fan = 0;    // 单据 SP2, 5 in stock
    qint64 cable = 0;  // 单据 SP3, 2 in stock
    Shop()
    {
        f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
        order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"在修"_s}, {u"客户"_s, u"KH1"_s}});
        screen = addStock(f, u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"10"_s);
        fan = addStock(f, u"SP2"_s, u"风扇"_s, u"F1"_s, u"5"_s);
        // Has an empty model on purpose, to test that a typed line with an empty model still finds
        // its goods.
        cable = addStock(f, u"SP3"_s, u"电源线"_s, u""_s, u"2"_s);
    }
};
} // namespace

class MaterialCostTest : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void savesEveryColumnAndTakesStock();
    void deletedTypedLineGivesStockBack_data();
    void deletedTypedLineGivesStockBack();
    void shortLineStoresNothing_data();
    void shortLineStoresNothing();
    void closedOrderStoresNothing_data();
    void closedOrderStoresNothing();
    void invalidLineStoresNothing_data();
    void invalidLineStoresNothing();
    void twoWorkstationsTakeTheLastPieces();
};

void MaterialCostTest::totals_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::newRow("none") << QStringList{} << u"0.00"_s;
    QTest::newRow("exact") << QStringList{u"12000"_s, u"345.67"_s} << u"12345.67"_s;
    // Neither 100.1 nor 20.2 has an exact binary fraction, so a sum in floating point could drift;
    // the total is also padded to two decimals.
    QTest::newRow("no float error") << QStringList{u"100.1"_s, u"20.2"_s} << u"120.30"_s;
    // The unreadable amount does not spoil the sum: 0 + 1.5 is shown as 1.50.
    QTest::newRow("unreadable counts 0") << QStringList{u"abc"_s, u"1.5"_s} << u"1.50"_s;
}

void MaterialCostTest::totals()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QList<MaterialCostLine> lines;
    for (const QString &a : amounts)
        lines.append({{}, u"x"_s, {}, Quantity(1), Money::read(a), Money::read(a)});
    QCOMPARE(materialCostsTotal(lines), total);
    // A line's total keeps its natural length, 38.1, whereas materialCostsTotal pads to two
    // decimals.
    QCOMPARE(materialLineTotal(u"3"_s, u"12.7"_s), u"38.1"_s);
    // With an unreadable quantity there is no product, so the result is empty text and not a zero
    // that could pass for an amount.
    QCOMPARE(materialLineTotal(u"x"_s, u"12.7"_s), QString());
}

void MaterialCostTest::savesEveryColumnAndTakesStock()
{
    Shop s;
    // One line for each way of finding goods, and in the last case of not finding them: it is
    // stored with its old number and no stock moves.
    const QList<MaterialCostLine> lines{
        line(u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"3"_s, u"12.5"_s),  // picked: by its 单据
        line(u""_s, u"风扇"_s, u"F1"_s, u"2"_s, u"8"_s),          // typed, same goods as a stock row
        line(u""_s, u"上门费"_s, u""_s, u"1"_s, u"30"_s),         // typed, not kept in stock
        line(u""_s, u"电源线"_s, u""_s, u"1.5"_s, u"4"_s),        // typed, empty model matches
        line(u"SP-GONE"_s, u"旧件"_s, u"J"_s, u"1"_s, u"2"_s),    // goods deleted meanwhile
    };
    const MaterialCostResult r = saveMaterialCosts(s.f.db(), s.order, lines);
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QString today = u"2012年5月1日"_s;
    // The customer column holds the number KH1 from the order; the lines themselves do not carry a
    // customer.
    const QList<QStringList> expected{
        {u"YW2012511"_s, u"KH1"_s, u"屏幕"_s, u"L-19"_s, u"3"_s, u"12.5"_s, u"37.5"_s, today, u"SP1"_s},
        // A typed line remembers the goods it took stock from.
        {u"YW2012511"_s, u"KH1"_s, u"风扇"_s, u"F1"_s, u"2"_s, u"8"_s, u"16"_s, today, u"SP2"_s},
        {u"YW2012511"_s, u"KH1"_s, u"上门费"_s, u""_s, u"1"_s, u"30"_s, u"30"_s, today, u""_s},
        {u"YW2012511"_s, u"KH1"_s, u"电源线"_s, u""_s, u"1.5"_s, u"4"_s, u"6"_s, today, u"SP3"_s},
        {u"YW2012511"_s, u"KH1"_s, u"旧件"_s, u"J"_s, u"1"_s, u"2"_s, u"2"_s, today, u"SP-GONE"_s},
    };
    QCOMPARE(test::storedRows(s.f.db(), u"业务费用"_s, costColumns), expected);
    // Stock after the save: 10 - 3 = 7 screens, 5 - 2 = 3 fans and 2 - 1.5 = 0.5 cables. Fractions
    // of a piece are allowed.
    QCOMPARE(stockOf(s.f, s.screen), u"7"_s);
    QCOMPARE(stockOf(s.f, s.fan), u"3"_s);
    QCOMPARE(stockOf(s.f, s.cable), u"0.5"_s);
    // A later opening adds to what was saved before.
    QVERIFY(saveMaterialCosts(s.f.db(), s.order, {line(u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"7"_s, u"1"_s)}).ok());
    // Five lines from the first save plus one. That one takes 7 of the 7 screens left, so emptying
    // the stock exactly is accepted.
    QCOMPARE(s.f.count(u"业务费用"_s), 6);
    QCOMPARE(stockOf(s.f, s.screen), u"0"_s);
}

void MaterialCostTest::deletedTypedLineGivesStockBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("stockAfterSave");
    // The last value is the number of fans after saving: 5 - 2 = 3 when the typed line matches
    // them, and an unchanged 5 when it matches no goods.
    QTest::newRow("typed goods kept in stock") << u"风扇"_s << u"F1"_s << u"3"_s;
    QTest::newRow("typed, not kept in stock") << u"上门费"_s << u""_s << u"5"_s;
}

// Saved in the material-cost window, deleted at the settlement: the stock
// is what it was before (a typed line that took no stock gives none back).
void MaterialCostTest::deletedTypedLineGivesStockBack()
{
    QFETCH(QString, name);
    QFETCH(QString, model);
    QFETCH(QString, stockAfterSave);
    Shop s;
    QVERIFY(saveMaterialCosts(s.f.db(), s.order, {line(u""_s, name, model, u"2"_s, u"100"_s)}).ok());
    QCOMPARE(stockOf(s.f, s.fan), stockAfterSave);
    // The table held no rows before, so the largest ID is the line just saved.
    const qint64 lineId = s.f.db().scalar(u"select max(ID) from 业务费用"_s).toLongLong();
    QCOMPARE(deleteServiceCostLine(s.f.db(), s.order, lineId), CostLineDeleteStatus::Deleted);
    // The way back leads through the 单据 that the save wrote into the typed line. Without it the
    // deletion could not tell which goods to credit, and the fans would stay at 3.
    QCOMPARE(stockOf(s.f, s.fan), u"5"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
}

void MaterialCostTest::shortLineStoresNothing_data()
{
    QTest::addColumn<QList<MaterialCostLine>>("lines");
    QTest::addColumn<QString>("article");
    // The fan line comes first and fits, 1 of 5; the cable line then asks for 3 of 2. The fan must
    // be back at 5 afterwards.
    QTest::newRow("picked line short") << QList<MaterialCostLine>{line(u"SP2"_s, u"风扇"_s, u"F1"_s, u"1"_s, u"8"_s),
                                                                  line(u"SP3"_s, u"电源线"_s, u""_s, u"3"_s, u"4"_s)}
                                       << u"电源线"_s;
    // The same with a typed line: 2 of 10 screens fit, 6 of 5 fans do not.
    QTest::newRow("typed line short") << QList<MaterialCostLine>{line(u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"2"_s, u"9"_s),
                                                                 line(u""_s, u"风扇"_s, u"F1"_s, u"6"_s, u"8"_s)}
                                      << u"风扇"_s;
    // Each line alone fits; together they take more than the stock.
    QTest::newRow("picked and typed together") << QList<MaterialCostLine>{
        line(u"SP2"_s, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s), line(u""_s, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s)}
                                               << u"风扇"_s;
}

void MaterialCostTest::shortLineStoresNothing()
{
    QFETCH(QList<MaterialCostLine>, lines);
    QFETCH(QString, article);
    Shop s;
    const MaterialCostResult r = saveMaterialCosts(s.f.db(), s.order, lines);
    QCOMPARE(r.status, MaterialCostStatus::ShortOfStock);
    // The result names the goods that ran short, so that the window can put them in its message.
    QCOMPARE(r.article, article);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
    // The earlier lines of the same save must have been undone as well, not just the short one
    // skipped.
    QCOMPARE(stockOf(s.f, s.screen), u"10"_s);
    QCOMPARE(stockOf(s.f, s.fan), u"5"_s);
    QCOMPARE(stockOf(s.f, s.cable), u"2"_s);
}

void MaterialCostTest::closedOrderStoresNothing_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<MaterialCostStatus>("status");
    QTest::newRow("settled") << u"结单"_s << false << MaterialCostStatus::Settled;
    QTest::newRow("returned") << u"退返"_s << false << MaterialCostStatus::Returned;
    // The job text plays no part in this row, since the order is deleted before the save.
    QTest::newRow("deleted") << u"在修"_s << true << MaterialCostStatus::Missing;
}

void MaterialCostTest::closedOrderStoresNothing()
{
    QFETCH(QString, job);
    QFETCH(bool, gone);
    QFETCH(MaterialCostStatus, status);
    Shop s;
    // Shop creates the order open, so its state is changed here, as another workstation could do
    // between opening the window and saving.
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, job}}, s.order)));
    if (gone)
        QVERIFY(test::write(s.f.db(), Sql::deleteById(u"业务"_s, s.order)));
    const MaterialCostResult r =
        saveMaterialCosts(s.f.db(), s.order, {line(u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"1"_s, u"9"_s)});
    QCOMPARE(r.status, status);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
    QCOMPARE(stockOf(s.f, s.screen), u"10"_s);
}

void MaterialCostTest::invalidLineStoresNothing_data()
{
    QTest::addColumn<MaterialCostLine>("bad");
    QTest::newRow("text quantity") << shown(u"SP1"_s, u"屏幕"_s, u"abc"_s, u"1"_s, u"1"_s);
    QTest::newRow("zero quantity") << shown(u"SP1"_s, u"屏幕"_s, u"0"_s, u"1"_s, u"0"_s);
    QTest::newRow("negative quantity") << shown(u"SP1"_s, u"屏幕"_s, u"-5"_s, u"1"_s, u"-5"_s);
    QTest::newRow("huge quantity") << shown(u"SP1"_s, u"屏幕"_s, u"1e308"_s, u"1"_s, u"1"_s);
    // Text in the price box never reaches a line: the window refuses it
    // (MaterialCostWindowTest); an amount past every amount is refused here.
    MaterialCostLine pastEveryAmount = shown(u""_s, u"人工"_s, u"1"_s, u"1"_s, u"1"_s);
    // Built from raw units, because the test needs a value at the upper end of qint64 that is
    // refused for its size and not for being unreadable.
    pastEveryAmount.price = Money::fromUnits(std::numeric_limits<qint64>::max());
    QTest::newRow("price past every amount") << pastEveryAmount;
    QTest::newRow("name too long") << shown(u""_s, QString(10000, u'名'), u"1"_s, u"1"_s, u"1"_s);
}

void MaterialCostTest::invalidLineStoresNothing()
{
    QFETCH(MaterialCostLine, bad);
    Shop s;
    // The valid fan line precedes the bad one, so the unchanged stock of 5 shows that one invalid
    // line rejects the whole save.
    const MaterialCostResult r =
        saveMaterialCosts(s.f.db(), s.order, {line(u"SP2"_s, u"风扇"_s, u"F1"_s, u"1"_s, u"8"_s), bad});
    QCOMPARE(r.status, MaterialCostStatus::Invalid);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
    QCOMPARE(stockOf(s.f, s.fan), u"5"_s);
    QCOMPARE(stockOf(s.f, s.screen), u"10"_s);
}

void MaterialCostTest::twoWorkstationsTakeTheLastPieces()
{
    Shop s;
    // Each workstation has its own connection on its own thread; both save
    // 3 of the 5 fans at the same moment, one picked and one typed.
    const QList<QList<MaterialCostLine>> saves{{line(u"SP2"_s, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s)},
                                               {line(u""_s, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s)}};
    // Counts how the two saves end; together the three counters must account for both.
    test::RaceCounts counts;
    // The callback has to save through own and not through the fixture's connection, or the two
    // saves would not compete as separate workstations. A refusal counts as expected only if it is
    // a shortage of 风扇; anything else lands in other and fails the test.
    QVERIFY(test::race(s.f.database, int(saves.size()),
                       [&](DbConnection &own, int w) {
                           const MaterialCostResult r = saveMaterialCosts(own, s.order, saves[w]);
                           if (r.ok())
                               return test::RaceOutcome::Done;
                           return r.status == MaterialCostStatus::ShortOfStock && r.article == u"风扇"_s
                               ? test::RaceOutcome::Refused
                               : test::RaceOutcome::Other;
                       }, &counts));
    QCOMPARE(counts.other, 0);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.refused, 1);
    // One save took 3 of the 5 fans. The other found 2 left, too few for its own 3, and stored no
    // line.
    QCOMPARE(stockOf(s.f, s.fan), u"2"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 1);
}

SHOPDESK_TEST(MaterialCostTest)
#include "materialcost_test.moc"
