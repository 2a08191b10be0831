/*
 * Tests two hard cases of the goods functions against a real database: a name one character too
 * long, and a stock-in that a second connection books between another's read and update. The
 * helpers build records that are complete apart from what the caller passes, so a refusal can only
 * come from the varied part. Each slot makes its own InventoryFixture and shares no state with the
 * others. The locking test takes its transaction mode from its data slot and runs once for each
 * mode.
 */
#include "inventoryfixture.h"
#include "testregistry.h"

#include "common/messages.h"
#include "db/lockedupdate.h"
#include "inventory/goods.h"
#include "inventory/stockin.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// QTest::addColumn<Tx> and QFETCH store the mode in a QVariant, which needs this declaration. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(shopdesk::Tx)

namespace {
using test::child;

GoodsFields fields(const QString &name)
{
    GoodsFields g;
    g.number = u"LK1"_s;
    g.name = name;
    g.model = u"A4"_s;
    g.purchasePrice = test::money(u"10"_s);
    g.quantity = test::quantity(u"1"_s);
    g.unit = u"台"_s;
    g.category = u"打印机"_s;
    g.supplierCode = u"1"_s;
    return g;
}

StockLogLine logLine(const QString &name)
{
    return {u"新增"_s,           u"LK1"_s,   name, u"A4"_s, test::quantity(u"1"_s), test::money(u"10"_s), u"2012年5月1日"_s,
            u"澄枫电脑科技"_s, u"admin"_s, test::money(u"10"_s)};
}

// The log line has to agree with the request: the price is 1, so the amount due equals the
// quantity, 5 pieces for 5 yuan.
StockInRequest stockIn(qint64 id, const QString &quantity)
{
    StockInRequest r;
    r.goodsId = id;
    r.quantity = test::quantity(quantity);
    r.log = {QString::number(id), u"LK2"_s,   u"纸"_s, u"A4"_s, r.quantity, test::money(u"1"_s), u"2012年5月1日"_s,
             u"澄枫电脑科技"_s,   u"admin"_s, test::money(quantity)};
    return r;
}
} // namespace

class GoodsCoreTest : public QObject {
    Q_OBJECT
private slots:
    void overLongNameIsRefusedOnEveryEngine();
    void goodsWindowShowsFailureForOverLongName();
    void readThenLockedUpdateAgainstAnotherStockIn_data();
    void readThenLockedUpdateAgainstAnotherStockIn();
};

void GoodsCoreTest::overLongNameIsRefusedOnEveryEngine()
{
    test::InventoryFixture f;
    // 51 characters are refused and 50 are taken below, which pins the limit from both sides.
    // Neither table may keep a row of the refused call.
    QVERIFY(!createGoods(f.db(), fields(QString(51, u'机')), logLine(u"x"_s)));
    QVERIFY(f.db().errorText().contains(u"名称"_s));
    QCOMPARE(f.count(u"库存"_s), 0);
    QCOMPARE(f.count(u"进货日志"_s), 0);
    qint64 id = 0;
    QVERIFY(createGoods(f.db(), fields(QString(50, u'机')), logLine(u"x"_s), &id));
    // The fields before the edit come first, the new ones second. The row must still hold the 50
    // characters afterwards.
    QCOMPARE(updateGoods(f.db(), id, fields(QString(50, u'机')), fields(QString(51, u'机'))), EditSave::Failed);
    QCOMPARE(f.goodsText(id, u"名称"_s), QString(50, u'机'));
}

void GoodsCoreTest::goodsWindowShowsFailureForOverLongName()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(QString(51, u'机'));
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"A4"_s);
    child<QLineEdit>(&w, u"编辑框_进价"_s)->setText(u"10"_s);
    child<QLineEdit>(&w, u"编辑框_数量"_s)->setText(u"1"_s);
    auto *unit = child<QComboBox>(&w, u"组合框_单位"_s);
    unit->setCurrentIndex(unit->findText(u"台"_s));
    child<QComboBox>(&w, u"组合框_类别"_s)->setEditText(u"打印机"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    // The supplier and the two optional prices stay empty, yet the answer is the database failure
    // text: the window's own checks let the long name through.
    QCOMPARE(rec.texts(), QStringList{u"货物添加失败！，请确定是否名称与库存中重复，或者其他的问题！"_s});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(f.count(u"库存"_s), 0);
}

void GoodsCoreTest::readThenLockedUpdateAgainstAnotherStockIn_data()
{
    QTest::addColumn<Tx>("mode");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("read") << Tx::Read << false;
    QTest::newRow("write") << Tx::Write << true;
}

void GoodsCoreTest::readThenLockedUpdateAgainstAnotherStockIn()
{
    // Workstation A reads the stock in a transaction, workstation B books a
    // stock-in of the same goods, then A adds to the stock under its lock.
    // A plain transaction ended in "database is locked" on SQLite and took A's
    // whole action back; a read transaction now refuses the write at once,
    // and a write transaction holds the lock from the start, so B waits.
    QFETCH(Tx, mode);
    QFETCH(bool, succeeds);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"纸"_s, u"10"_s);
    DbConnection &a = f.db();
    bool bookedByB = false;
    QString errorOfB;
    // Declared outside the block because in write mode B can finish only after A's transaction has
    // ended.
    std::unique_ptr<QThread> b;
    {
        Transaction tx(a, mode);
        QVERIFY(tx.started());
        QCOMPARE(f.goodsText(id, u"数量"_s), u"10"_s);
        // B opens a connection of its own inside its thread. Its results are read only after
        // wait(), so they need no lock.
        b.reset(QThread::create([&] {
            DbConnection own;
            if (!f.database.openAnother(own)) {
                errorOfB = own.errorText();
                return;
            }
            bookedByB = bookStockIn(own, stockIn(id, u"5"_s)) == StockInStatus::Booked;
            errorOfB = own.errorText();
        }));
        b->start();
        // Waiting here puts B's booking before A's update. In write mode the same wait would
        // stall, as B waits for the lock this thread holds.
        if (mode == Tx::Read)
            QVERIFY(b->wait(60000)); // B is not held up by a reader
        const bool added = addToNumberColumn(a, u"库存"_s, u"数量"_s, id, 2);
        QCOMPARE(added, succeeds);
        if (!succeeds)
            QVERIFY(a.errorText().contains(u"read transaction"_s));
        QCOMPARE(tx.commit(), true);
    }
    QVERIFY(b->wait(60000));
    QVERIFY2(bookedByB, qPrintable(errorOfB));
    // 10 + 5 + 2 = 17 when both changes count; 10 + 5 = 15 when A's 2 is refused. A lost update
    // would show 12.
    QCOMPARE(f.goodsText(id, u"数量"_s), succeeds ? u"17"_s : u"15"_s);
}

SHOPDESK_TEST(GoodsCoreTest)
#include "goodscore_test.moc"
