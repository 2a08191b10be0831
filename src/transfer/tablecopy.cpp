#include "transfer/tablecopy.h"

#include "common/datetext.h"
#include "common/money.h"
#include "common/numbertext.h"
#include "common/passwordhash.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "transfer/tablesource.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// The columns whose sums the comparison adds: amounts, balances and wages.
// Unit prices (进价, 批价, 出价, 单价) are left out: a sum of prices beside
// the line totals made of them is no amount of money.
const QSet<QString> &moneyColumns()
{
    static const QSet<QString> names{u"应付金额"_s, u"金额"_s,     u"合计"_s,     u"业绩"_s,     u"欠款余额"_s,
                                     u"还欠"_s,     u"付款金额"_s, u"底薪"_s,     u"津贴"_s,     u"保险"_s,
                                     u"工资"_s,     u"入库总额"_s, u"业务总额"_s, u"业务杂项"_s, u"员工工资"_s,
                                     u"销售总额"_s, u"开支收入"_s, u"开支支出"_s, u"欠款总额"_s, u"回款金额"_s,
                                     u"最终盘点"_s};
    return names;
}

// Tables a new database starts without rows in: rows there are a shop's data.
const QStringList &businessTables()
{
    static const QStringList names{
        Table::goods,         Table::stockLog,     Table::salesOrders,     Table::salesLines,
        Table::serviceOrders, Table::serviceCosts, Table::followUps,       Table::complaints,
        Table::customers,     Table::employees,    Table::expenses,        Table::debtAccounts,
        Table::debtLines,     Table::repayments,   Table::businessFigures, Table::knowledgeBase};
    return names;
}

QString textOfDateTime(const QDateTime &moment)
{
    const QString day = dateText(moment.date());
    return moment.time() == QTime(0, 0) ? day : day + u' ' + moment.time().toString(u"H:mm:ss"_s);
}

// The value as the column stores it; nothing when it cannot be.
std::optional<QVariant> columnValue(const QVariant &value, ColumnType type)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const int id = value.metaType().id();
    switch (type) {
    case ColumnType::AutoId:
    case ColumnType::Integer: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(n);
    }
    case ColumnType::Text50:
    case ColumnType::Text255:
    case ColumnType::Memo:
        if (id == QMetaType::QDateTime)
            return QVariant(textOfDateTime(value.toDateTime()));
        if (id == QMetaType::QDate)
            return QVariant(dateText(value.toDate()));
        if (id == QMetaType::QByteArray)
            return std::nullopt;
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant(numberText(value.toDouble()));
        if (id == QMetaType::Bool)
            return QVariant(value.toBool() ? u"1"_s : u"0"_s);
        return QVariant(value.toString());
    case ColumnType::Binary:
        if (id == QMetaType::QByteArray)
            return value;
        if (id == QMetaType::QString && value.toString().isEmpty())
            return QVariant();
        return std::nullopt;
    case ColumnType::DateTime: {
        if (id == QMetaType::QDateTime)
            return value;
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (!moment.isValid()) {
            const QDate day = parseDateText(text);
            if (day.isValid())
                moment = QDateTime(day, QTime(0, 0));
        }
        if (!moment.isValid())
            return std::nullopt;
        return QVariant(moment);
    }
    }
    return std::nullopt;
}

struct ColumnMap {
    int sourceIndex;
    const ColumnDef *column;
};

