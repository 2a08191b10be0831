/*
 * Stores, edits, advances and deletes orders together with the stock their lines take, each
 * operation inside one write transaction whose failure paths return without a commit. A new order
 * is validated, its number looked up, stock taken, and only then are header and lines inserted. An
 * edit locks the order row, compares header and lines with what the window showed, gathers every
 * stock difference, and then writes. Deletion reuses the same line and stock helpers with negative
 * quantities, while review and dispatch share one conditional state update.
 */
#include "sales/salesorder.h"

#include "common/clock.h"
#include "common/money.h"
#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/stockchanges.h"

#include <QHash>

namespace shopdesk {

namespace {

// readSalesLines() reads by position in this list (0 is the ID, 5 the quantity, 7 the total), so
// the order here and the indexes there must change together.
const QStringList lineColumns = QString::fromUtf16(u"ID 单据 名称 型号 单位 数量 单价 合计").split(u' ');

SalesSaveResult result(SalesSaveStatus status, const QString &error = {}, const QString &article = {})
{
    SalesSaveResult r;
    r.status = status;
    r.error = error;
    r.article = article;
    return r;
}

// A line takes some stock; its price and total are amounts.
QString invalidLine(const QList<SalesLine> &lines)
{
    for (const SalesLine &l : lines) {
        if (l.quantity <= Quantity(0))
            return QStringLiteral("数量不正确：") + l.name;
        if (!l.price.value().isWithinRange() || !l.total.value().isWithinRange())
            return QStringLiteral("单价或合计不正确：") + l.name;
    }
    // A sum past every amount would be stored as a wrong total (and read
    // back as 0 by settlement and the day's figures).
    if (!salesOrderTotal(lines).isWithinRange())
        return lineTotalTooLargeMessage;
    // An empty text means every line and the sum passed; callers test for that rather than for a
    // flag.
    return {};
}

// The stock a new line takes, by goods number; a custom article ("*")
// takes none.
void addChange(StockChangesByNumber &changes, const QString &goodsNumber, const QString &article, qint64 scaled)
{
    if (goodsNumber != customGoodsNumber)
        addStockChange(changes, goodsNumber, article, scaled);
}

// What a stored line changes goes to the goods it took its stock from (its
// number, name and model together), never to another article that bears
// its number since. A line whose goods are gone changes no stock; its name
// goes into *gone. A custom article, or a line without a goods number,
// takes none.
bool addStoredLineChange(DbConnection &db, StockChangesByRow &changes, const SalesLine &l, qint64 scaled,
                         QStringList *gone)
{
    // A zero change skips the lookup altogether. An edit that alters only a price (quantity 3
    // before and after, change 0) therefore goes through even when the goods of that line are
    // gone.
    if (l.goodsNumber.isEmpty() || l.goodsNumber == customGoodsNumber || scaled == 0)
        return true;
    GoodsOfLine goods;
    // False is kept for a query that failed. Goods that cannot be found are no failure: they come
    // back with rowId 0, and the line simply moves no stock.
    if (!findGoodsOfLine(db, l.goodsNumber, l.name, l.model, &goods))
        return false;
    // Positive amounts take stock and negative ones give it back. A caller that does not want the
    // names of missing goods passes a null gone; otherwise each name is listed once, even if
    // several lines bear it.
    if (goods.rowId != 0)
        addStockChange(changes, goods.rowId, l.name, scaled);
    else if (gone && !gone->contains(l.name))
        gone->append(l.name);
    return true;
}

// One body for both kinds of change set: by goods number for a new order, by stock row for edits
// and deletions. The overload of applyStockChanges() follows from the type passed in.
template <typename Changes>
SalesSaveResult applyChanges(DbConnection &db, const Changes &changes)
{
    const StockChangeResult r = applyStockChanges(db, changes);
    switch (r.status) {
    case StockChangeStatus::Done: return result(SalesSaveStatus::Saved);
    case StockChangeStatus::Short: return result(SalesSaveStatus::ShortOfStock, {}, r.article);
    case StockChangeStatus::OutOfRange: return result(SalesSaveStatus::Invalid, stockOutOfRangeText(r.article));
    // Leaves the switch for the common return below, which carries the error text of the stock
    // update.
    case StockChangeStatus::Failed: break;
    }
    return result(SalesSaveStatus::Failed, r.error);
}

// 单据 means different things in the two tables: in a line it is the goods number and 主单据 holds the
// order number, whereas in the order row 单据 is the order number itself. The customer is stored
// here by name, while the order row takes header.customer.
ColumnValues lineValues(const SalesOrderHeader &header, const SalesLine &l)
{
    return {{QStringLiteral("主单据"), header.number}, {QStringLiteral("单据"), l.goodsNumber},
            {QStringLiteral("客户"), header.customerName}, {QStringLiteral("时间"), header.date},
            {QStringLiteral("名称"), l.name},          {QStringLiteral("型号"), l.model},
            {QStringLiteral("单位"), l.unit},          {QStringLiteral("数量"), l.quantity.text()},
            {QStringLiteral("单价"), l.price.text()},  {QStringLiteral("合计"), l.total.text()}};
}

// A false return means the number is free only while *failed is false, so callers have to look at
// both.
bool numberTaken(DbConnection &db, const QString &number, bool *failed)
{
    const Statement found = Sql::exactMatch(Table::salesOrders, QStringLiteral("单据"), number, {QStringLiteral("ID")});
    if (!found.isValid()) {
        // The statement never reaches the database in this case, so its error is put on the
        // connection, where callers look for the reason.
        db.setError(found.error);
        *failed = true;
        return false;
    }
    QList<QVariantList> rows;
    *failed = !db.readRows(found.sql, found.values, &rows);
    return !*failed && !rows.isEmpty();
}

// Inserts the lines with as few statements as the engine allows.
bool insertLines(DbConnection &db, const SalesOrderHeader &header, const QList<SalesLine> &lines)
{
    QList<ColumnValues> rows;
    for (const SalesLine &l : lines)
        rows << lineValues(header, l);
    // The rows may be spread over several statements. If a later one fails, the earlier ones have
    // already run, so the caller must leave its transaction uncommitted.
    for (const Statement &insert : Sql::insertRows(Table::salesLines, rows)) {
        if (!db.execute(insert))
            return false;
    }
    return true;
}

// 单据 and 工单 of the order, read with its row locked.
bool lockOrder(DbConnection &db, qint64 orderId, QString *number, QString *state, bool *missing)
{
    // Needs an open write transaction around it for the lock to outlast the read. An order that
    // does not exist is a true return with *missing set, and number and state then keep what the
    // caller had in them.
    RecordSet rs(db);
    if (!rs.openQuery(db.dialect().lockingSelect(QStringLiteral("单据,工单"), Table::salesOrders), {orderId}))
        return false;
    *missing = rs.atEnd();
    if (!*missing) {
        *number = rs.readText(0);
        *state = rs.readText(1);
    }
    return true;
}

// The name a list shows for a stored code of 客户 or 员工: the 姓名 of the
// row of that 编号, or the code itself.
bool listedName(DbConnection &db, const QString &table, const QString &code, QString *name)
{
    NameLookup names(table, QStringLiteral("编号"), QStringLiteral("姓名"));
    if (!names.learn(db, {code})) {
        // The lookup keeps its own error text; it is copied to the connection because
        // headerAsShown() reports db.errorText().
        db.setError(names.errorText());
        return false;
    }
    bool settled = false;
    const std::optional<QStringView> known = names.known(code, &settled);
    *name = known ? known->toString() : code;
    return true;
}

// Inside the edit's transaction, the order's row locked: whether its header
// is still as shown (the stored lines are compared by the caller).
SalesSaveResult headerAsShown(DbConnection &db, qint64 orderId, const SalesOrderShown &shown)
{
    // 客户 and 经手人 are left out of this comparison because the row stores codes while the window
    // showed names; they are translated and compared further down.
    const EditSave check = checkShownRow(db, Table::salesOrders, orderId,
                                         {{QStringLiteral("提货"), shown.pickUp},
                                          {QStringLiteral("备注"), shown.note},
                                          {QStringLiteral("金额"), shown.total.text(), amountReading}});
    if (check == EditSave::Changed)
        return result(SalesSaveStatus::Changed);
    // Whatever is neither Saved nor Changed ends as a failure. The caller has already told a
    // missing order apart through lockOrder().
    if (check != EditSave::Saved)
        return result(SalesSaveStatus::Failed, db.errorText());
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectById(Table::salesOrders, {QStringLiteral("客户"), QStringLiteral("经手人")}, orderId))
        || rs.atEnd())
        return result(SalesSaveStatus::Failed, rs.errorText());
    const QString customerCode = rs.readText(0);
    const QString salespersonCode = rs.readText(1);
    // Both codes have been read out by now, and the record set is closed before listedName() runs
    // further queries on the same connection.
    rs.close();
    QString customer;
    QString salesperson;
    if (!listedName(db, Table::customers, customerCode, &customer)
        || !listedName(db, Table::employees, salespersonCode, &salesperson))
        return result(SalesSaveStatus::Failed, db.errorText());
    // The comparison is by displayed name, so a customer or employee renamed since the window
    // opened also counts as a change, even if the order row still holds the same code.
    if (customer != shown.customer || salesperson != shown.salesperson)
        return result(SalesSaveStatus::Changed);
    // Saved means only "still as shown" here; nothing has been written yet.
    return result(SalesSaveStatus::Saved);
}

} // namespace

