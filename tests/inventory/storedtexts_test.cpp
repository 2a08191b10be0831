/*
 * Drives the real goods and stock-in windows and compares the price texts they leave in the
 * database with what was typed. Each test builds its own fixture, fills the edits, clicks the save
 * button and then reads both the goods record and the newest line of the purchase log. Comparisons
 * are made on text, since a number would not tell 12.50 from 12.5. Each test then opens a second
 * window on the stored goods to see that the price survives another save.
 */
#include "inventoryfixture.h"
#include "testregistry.h"

#include "common/messages.h"
#include "db/recordset.h"
#include "inventory/inventorylist.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/stockinwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Loads the goods list afresh from the database, so the row carries what is stored at the time of
// the call. It is returned by value because the model is gone afterwards.
GoodsRow listRow(test::InventoryFixture &f, qint64 id)
{
    GoodsListModel list;
    list.fillGoods(f.db(), allGoodsStatement());
    return list.goodsRow(list.rowOfId(id));
}

// The highest ID is the newest log line, so call this right after the save under test.
QString logPrice(test::InventoryFixture &f)
{
    return f.db().scalar(u"select 进价 from 进货日志 order by ID desc"_s).toString();
}
} // namespace

// Prices typed into the goods and stock-in windows are stored as typed
// once they are numbers; a stored price shows in an edit as stored, and an
// edit that leaves it alone keeps it.
class InventoryStoredTextsTest : public QObject {
    Q_OBJECT
private slots:
    void goodsPricesAreStoredAsTyped_data();
    void goodsPricesAreStoredAsTyped();
    void stockInPriceIsStoredAsTyped();
};

void InventoryStoredTextsTest::goodsPricesAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("12.50") << u"12.50"_s << u"12.50"_s;
    QTest::newRow("whole") << u"15"_s << u"15"_s;
    // Digits beyond the fourth decimal are rounded: 1.234567 lies nearer to 1.2346 than to 1.2345.
    QTest::newRow("finer than 0.0001") << u"1.234567"_s << u"1.2346"_s;
}

void InventoryStoredTextsTest::goodsPricesAreStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(u"打印机"_s);
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"A4"_s);
    child<QLineEdit>(&w, u"编辑框_进价"_s)->setText(typed);
    child<QLineEdit>(&w, u"编辑框_批价"_s)->setText(typed);
    child<QLineEdit>(&w, u"编辑框_出价"_s)->setText(typed);
    child<QLineEdit>(&w, u"编辑框_数量"_s)->setText(u"2"_s);
    auto *unit = child<QComboBox>(&w, u"组合框_单位"_s);
    unit->setCurrentIndex(unit->findText(u"台"_s));
    child<QComboBox>(&w, u"组合框_类别"_s)->setEditText(u"打印机"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物添加成功！"_s});
    // No condition is needed: the goods saved above are the ones this test has added.
    const qint64 id = f.db().scalar(u"select ID from 库存"_s).toLongLong();
    for (const QString &column : {u"进价"_s, u"批价"_s, u"出价"_s})
        QCOMPARE(f.goodsText(id, column), stored);
    QCOMPARE(logPrice(f), stored);

    rec.clear();
    GoodsWindow edit(f.session, GoodsWindow::EditGoods, listRow(f, id));
    QCOMPARE(child<QLineEdit>(&edit, u"编辑框_进价"_s)->text(), stored);
    QCOMPARE(child<QLineEdit>(&edit, u"编辑框_出价"_s)->text(), stored);
    // Changing the model alone gives the save something to store while the price edits stay as
    // loaded.
    child<QLineEdit>(&edit, u"编辑框_型号"_s)->setText(u"A5"_s);
    child<QPushButton>(&edit, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物修改成功！"_s});
    QCOMPARE(f.goodsText(id, u"型号"_s), u"A5"_s);
    for (const QString &column : {u"进价"_s, u"批价"_s, u"出价"_s})
        QCOMPARE(f.goodsText(id, column), stored);
}

void InventoryStoredTextsTest::stockInPriceIsStoredAsTyped()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    // Out of stock: the stock-in takes the price typed.
    const qint64 id = f.addGoods(u"甲"_s, u"0"_s, u"10"_s);
    auto *w = new StockInWindow(f.session, listRow(f, id));
    child<QLineEdit>(w, u"编辑框_进货价格"_s)->setText(u"12.50"_s);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"2"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    QCOMPARE(f.goodsText(id, u"进价"_s), u"12.50"_s);
    QCOMPARE(logPrice(f), u"12.50"_s);
    delete w;

    // In stock: the stored price, shown read only, goes into the log as stored.
    rec.clear();
    // The row is read again, so this window starts from the quantity 2 and the price 12.50 left by
    // the first stock-in.
    w = new StockInWindow(f.session, listRow(f, id));
    QCOMPARE(child<QLineEdit>(w, u"编辑框_进货价格"_s)->text(), u"12.50"_s);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"1"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    QCOMPARE(logPrice(f), u"12.50"_s);
    // 0 at the start, 2 from the first stock-in and 1 from this one.
    QCOMPARE(f.goodsText(id, u"数量"_s), u"3"_s);
    delete w;
}

SHOPDESK_TEST(InventoryStoredTextsTest)
#include "storedtexts_test.moc"
