/*
 * Stores, changes, deletes and reads customer rows, driven by one list of column and field pairs,
 * customerTextColumns(). The insert, the update, the length check and the read loop over that
 * list, so a text column added there reaches all four; the photo is binary and is handled beside
 * it. An update builds its values twice, from the row as shown and from the edited one, and hands
 * both to updateShownRow(). Numbered additions run through storeNumbered(), which gets
 * addCustomer() as its callback.
 */
#include "people/customers.h"

#include "db/dbconnection.h"
#include "db/fieldlimits.h"
#include "db/rowwrites.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
const QString photoColumn = QStringLiteral("头像");

// Binary columns refuse a null value on some engines; no photo is stored
// as an empty one.
QVariant photoValue(const QByteArray &photo) { return photo.isNull() ? QByteArray("") : photo; }

// The insert of every column, or the update of the columns a change may
// touch; the one place that spells the statement of each.
Statement insertStatement(const Customer &c)
{
    ColumnValues values;
    for (const CustomerTextColumn &col : customerTextColumns())
        values.append({col.column, c.*col.field});
    values.append({photoColumn, photoValue(c.photo)});
    return Sql::insert(Table::customers, values);
}

// Both sides of an update come from here, so the shown values and the new ones name the same
// columns in the same order.
ColumnValues editedValues(const Customer &c)
{
    ColumnValues values;
    for (const CustomerTextColumn &col : customerTextColumns()) {
        // The number and the day of addition never change after the addition.
        if (col.field == &Customer::number || col.field == &Customer::added)
            continue;
        values.append({col.column, c.*col.field});
    }
    values.append({photoColumn, photoValue(c.photo)});
    return values;
}

} // namespace

const QList<CustomerTextColumn> &customerTextColumns()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<CustomerTextColumn> columns{
        {QStringLiteral("编号"), &Customer::number},     {QStringLiteral("姓名"), &Customer::name},
        {QStringLiteral("首拼"), &Customer::initials},   {QStringLiteral("英文"), &Customer::english},
        {QStringLiteral("年龄"), &Customer::age},        {QStringLiteral("性别"), &Customer::sex},
        {QStringLiteral("性格"), &Customer::temperament}, {QStringLiteral("学历"), &Customer::education},
        {QStringLiteral("信仰"), &Customer::religion},   {QStringLiteral("类型"), &Customer::type},
        {QStringLiteral("收入"), &Customer::income},     {QStringLiteral("嗜好"), &Customer::habits},
        {QStringLiteral("单位"), &Customer::company},    {QStringLiteral("职位"), &Customer::position},
        {QStringLiteral("手机"), &Customer::mobile},     {QStringLiteral("电话"), &Customer::phone},
        {QStringLiteral("主页"), &Customer::homepage},   {QStringLiteral("邮箱"), &Customer::email},
        {QStringLiteral("身份证"), &Customer::idCard},   {QStringLiteral("故乡"), &Customer::hometown},
        {QStringLiteral("地址"), &Customer::address},    {QStringLiteral("备注"), &Customer::note},
        {QStringLiteral("时间"), &Customer::added},
    };
    return columns;
}

bool hasRequiredFields(const Customer &c)
{
    // Only a text without any character counts as missing; a single blank passes.
    for (const QString *text : {&c.name, &c.sex, &c.type, &c.mobile, &c.phone, &c.address}) {
        if (text->isEmpty())
            return false;
    }
    return true;
}

QString customerTextProblem(const Customer &c)
{
    // The first problem ends the loop, so of two texts that are too long the one earlier in the
    // list is reported, 姓名 before 地址.
    for (const CustomerTextColumn &col : customerTextColumns()) {
        const QString problem = tooLongProblem(Table::customers, col.column, col.column, c.*col.field);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

bool addCustomer(DbConnection &db, const Customer &customer, qint64 *newId)
{
    const Statement insert = insertStatement(customer);
    return insertRow(db, insert, newId);
}

EditSave updateCustomer(DbConnection &db, const Customer &shown, const Customer &customer)
{
    // The row is picked by shown.id; the ID, number and day of addition inside `customer` play no
    // part.
    return updateShownRow(db, Table::customers, shown.id, shownValues(editedValues(shown)), editedValues(customer));
}

bool deleteCustomer(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(Sql::deleteById(Table::customers, id)))
        return false;
    // The delete counts only once the commit succeeds, so the commit's result is the answer.
    return tx.commit();
}

std::optional<Customer> readCustomer(DbConnection &db, qint64 id)
{
    QStringList columns;
    for (const CustomerTextColumn &col : customerTextColumns())
        columns << col.column;
    columns << photoColumn; // the one read that takes the photo along
    RecordSet rs(db);
    // A failed query and an ID without a row give the same empty result.
    if (!rs.openQuery(Sql::selectById(Table::customers, columns, id)) || rs.atEnd())
        return std::nullopt;
    Customer c;
    c.id = id;
    // Fields are fetched by column name, so this loop does not depend on the order of the select
    // list.
    for (const CustomerTextColumn &col : customerTextColumns())
        c.*col.field = rs.readText(col.column);
    c.photo = rs.readBinary(photoColumn);
    return c;
}

QStringList lookupTexts(DbConnection &db, const QString &table, const QString &column)
{
    QStringList out;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, {column})))
        return out;
    // Field 0 is the one column selected. Empty and repeated texts are kept as they come.
    for (; !rs.atEnd(); rs.moveNext())
        out << rs.readText(0);
    return out;
}

ProposedNumber proposeCustomerNumber(const Settings &settings)
{
    return proposeNumber(settings, DocumentKind::Customer);
}

NumberedSave addNumberedCustomer(DbConnection &db, const Settings &settings, Customer customer,
                                 const QString &proposal)
{
    // `customer` is a copy, so the callback can put the number it is given into it without
    // changing the caller's record.
    return storeNumbered(db, settings, DocumentKind::Customer, customer.number, proposal,
                         [&](const QString &number) {
                             customer.number = number;
                             return addCustomer(db, customer);
                         });
}

} // namespace shopdesk