QString salesLineTotal(const QString &price, const QString &quantity) { return lineTotalText(price, quantity); }

// Adds the line totals as they stand and does not recompute price × quantity. The range check in
// invalidLine() and the 金额 written by both save functions rest on this same sum, so what was
// checked is what gets stored.
Money salesOrderTotal(const QList<SalesLine> &lines)
{
    Money sum;
    for (const SalesLine &l : lines)
        sum += l.total;
    return sum;
}

// Year, month and day have a fixed width, 5 March 2024 giving "20240305", so the stored texts sort
// in date order.
QString salesOrderDate() { return Clock::today().toString(QStringLiteral("yyyyMMdd")); }

QString codeOrName(DbConnection &db, const QString &table, const QString &name)
{
    // Without this return an empty name would be looked up and could match a row whose 姓名 is
    // blank.
    if (name.isEmpty())
        return {};
    const QString code = codeForName(db, table, name);
    return code.isEmpty() ? name : code;
}

bool readSalesLines(DbConnection &db, const QString &orderNumber, QList<SalesLine> *lines)
{
    // Emptied before the query, so after a failure the caller never finds lines of an earlier read
    // in the list.
    lines->clear();
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(Table::salesLines, QStringLiteral("主单据"), orderNumber, lineColumns)))
        return false;
    for (; !rs.atEnd(); rs.moveNext()) {
        SalesLine l;
        l.id = rs.value(0).toLongLong();
        l.goodsNumber = rs.readText(1);
        l.name = rs.readText(2);
        l.model = rs.readText(3);
        l.unit = rs.readText(4);
        l.quantity = Quantity::read(rs.readText(5));
        l.price = MoneyText::read(rs.readText(6));
        l.total = MoneyText::read(rs.readText(7));
        lines->append(l);
    }
    // The loop also ends when reading breaks off. Without this check a partial list would pass for
    // the whole order, and a deletion would leave lines behind and return too little stock.
    return !rs.failed();
}

