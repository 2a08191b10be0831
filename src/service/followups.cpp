/*
 * Stores follow-up visits and complaints about a service order, each in a write transaction that
 * returns before its commit at the first refusal or failed statement. The steps pass a
 * FollowUpResult along, where Allowed means "go on" between steps and "stored" at the end.
 * saveFollowUp locks the order and checks its state, compares it with what the window took,
 * inserts the visit and marks the order; addComplaint does without the state check and the mark.
 * The numbered variants run these two inside storeNumbered, which hands them the number to store.
 */
#include "service/followups.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
FollowUpResult outcome(FollowUpStatus status, const QString &error = {}) { return {status, error}; }

// 回访 and 工单 of the order; with lock, the row stays locked until the
// transaction ends.
FollowUpResult orderState(DbConnection &db, qint64 orderId, bool lock)
{
    RecordSet rs(db);
    // Both queries below share this list because the values are read by position: 回访 is 0 and 工单
    // is 1.
    const QString columns = QStringLiteral("回访,工单");
    const bool opened = lock ? rs.openQuery(db.dialect().lockingSelect(columns, Table::serviceOrders), {orderId})
                             : rs.openQuery(Sql::selectById(Table::serviceOrders, columns.split(u','), orderId));
    if (!opened)
        return outcome(FollowUpStatus::Failed, rs.errorText());
    if (rs.atEnd())
        return outcome(FollowUpStatus::Missing);
    // Tested before 工单, so a visited order answers AlreadyVisited whatever its 工单 says.
    if (rs.readText(0) == followedUpMark)
        return outcome(FollowUpStatus::AlreadyVisited);
    const QString job = rs.readText(1);
    if (job == QStringLiteral("退返"))
        return outcome(FollowUpStatus::Returned);
    // Everything else that is not 结单 is refused here, an order with an empty 工单 included.
    if (job != QStringLiteral("结单"))
        return outcome(FollowUpStatus::NotSettled);
    return outcome(FollowUpStatus::Allowed);
}

// Inside the write transaction: the order is still there and still the one
// the window took (its row locked until the transaction ends).
FollowUpResult orderAsShown(DbConnection &db, const FollowUpOrder &order)
{
    // Only 编号, 品牌 and 型号 are compared. The customer and worker in FollowUpOrder are not, so a
    // change of those alone does not stop a save.
    switch (checkShownRow(db, Table::serviceOrders, order.id,
                          {{QStringLiteral("编号"), order.number},
                           {QStringLiteral("品牌"), order.brand},
                           {QStringLiteral("型号"), order.model}})) {
    case EditSave::Saved: return outcome(FollowUpStatus::Allowed);
    case EditSave::Changed: return outcome(FollowUpStatus::Changed);
    // Both leave the switch for the Failed result below, which carries the connection's error
    // text.
    case EditSave::Closed:
    case EditSave::Failed: break;
    }
    return outcome(FollowUpStatus::Failed, db.errorText());
}

// An empty table is a success with an empty list. On failure *out may already hold some rows, so
// the result has to be looked at before the list is used.
bool readColumn(DbConnection &db, const QString &table, const QString &column, QStringList *out)
{
    out->clear();
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, {column})))
        return false;
    for (; !rs.atEnd(); rs.moveNext())
        out->append(rs.readText(0));
    // Asked after the loop so that an error while moving through the rows is reported too, and not
    // only one on opening the query.
    return !rs.failed();
}

// Keeps two failures apart. A statement that is already invalid when built is not sent to the
// database and gives Invalid with its own text; one the database refuses gives Failed with the
// connection's text.
FollowUpResult insertOne(DbConnection &db, const Statement &insert)
{
    if (!insert.isValid())
        return outcome(FollowUpStatus::Invalid, insert.error);
    if (!db.execute(insert))
        return outcome(FollowUpStatus::Failed, db.errorText());
    return outcome(FollowUpStatus::Allowed);
}
} // namespace

// Reads without a lock, so the answer may be out of date by the time the clerk saves. It serves to
// tell the clerk early; saveFollowUp asks again under the lock.
FollowUpResult followUpAllowed(DbConnection &db, qint64 orderId) { return orderState(db, orderId, false); }

