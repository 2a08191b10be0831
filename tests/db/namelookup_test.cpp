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
    if (!db.execute(Sql::insert(u"客户"_s, {{u"编号"_s, code}, {u"姓名"_s, name}})))
        qFatal("insert: %s", qPrintable(db.errorText()));
}

std::vector<QStringList> rowsOf(const QStringList &codes)
{
    std::vector<QStringList> rows;
    for (const QString &code : codes)
        rows.push_back({u"x"_s, code});
    return rows;
}

// Names column 1 of rows[from…] as a list being read does.
bool nameCells(NameLookup &names, DbConnection &db, std::vector<QStringList> &rows, size_t from)
{
    RowNamer namer({nullptr, &names});
    for (size_t r = from; r < rows.size(); ++r)
        namer.nameCell(r, 1, rows[r][1]);
    return namer.finish(db, rows);
}

QStringList column1(const std::vector<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.at(1);
    return out;
}
} // namespace

class NameLookupTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheCodesOfTheRows();
    void manyCodesInBatches();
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
    std::vector<QStringList> rows = rowsOf({u"KH1"_s, u"KH1"_s, u"K'H%_"_s, u"KH9"_s, QString(), u"kh1"_s});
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
    std::vector<QStringList> rows = rowsOf(codes);
    // The first slice asks for its codes in batches; the next one, past a
    // few thousand codes, has the whole table read.
    std::vector<QStringList> firstSlice(rows.begin(), rows.begin() + 1300);
    QVERIFY(nameCells(names, t.db(), firstSlice, 0));
    QVERIFY(nameCells(names, t.db(), rows, 1300));
    for (int i = 0; i < customers; ++i) {
        const QStringList &row = i < 1300 ? firstSlice[i] : rows[i];
        QCOMPARE(row[1], u"客户%1"_s.arg(i));
    }
}

void NameLookupTest::namesAreReadAgainAfterForget()
{
    test::TestDatabase t;
    addCustomer(t.db(), u"KH1"_s, u"张三"_s);
    NameLookup names(u"客户"_s, u"编号"_s, u"姓名"_s);
    std::vector<QStringList> rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QVERIFY(t.db().execute(u"update 客户 set 姓名=? where 编号=?"_s, {u"张三丰"_s, u"KH1"_s}));
    rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QCOMPARE(rows[0][1], u"张三"_s); // kept within one list
    names.forget();
    rows = rowsOf({u"KH1"_s});
    QVERIFY(nameCells(names, t.db(), rows, 0));
    QCOMPARE(rows[0][1], u"张三丰"_s);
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
    QVERIFY(t.db().execute(u"update 客户 set 姓名=? where 编号=?"_s, {u"李四"_s, u"KH1"_s}));
    QVERIFY(model.fillInSlices(t.db(), Sql::selectAll(u"客户"_s, {u"编号"_s})));
    QCOMPARE(model.text(0, 0), u"李四"_s);
}

SHOPDESK_TEST(NameLookupTest)
#include "namelookup_test.moc"
