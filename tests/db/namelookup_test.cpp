#include "testregistry.h"
#include "testsupport.h"

#include "db/namelookup.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
void addCustomer(DbConnection &db, const QString &code, const QString &name)
{
    if (!test::write(db, Sql::insert(u"客户"_s, {{u"编号"_s, code}, {u"姓名"_s, name}})))
        qFatal("insert: %s", qPrintable(db.errorText()));
}

TextRows rowsOf(const QStringList &codes)
{
    TextRows rows(2);
    for (const QString &code : codes)
        rows.append({u"x"_s, code});
    return rows;
}

// Names column 1 of rows[from…] as a list being read does.
bool nameCells(NameLookup &names, DbConnection &db, TextRows &rows, size_t from)
{
    RowNamer namer({nullptr, &names});
    for (size_t r = from; r < rows.size(); ++r) {
        QStringList cells = rows.cells(r);
        namer.nameRow(r, cells);
        rows.setText(r, 1, cells[1]);
    }
    return namer.finish(db, rows);
}

QStringList column1(const TextRows &rows)
{
    QStringList out;
    for (size_t r = 0; r < rows.size(); ++r)
        out << rows.text(r, 1);
    return out;
}
} // namespace

class NameLookupTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheCodesOfTheRows();
    void manyCodesInBatches();
    void longTableReadInParts();
    void namesAreReadAgainAfterForget();
    void listColumnShowsNames();
};

void NameLookupTest::namesTheCodesOfTheRows()
{
    test::TestDatabase t;
    addCustomer(t.db(), u"KH1"_s, u"张三"_s);
    addCustomer(t.db(), u"K'H%_"_s, u"O'Neil"_s);
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    // Known codes, a code with quotes and wildcards, an unknown code, an
    // empty cell, a code in another case; rows before `from` stay as they are.
    TextRows rows = rowsOf({u"KH1"_s, u"KH1"_s, u"K'H%_"_s, u"KH9"_s, QString(), u"kh1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 1));
    QCOMPARE(column1(rows),
             (QStringList{u"KH1"_s, u"张三"_s, u"O'Neil"_s, u"KH9"_s, QString(), u"kh1"_s}));
}

void NameLookupTest::manyCodesInBatches()
{
    test::TestDatabase t;
    const int customers = 2600;
    QStringList codes;
    {
        Transaction tx(t.db(), Tx::Write);
        for (int i = 0; i < customers; ++i) {
            codes << u"KH%1"_s.arg(i);
            addCustomer(t.db(), codes.last(), u"客户%1"_s.arg(i));
        }
        QVERIFY(tx.commit());
    }
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    TextRows rows = rowsOf(codes);
    // The first slice asks for its codes in batches; the next one, past a
    // few thousand codes, has the whole table read.
    TextRows firstSlice = rowsOf(codes.mid(0, 1300));
    QVERIFY(nameCells(names, t.db(), firstSlice, 0));
    QVERIFY(nameCells(names, t.db(), rows, 1300));
    for (int i = 0; i < customers; ++i) {
        const TextRows &slice = i < 1300 ? firstSlice : rows;
        QCOMPARE(slice.text(size_t(i), 1), u"客户%1"_s.arg(i));
    }

    // A whole list read at once names its rows as it goes: batches, then
    // the whole table, each row its own name.
    names.forget();
    RecordTableModel model;
    ListColumn customer{u"客户"_s, 80, u"编号"_s};
    customer.lookup = &names;
    model.setColumns({{u"编号"_s, 80, u"编号"_s}, customer});
    QVERIFY(model.fillInSlices(t.db(), Sql::selectAll(u"客户"_s, {u"编号"_s})));
    model.finishFill();
    QCOMPARE(model.rowCount(), customers);
    for (int i = 0; i < customers; ++i) {
        QCOMPARE(model.text(i, 0), u"KH%1"_s.arg(i));
        QCOMPARE(model.text(i, 1), u"客户%1"_s.arg(i));
    }
}

// A table longer than what one read takes is read part by part while the
// list fills; every code gets its name, one the table lacks stays.
void NameLookupTest::longTableReadInParts()
{
    test::TestDatabase t;
    const int customers = 45000;
    {
        QList<ColumnValues> rows;
        for (int i = 0; i < customers; ++i)
            rows.append({{u"编号"_s, u"KH%1"_s.arg(i)}, {u"姓名"_s, u"客户%1"_s.arg(i)}});
        Transaction tx(t.db(), Tx::Write);
        for (const Statement &s : Sql::insertRows(u"客户"_s, rows))
            QVERIFY(test::write(t.db(), s));
        QVERIFY(tx.commit());
    }
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    RecordTableModel model;
    ListColumn customer{u"客户"_s, 80, u"编号"_s};
    customer.lookup = &names;
    model.setColumns({{u"编号"_s, 80, u"编号"_s}, customer});
    // The codes from the last customer down, and one nobody has.
    const Statement codes{u"select 编号 from 客户 union all select 'KH-none' order by 编号 desc"_s, {}};
    QVERIFY(model.fillInSlices(t.db(), codes));
    QTRY_VERIFY_WITH_TIMEOUT(!model.filling(), 60000);
    QVERIFY(!model.readFailed());
    QCOMPARE(model.rowCount(), customers + 1);
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString code = model.text(r, 0);
        QCOMPARE(model.text(r, 1), code == u"KH-none"_s ? code : u"客户"_s + code.mid(2));
    }
}

void NameLookupTest::namesAreReadAgainAfterForget()
{
    test::TestDatabase t;
    addCustomer(t.db(), u"KH1"_s, u"张三"_s);
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    TextRows rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QVERIFY(test::write(t.db(), u"update 客户 set 姓名=? where 编号=?"_s, {u"张三丰"_s, u"KH1"_s}));
    rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QCOMPARE(rows.text(0, 1), u"张三"_s); // kept within one list
    names.forget();
    rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QCOMPARE(rows.text(0, 1), u"张三丰"_s);
}

void NameLookupTest::listColumnShowsNames()
{
    test::TestDatabase t;
    addCustomer(t.db(), u"KH1"_s, u"张三"_s);
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    RecordTableModel model;
    ListColumn customer{u"客户"_s, 80, u"编号"_s};
    customer.lookup = &names;
    model.setColumns({customer});
    QVERIFY(model.fillInSlices(t.db(), Sql::selectAll(u"客户"_s, {u"编号"_s})));
    QCOMPARE(model.text(0, 0), u"张三"_s);
    // A name changed in another window shows at the next fill.
    QVERIFY(test::write(t.db(), u"update 客户 set 姓名=? where 编号=?"_s, {u"李四"_s, u"KH1"_s}));
    QVERIFY(model.fillInSlices(t.db(), Sql::selectAll(u"客户"_s, {u"编号"_s})));
    QCOMPARE(model.text(0, 0), u"李四"_s);
}

SHOPDESK_TEST(NameLookupTest)
#include "namelookup_test.moc"