SalesSaveResult saveNewSalesOrder(DbConnection &db, const SalesOrderHeader &header, const QList<SalesLine> &lines)
{
    // Checked before the transaction starts, so an order with a bad line locks nothing.
    if (const QString why = invalidLine(lines); !why.isEmpty())
        return result(SalesSaveStatus::Invalid, why);
    // Declared outside the block because a refused header insert is judged after the transaction
    // object is gone: the second number lookup runs outside it, and the insert's error has to
    // survive until then.
    SalesSaveResult out;
    {
        Transaction tx(db, Tx::Write);
        if (!tx.started())
            return result(SalesSaveStatus::Failed, db.errorText());
        bool failed = false;
        if (numberTaken(db, header.number, &failed))
            return result(SalesSaveStatus::NumberTaken);
        if (failed)
            return result(SalesSaveStatus::Failed, db.errorText());
        StockChangesByNumber changes;
        for (const SalesLine &l : lines)
            addChange(changes, l.goodsNumber, l.name, l.quantity.scaled());
        // Stock comes first, so an order that cannot be filled returns with the name of the short
        // article before any order row is inserted.
        out = applyChanges(db, changes);
        if (!out.ok())
            return out;
        // The total is summed from the lines here instead of being taken from the caller, and
        // every new order starts in the awaitingReview state.
        const ColumnValues head{{QStringLiteral("单据"), header.number},
                                {QStringLiteral("时间"), header.date},
                                {QStringLiteral("工单"), SalesState::awaitingReview},
                                {QStringLiteral("客户"), header.customer},
                                {QStringLiteral("类型"), header.customerType},
                                {QStringLiteral("经手人"), header.salesperson},
                                {QStringLiteral("金额"), salesOrderTotal(lines).text()},
                                {QStringLiteral("提货"), header.pickUp},
                                {QStringLiteral("备注"), header.note}};
        if (!db.execute(Sql::insert(Table::salesOrders, head))) {
            out = result(SalesSaveStatus::Failed, db.errorText());
        } else {
            // Has to be read before the lines go in, since their inserts would replace the last
            // inserted id.
            out.orderId = db.lastInsertId();
            // Line and commit failures return at once. Only a refused header insert goes on to the
            // second number check, because only that one can mean a duplicate order number.
            if (!insertLines(db, header, lines))
                return result(SalesSaveStatus::Failed, db.errorText());
            if (!tx.commit())
                return result(SalesSaveStatus::Failed, db.errorText());
            return out;
        }
    }
    // Another workstation stored the same number between the check and the
    // insert (the unique index refused it).
    bool failed = false;
    // When the number turns out to be free, or this lookup fails too, the error of the insert is
    // returned, as it is the one that explains what happened.
    if (numberTaken(db, header.number, &failed))
        return result(SalesSaveStatus::NumberTaken);
    return out;
}

