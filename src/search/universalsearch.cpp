/*
 * Looks a typed text up in several tables and returns the finds grouped by kind.
 * searchEverything() walks the shapes in kindShapes(), and searchKind() turns each into one
 * select, reads at most a page of rows, puts customer names in place of codes and joins the detail
 * text. A failure in one kind discards the groups already found, so a failed outcome carries an
 * error and no records.
 */
#include "search/universalsearch.h"

#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/searchindex.h"
#include "db/tablenames.h"

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// What a kind reads of each found row: ID first, then the key, the title,
// the detail columns and the date (each may be empty).
struct KindShape {
    FoundKind kind;
    QString table;
    QString key;
    QString title;
    QStringList detail;
    QString when;
    // Defaulted and last, so a shape without a serial column can leave it out.
    QString serial = {};
};

// The order here is the order of the groups in the outcome. The list is built once, on the first
// call.
const QList<KindShape> &kindShapes()
{
    static const QList<KindShape> shapes{
        {FoundKind::Customer, Table::customers, u"编号"_s, u"姓名"_s, {u"编号"_s, u"手机"_s, u"电话"_s}, u"时间"_s},
        {FoundKind::ServiceOrder, Table::serviceOrders, u"编号"_s, u"编号"_s, {u"客户"_s, u"型号"_s, u"机号"_s, u"手机"_s},
         u"受理"_s, u"机号"_s},
        {FoundKind::SalesOrder, Table::salesOrders, u"单据"_s, u"单据"_s, {u"客户"_s, u"金额"_s}, u"时间"_s},
        {FoundKind::Goods, Table::goods, u"ID"_s, u"名称"_s, {u"型号"_s, u"条码"_s, u"单据"_s}, {}},
        {FoundKind::DebtAccount, Table::debtAccounts, u"账号"_s, u"名称"_s, {u"账号"_s, u"电话"_s, u"欠款余额"_s}, u"开户日期"_s},
    };
    return shapes;
}

// One kind's records, newest first; false when the read failed.
bool searchKind(DbConnection &db, const KindShape &shape, const QString &typed, int perKind, FoundGroup *group)
{
    // A table named in kindShapes() must also be known to findSearchedTable(), since the result is
    // used at once. Its columns are the ones searched; the shape's columns are the ones read.
    const SearchedTable *searched = findSearchedTable(shape.table);
    const Statement condition = containsAnyCondition(db, shape.table, searched->columns, typed);
    // Rows are read by position, as a column may occur twice. A service order gives ID 0, key 1,
    // title 2, four details 3 to 6, 受理 7 and 机号 8; an empty column name takes no place.
    QStringList columns{u"ID"_s, shape.key, shape.title};
    columns += shape.detail;
    if (!shape.when.isEmpty())
        columns << shape.when;
    if (!shape.serial.isEmpty())
        columns << shape.serial;
    const QString select = u"select %1 from %2 where %3 order by ID desc"_s.arg(columns.join(u", "_s), shape.table,
                                                                                condition.sql);
    RecordSet rows(db);
    // One row more than wanted tells whether others remain: with perKind 10 it asks for 11, and an
    // eleventh row sets more without being added.
    if (!rows.openQuery(db.dialect().limitOffset(select, perKind + 1, 0), condition.values))
        return false;
    // Runs parallel to group->records: entry i belongs to record i, so both must grow together.
    QList<QStringList> details;
    for (; !rows.atEnd(); rows.moveNext()) {
        if (group->records.size() == perKind) {
            group->more = true;
            break;
        }
        FoundRecord r;
        r.id = rows.readText(0).toLongLong();
        r.key = rows.readText(1);
        r.title = rows.readText(2).simplified();
        QStringList detail;
        for (int i = 0; i < shape.detail.size(); ++i)
            detail << rows.readText(3 + i).simplified();
        details << detail;
        const int after = 3 + int(shape.detail.size());
        if (!shape.when.isEmpty())
            r.when = rows.readText(after);
        if (!shape.serial.isEmpty())
            r.serial = rows.readText(after + (shape.when.isEmpty() ? 0 : 1)).trimmed();
        group->records.append(r);
    }
    // A failed read can end the loop too; without this check a cut-off list would pass for a full
    // one.
    if (rows.failed())
        return false;
    rows.close();
    // An order's 客户 holds the customer's code: the clerk reads the name
    // (a walk-in customer's typed name stays).
    if (const int customer = int(shape.detail.indexOf(u"客户"_s)); customer >= 0) {
        NameLookup names(Table::customers, u"编号"_s, u"姓名"_s);
        QStringList codes;
        for (const QStringList &d : details)
            codes << d.value(customer);
        // All codes are learned in one call instead of one for each row.
        if (!names.learn(db, codes))
            return false;
        for (QStringList &d : details) {
            bool settled = false;
            if (const std::optional<QStringView> name = names.known(d.value(customer), &settled))
                d[customer] = name->toString().simplified();
        }
    }
    // Done after the names are in, so the comparison with the title sees the final text. Details
    // "A1", "" and "B2" become "A1  B2"; one equal to the title is dropped.
    for (int i = 0; i < group->records.size(); ++i) {
        QStringList shown;
        for (const QString &text : details.value(i)) {
            if (!text.isEmpty() && text != group->records[i].title)
                shown << text;
        }
        group->records[i].detail = shown.join(u"  "_s);
    }
    return true;
}

} // namespace

QString foundKindCaption(FoundKind kind)
{
    switch (kind) {
    case FoundKind::Customer: return u"客户"_s;
    case FoundKind::ServiceOrder: return u"业务单"_s;
    case FoundKind::SalesOrder: return u"销售单"_s;
    case FoundKind::Goods: return u"商品"_s;
    case FoundKind::DebtAccount: return u"欠款账户"_s;
    }
    return {};
}

// Blank text or a perKind of zero or less returns an empty outcome without asking the database.
SearchOutcome searchEverything(DbConnection &db, const QString &typed, int perKind)
{
    SearchOutcome outcome;
    const QString text = typed.trimmed();
    if (text.isEmpty() || perKind <= 0)
        return outcome;
    for (const KindShape &shape : kindShapes()) {
        FoundGroup group{shape.kind, {}, false};
        if (!searchKind(db, shape, text, perKind, &group)) {
            outcome.failed = true;
            // Taken right after the failure, before the connection is used for anything else.
            outcome.error = db.errorText();
            outcome.groups.clear();
            return outcome;
        }
        // A kind without finds gets no group, so a group in the outcome has at least one record.
        if (!group.records.isEmpty())
            outcome.groups.append(group);
    }
    return outcome;
}

} // namespace shopdesk