bool copyTable(TableSource &source, DbConnection &target, const TableDef &def, const QString &sourceName,
               TableCopyReport *report, QString *error)
{
    QStringList sourceColumns;
    if (!source.columns(sourceName, &sourceColumns)) {
        *error = u"读取表 %1 的列失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    QList<ColumnMap> mapped;
    for (int i = 0; i < sourceColumns.size(); ++i) {
        const ColumnDef *ours = nullptr;
        for (const ColumnDef &c : def.columns) {
            if (c.name.compare(sourceColumns[i], Qt::CaseInsensitive) == 0)
                ours = &c;
        }
        if (ours)
            mapped.append({i, ours});
        else
            report->unknownColumns << sourceColumns[i];
    }
    if (!target.execute(u"delete from %1"_s.arg(def.name))) {
        *error = u"清空表 %1 失败：%2"_s.arg(def.name, target.errorText());
        return false;
    }
    for (const QString &sql : target.dialect().beforeExplicitIds(def.name)) {
        if (!target.execute(sql)) {
            *error = target.errorText();
            return false;
        }
    }
    const bool passwords = def.name == Table::users;
    qint64 rowNumber = 0;
    const bool read = source.readRows(sourceName, [&](const QVariantList &row) {
        ++rowNumber;
        ColumnValues values;
        for (const ColumnMap &m : mapped) {
            const std::optional<QVariant> v = columnValue(row.value(m.sourceIndex), m.column->type);
            if (!v) {
                const QVariant &bad = row.value(m.sourceIndex);
                *error = u"表 %1 第 %2 行的“%3”无法存入：%4"_s.arg(def.name).arg(rowNumber).arg(
                    m.column->name,
                    bad.metaType().id() == QMetaType::QByteArray ? u"二进制数据"_s : bad.toString().left(40));
                return false;
            }
            if (m.column->type == ColumnType::AutoId && v->isNull())
                continue; // the database numbers it
            QVariant stored = *v;
            if (passwords && m.column->name == u"cipher"_s && !stored.toString().isEmpty()
                && !isPasswordHash(stored.toString()))
                stored = hashPassword(stored.toString());
            values.append({m.column->name, stored});
        }
        const Statement insert = Sql::insert(def, values);
        if (!insert.isValid()) {
            *error = u"表 %1 第 %2 行无法存入：%3"_s.arg(def.name).arg(rowNumber).arg(insert.error);
            return false;
        }
        if (!target.execute(insert)) {
            *error = u"表 %1 第 %2 行写入失败：%3"_s.arg(def.name).arg(rowNumber).arg(target.errorText());
            return false;
        }
        ++report->rows;
        return true;
    });
    if (!read) {
        if (error->isEmpty())
            *error = u"读取表 %1 失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    for (const QString &sql : target.dialect().afterExplicitIds(def.name)) {
        if (!target.execute(sql)) {
            *error = target.errorText();
            return false;
        }
    }
    return true;
}

// Rows and the exact money sum of one table.
bool measureTable(DbConnection &db, const TableDef &def, qint64 *rows, QString *money, QString *error)
{
    QStringList columns{def.columns.first().name};
    for (const ColumnDef &c : def.columns) {
        if (moneyColumns().contains(c.name))
            columns << c.name;
    }
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.exec(u"select %1 from %2"_s.arg(columns.join(u','), def.name))) {
        *error = u"%1：%2"_s.arg(def.name, q.lastError().text().trimmed());
        return false;
    }
    qint64 count = 0;
    qint64 units = 0;
    while (q.next()) {
        ++count;
        for (int i = 1; i < columns.size(); ++i) {
            if (const std::optional<Money> m = Money::parse(q.value(i).toString()))
                units += m->units();
        }
    }
    if (q.lastError().isValid()) {
        *error = u"%1：%2"_s.arg(def.name, q.lastError().text().trimmed());
        return false;
    }
    *rows = count;
    *money = Money::fromUnits(units).text();
    return true;
}

} // namespace

bool matchOurTables(TableSource &source, QList<std::pair<const TableDef *, QString>> *present, QStringList *missing,
                    QString *error)
{
    QStringList names;
    if (!source.tables(&names)) {
        *error = u"读取数据表失败：%1"_s.arg(source.errorText());
        return false;
    }
    QHash<QString, QString> byLowerName;
    for (const QString &n : names)
        byLowerName.insert(n.toLower(), n);
    present->clear();
    for (const TableDef &t : tableDefinitions()) {
        const auto found = byLowerName.constFind(t.name.toLower());
        if (found != byLowerName.cend())
            present->append({&t, *found});
        else if (missing)
            *missing << t.name;
    }
    if (present->isEmpty()) {
        *error = u"文件中没有本系统的数据表"_s;
        return false;
    }
    return true;
}

CopyOutcome copyIntoDatabase(TableSource &source, DbConnection &target)
{
    CopyOutcome outcome;
    QList<std::pair<const TableDef *, QString>> present;
    if (!matchOurTables(source, &present, &outcome.missingTables, &outcome.error))
        return outcome;
    Transaction tx(target, Tx::Write);
    if (!tx.started()) {
        outcome.error = target.failureText(u"无法开始写入：%1"_s.arg(target.errorText()));
        return outcome;
    }
    for (const auto &[def, sourceName] : present) {
        TableCopyReport report;
        report.table = def->name;
        if (!copyTable(source, target, *def, sourceName, &report, &outcome.error)) {
            outcome.tables.clear();
            return outcome;
        }
        outcome.tables << report;
    }
    if (!tx.commit()) {
        outcome.error = u"提交失败：%1"_s.arg(target.errorText());
        outcome.tables.clear();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

bool holdsShopData(DbConnection &db, bool *failed)
{
    if (failed)
        *failed = false;
    for (const QString &table : businessTables()) {
        const QVariant any = db.scalar(db.dialect().limitOffset(u"select ID from %1 order by ID"_s.arg(table), 1, 0));
        if (any.isValid())
            return true;
        if (db.errorText() != QLatin1String("no row")) {
            if (failed)
                *failed = true;
            return true;
        }
    }
    return false;
}

bool compareDatabases(DbConnection &source, DbConnection &target, QList<TableComparison> *tables, QString *error)
{
    tables->clear();
    for (const TableDef &t : tableDefinitions()) {
        TableComparison c;
        c.table = t.name;
        if (!measureTable(source, t, &c.sourceRows, &c.sourceMoney, error)
            || !measureTable(target, t, &c.targetRows, &c.targetMoney, error))
            return false;
        tables->append(c);
    }
    return true;
}

} // namespace shopdesk