SalesSaveResult storeNewSalesOrder(DbConnection &db, const Settings &settings, SalesOrderHeader header,
                                   const QList<SalesLine> &lines, const QString &proposal, NumberedSave *numbering)
{
    // The header is a by-value copy, so the number set in the first callback does not reach the
    // caller's header. Each run of that callback is a complete save with its own transaction; the
    // second callback supplies the result for a failure outside the save.
    return storeNumbered<SalesSaveResult>(
        db, settings, DocumentKind::SalesOrder, header.number, proposal, numbering,
        [&](const QString &number) {
            header.number = number;
            return saveNewSalesOrder(db, header, lines);
        },
        [&] { return result(SalesSaveStatus::Failed, db.errorText()); });
}

SalesSaveResult saveSalesOrderEdit(DbConnection &db, const SalesOrderEdit &edit)
{
    if (const QString why = invalidLine(edit.lines); !why.isEmpty())
        return result(SalesSaveStatus::Invalid, why);
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return result(SalesSaveStatus::Failed, db.errorText());
    QString number;
    QString state;
    bool missing = false;
    // The lock comes before all comparisons, so the state cannot move to settled between the
    // checks and the writes below.
    if (!lockOrder(db, edit.orderId, &number, &state, &missing))
        return result(SalesSaveStatus::Failed, db.errorText());
    if (missing)
        return result(SalesSaveStatus::Missing);
    if (state == SalesState::settled)
        return result(SalesSaveStatus::Settled);
    // Comes after the settled test, so an order that was settled and altered as well is reported
    // as Settled.
    if (const SalesSaveResult shown = headerAsShown(db, edit.orderId, edit.shown); !shown.ok())
        return shown;

    QList<SalesLine> storedLines;
    if (!readSalesLines(db, number, &storedLines))
        return result(SalesSaveStatus::Failed, db.errorText());
    // The lists are compared whole, with ids and order. A line that was added, removed or altered
    // since the window opened stops the edit before any stock moves.
    if (storedLines != edit.shown.lines)
        return result(SalesSaveStatus::Changed);
    QHash<qint64, SalesLine> stored;
    for (const SalesLine &l : storedLines)
        stored.insert(l.id, l);

    // What each goods takes or gives back: removed lines return their stored
    // quantity and changed lines take the difference, both from the goods
    // the line took from; new lines take their whole quantity by number.
    StockChangesByRow changes;
    StockChangesByNumber added;
    for (qint64 id : edit.removedLineIds) {
        const auto it = stored.constFind(id);
        // A removed line of 5 enters as -5 and gives the 5 back. Ids that are not among this
        // order's lines are passed over. The null argument means an edit does not collect the
        // names of missing goods.
        if (it != stored.cend() && !addStoredLineChange(db, changes, *it, -it->quantity.scaled(), nullptr))
            return result(SalesSaveStatus::Failed, db.errorText());
    }
    for (const SalesLine &l : edit.lines) {
        const qint64 wanted = l.quantity.scaled();
        if (l.id == 0) {
            addChange(added, l.goodsNumber, l.name, wanted);
            continue;
        }
        const auto it = stored.constFind(l.id);
        // A line with an id must be one of the stored ones, since there is no quantity to take the
        // difference from otherwise.
        if (it == stored.cend())
            return result(SalesSaveStatus::Missing, QStringLiteral("line %1 is gone").arg(l.id));
        // Only the difference moves: from 3 to 5 takes 2 more, from 5 to 2 is -3 and gives 3 back.
        // The stored line is passed, not the edited one, so the goods are found by the number,
        // name and model they were sold under.
        if (!addStoredLineChange(db, changes, *it, wanted - it->quantity.scaled(), nullptr))
            return result(SalesSaveStatus::Failed, db.errorText());
    }
    QString error;
    // Turns the goods numbers of the new lines into stock rows and adds them to the same change
    // set, so returns and new takings are applied in one step.
    if (!stockRowsOfNumbers(db, added, &changes, &error))
        return result(SalesSaveStatus::Failed, error);
    SalesSaveResult out = applyChanges(db, changes);
    if (!out.ok())
        return out;

    for (qint64 id : edit.removedLineIds) {
        // The test against the stored lines keeps an id belonging to another order from being
        // deleted here.
        if (stored.contains(id) && !db.execute(Sql::deleteById(Table::salesLines, id)))
            return result(SalesSaveStatus::Failed, db.errorText());
    }
    SalesOrderHeader lineHeader = edit.header;
    // New lines are tied to the number read from the locked row, not to the one in the edit; their
    // date and customer name still come from the edit's header.
    lineHeader.number = number;
    for (const SalesLine &l : edit.lines) {
        // A line the edit left alone keeps its stored texts.
        if (l.id != 0 && l == stored.value(l.id))
            continue;
        // A stored line is updated in quantity, price and total only. It keeps its goods number,
        // name, model, unit, date and customer name, even when the order's customer changes in the
        // same edit.
        const bool ok = l.id == 0 ? db.execute(Sql::insert(Table::salesLines, lineValues(lineHeader, l)))
                                  : db.execute(Sql::updateById(Table::salesLines,
                                                               {{QStringLiteral("数量"), l.quantity.text()},
                                                                {QStringLiteral("单价"), l.price.text()},
                                                                {QStringLiteral("合计"), l.total.text()}},
                                                               l.id));
        if (!ok)
            return result(SalesSaveStatus::Failed, db.errorText());
    }
    if (!db.execute(Sql::updateById(Table::salesOrders,
                                    {{QStringLiteral("客户"), edit.header.customer},
                                     {QStringLiteral("经手人"), edit.header.salesperson},
                                     {QStringLiteral("金额"), salesOrderTotal(edit.lines).text()},
                                     {QStringLiteral("提货"), edit.header.pickUp},
                                     {QStringLiteral("备注"), edit.header.note}},
                                    edit.orderId)))
        return result(SalesSaveStatus::Failed, db.errorText());
    if (!tx.commit())
        return result(SalesSaveStatus::Failed, db.errorText());
    out.orderId = edit.orderId;
    return out;
}