FollowUpResult saveFollowUp(DbConnection &db, const FollowUpOrder &order, const FollowUp &f)
{
    const qint64 orderId = order.id;
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return outcome(FollowUpStatus::Failed, db.errorText());
    // This read takes the row lock, so it comes before the comparison and both writes. Of two
    // workstations saving a visit for one order, the second waits here, then reads 已回访 and gets
    // AlreadyVisited.
    if (const FollowUpResult state = orderState(db, orderId, true); !state.ok())
        return state;
    if (const FollowUpResult shown = orderAsShown(db, order); !shown.ok())
        return shown;
    // The visit is tied to its order by the text in 业务编号, taken from f; order.id serves for the
    // checks and the mark.
    const FollowUpResult inserted = insertOne(db, Sql::insert(Table::followUps,
                                                              {{QStringLiteral("业务编号"), f.orderNumber},
                                                               {QStringLiteral("编号"), f.number},
                                                               {QStringLiteral("回访日期"), f.date},
                                                               {QStringLiteral("回访客户"), f.customer},
                                                               {QStringLiteral("品牌"), f.brand},
                                                               {QStringLiteral("型号"), f.model},
                                                               {QStringLiteral("回访人"), f.visitor},
                                                               {QStringLiteral("回访方式"), f.method},
                                                               {QStringLiteral("客户评价"), f.opinion},
                                                               {QStringLiteral("运行情况"), f.running},
                                                               {QStringLiteral("客户建议"), f.advice}}));
    if (!inserted.ok())
        return inserted;
    // Guarded in the statement as well: only a settled order not yet
    // visited is marked.
    const Statement mark = Sql::updateByIdWhere(
        Table::serviceOrders, {{QStringLiteral("回访"), followedUpMark}}, orderId,
        {Sql::equals(QStringLiteral("工单"), QStringLiteral("结单")), Sql::nullOrNot(QStringLiteral("回访"), followedUpMark)});
    if (!db.execute(mark))
        return outcome(FollowUpStatus::Failed, db.errorText());
    // Exactly one row has to be marked. With none, the conditions on 工单 and 回访 did not hold, and
    // returning before the commit leaves the visit inserted above uncommitted as well.
    if (db.rowsAffected() != 1)
        return outcome(FollowUpStatus::AlreadyVisited);
    if (!tx.commit())
        return outcome(FollowUpStatus::Failed, db.errorText());
    return outcome(FollowUpStatus::Allowed);
}

// orderState is not asked, so an unsettled, returned or already visited order takes a complaint
// too. The order's own row is only compared, not written.
FollowUpResult addComplaint(DbConnection &db, const FollowUpOrder &order, const Complaint &c)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return outcome(FollowUpStatus::Failed, db.errorText());
    if (const FollowUpResult shown = orderAsShown(db, order); !shown.ok())
        return shown;
    const FollowUpResult inserted = insertOne(db, Sql::insert(Table::complaints,
                                                                {{QStringLiteral("业务编号"), c.orderNumber},
                                                               {QStringLiteral("编号"), c.number},
                                                               {QStringLiteral("时间"), c.date},
                                                               {QStringLiteral("客户"), c.customer},
                                                               {QStringLiteral("品牌"), c.brand},
                                                               {QStringLiteral("型号"), c.model},
                                                               {QStringLiteral("内容"), c.content},
                                                               {QStringLiteral("投诉人"), c.accused},
                                                               {QStringLiteral("投诉方式"), c.method},
                                                               {QStringLiteral("是否处理"), c.handling},
                                                               {QStringLiteral("处理结果"), c.result}}));
    if (!inserted.ok())
        return inserted;
    if (!tx.commit())
        return outcome(FollowUpStatus::Failed, db.errorText());
    return outcome(FollowUpStatus::Allowed);
}

// followUp is taken by value so that the callback can put the issued number into it. A number the
// caller had filled in is overwritten, and the caller's own object does not change.
FollowUpResult saveNumberedFollowUp(DbConnection &db, const Settings &settings, const FollowUpOrder &order,
                                    FollowUp followUp, NumberedSave *numbering)
{
    // The first callback does the whole save, with saveFollowUp opening and committing its own
    // transaction, and its refusals are FollowUpResults such as AlreadyVisited. The second builds
    // a Failed result from the connection's error text.
    return storeNumbered<FollowUpResult>(
        db, settings, DocumentKind::FollowUp, {}, {}, numbering,
        [&](const QString &number) {
            followUp.number = number;
            return saveFollowUp(db, order, followUp);
        },
        [&] { return outcome(FollowUpStatus::Failed, db.errorText()); });
}

// Works as saveNumberedFollowUp does, but under DocumentKind::Complaint and with addComplaint as
// the save.
FollowUpResult addNumberedComplaint(DbConnection &db, const Settings &settings, const FollowUpOrder &order,
                                    Complaint complaint, NumberedSave *numbering)
{
    return storeNumbered<FollowUpResult>(
        db, settings, DocumentKind::Complaint, {}, {}, numbering,
        [&](const QString &number) {
            complaint.number = number;
            return addComplaint(db, order, complaint);
        },
        [&] { return outcome(FollowUpStatus::Failed, db.errorText()); });
}

// The list is what readColumn delivers: blank or repeated entries are neither removed nor sorted.
bool readBrands(DbConnection &db, QStringList *brands)
{
    return readColumn(db, Table::brands, QStringLiteral("品牌"), brands);
}

bool readEmployeeNames(DbConnection &db, QStringList *names)
{
    return readColumn(db, Table::employees, QStringLiteral("姓名"), names);
}

} // namespace shopdesk