namespace {

// Tries the update first and reads the order only if no row matched. A review of an order already
// dispatched changes 0 rows, returns WrongState and hands the dispatched state back through
// newState, so the caller can refresh its list.
SalesStepStatus moveState(DbConnection &db, qint64 orderId, const QString &from, const QString &to,
                          QString *newState)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return SalesStepStatus::Failed;
    // Only an order still in the state before the step moves on.
    const Statement s = Sql::updateByIdWhere(Table::salesOrders, {{QStringLiteral("工单"), to}}, orderId,
                                             {Sql::equals(QStringLiteral("工单"), from)});
    if (!db.execute(s))
        return SalesStepStatus::Failed;
    if (db.rowsAffected() == 1) {
        if (!tx.commit())
            return SalesStepStatus::Failed;
        // Set after the commit, so a step that fails leaves the caller's text alone.
        if (newState)
            *newState = to;
        return SalesStepStatus::Done;
    }
    QString number;
    QString state;
    bool missing = false;
    if (!lockOrder(db, orderId, &number, &state, &missing))
        return SalesStepStatus::Failed;
    // For an order that is gone this hands back an empty text.
    if (newState)
        *newState = state;
    return missing ? SalesStepStatus::Missing : SalesStepStatus::WrongState;
}

} // namespace

SalesStepStatus reviewSalesOrder(DbConnection &db, qint64 orderId, QString *newState)
{
    return moveState(db, orderId, SalesState::awaitingReview, SalesState::awaitingDispatch, newState);
}

// Changes the state alone; the stock was already taken when the order was saved.
SalesStepStatus dispatchSalesOrder(DbConnection &db, qint64 orderId, QString *newState)
{
    return moveState(db, orderId, SalesState::awaitingDispatch, SalesState::dispatched, newState);
}

SalesStepStatus deleteSalesOrder(DbConnection &db, qint64 orderId, bool administrator, QStringList *goodsGone)
{
    // Cleared before anything can fail, so names from an earlier call never linger.
    if (goodsGone)
        goodsGone->clear();
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return SalesStepStatus::Failed;
    QString number;
    QString state;
    bool missing = false;
    if (!lockOrder(db, orderId, &number, &state, &missing))
        return SalesStepStatus::Failed;
    if (missing)
        return SalesStepStatus::Missing;
    const bool settled = state == SalesState::settled;
    if (settled && !administrator)
        return SalesStepStatus::SettledForbidden;
    QList<SalesLine> lines;
    if (!readSalesLines(db, number, &lines))
        return SalesStepStatus::Failed;
    // A settled order's goods have left the shop: its stock stays.
    if (!settled) {
        StockChangesByRow changes;
        for (const SalesLine &l : lines) {
            // The whole stored quantity goes back, a line of 4 entering as -4. Missing goods do
            // not stop the deletion; their names are collected for the caller.
            if (!addStoredLineChange(db, changes, l, -l.quantity.scaled(), goodsGone))
                return SalesStepStatus::Failed;
        }
        // The step status has no place for an article or a reason, so any refusal by the stock
        // update becomes Failed.
        if (!applyChanges(db, changes).ok())
            return SalesStepStatus::Failed;
    }
    for (const SalesLine &l : lines) {
        if (!db.execute(Sql::deleteById(Table::salesLines, l.id)))
            return SalesStepStatus::Failed;
    }
    // The order of these tests matters: the commit runs only once exactly one order row was
    // deleted. Otherwise the returned stock and the deleted lines stay uncommitted.
    if (!db.execute(Sql::deleteById(Table::salesOrders, orderId)) || db.rowsAffected() != 1 || !tx.commit())
        return SalesStepStatus::Failed;
    return SalesStepStatus::Done;
}

} // namespace shopdesk
