/*
 * Turns compact text lists into table definitions and seed rows, and from them creates a new
 * database or adds missing indexes to an existing one. The definitions are parsed once and then
 * shared; the seed rows are built again at each call. Creation runs in one write transaction whose
 * order matters: the lock comes before the check for existing tables, and the tables come before
 * the rows. The index name functions serve both creation and the later lookup, so each index is
 * found under the name it was made with.
 */
#include "db/schema.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"
#include "db/categoryrecords.h"
#include "db/searchindex.h"
#include "db/tablenames.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace shopdesk {

using namespace Qt::StringLiterals;

// Keeps the order of the definition, on which seedTables() relies when it places values by
// position.
QStringList TableDef::columnNames() const
{
    QStringList out;
    for (const ColumnDef &c : columns)
        out << c.name;
    return out;
}

// The pointer leads into this definition's own list, so it holds only while the TableDef lives and
// its columns stay unchanged.
const ColumnDef *TableDef::column(const QString &name) const
{
    for (const ColumnDef &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Splits at the first colon: "img:bin" gives the name img and the type Binary. An entry without a
// mark is Text50, and so is one whose mark is not known here, so a mistyped mark raises no error.
// Marks are compared with their case.
ColumnDef columnOfEntry(const QString &entry)
{
    const qsizetype colon = entry.indexOf(u':');
    ColumnDef c{colon < 0 ? entry : entry.left(colon), ColumnType::Text50};
    const QString kind = colon < 0 ? QString() : entry.mid(colon + 1);
    if (kind == QLatin1String("255"))
        c.type = ColumnType::Text255;
    else if (kind == QLatin1String("memo"))
        c.type = ColumnType::Memo;
    else if (kind == QLatin1String("bin"))
        c.type = ColumnType::Binary;
    else if (kind == QLatin1String("date"))
        c.type = ColumnType::DateTime;
    else if (kind == QLatin1String("int"))
        c.type = ColumnType::Integer;
    return c;
}

namespace {

// Builds a table of such columns; the first is the autonumber ID.
TableDef table(const QString &name, const QStringList &columns, const QStringList &unique = {},
               const QStringList &indexed = {}, const QStringList &numberIndexed = {})
{
    TableDef t{name, {}, unique, indexed, numberIndexed};
    for (const QString &entry : columns)
        t.columns.append(columnOfEntry(entry));
    // The first entry is parsed like the others and comes out as Text50; its type is replaced
    // here. Each list must therefore begin with its ID column.
    if (!t.columns.isEmpty())
        t.columns.first().type = ColumnType::AutoId;
    return t;
}

// The order of this list is the order in which createSchemaWithSeed() creates the tables. A seeded
// table must appear here, because the seeding looks up its definition by name.
QList<TableDef> buildDefinitions()
{
    // Cuts at each single space, so two spaces in a row would make a column without a name. A list
    // that runs over two literals needs its space at the break, or the last name of one and the
    // first of the next become one column.
    const auto cols = [](const char16_t *text) { return QString::fromUtf16(text).split(u' '); };
    return {
        table(Table::users, cols(u"id numbers cipher:255 jurisdiction 权限:memo")),
        table(Table::permissions, cols(u"ID 权限名称"), {u"权限名称"_s}),
        // The low-stock list compares the quantity as a number.
        table(Table::goods, cols(u"ID 单据 名称 首拼 型号:memo 条码:255 进价 批价 出价 数量 单位 分类 货商 适用:memo 介绍:memo img:bin"),
              {}, {u"单据"_s, u"分类"_s, u"条码"_s}, {u"数量"_s}),
        table(Table::stockLog, cols(u"ID 编号 单据 名称 型号 数量 进价 时间 供应商 经手人 应付金额"), {}, {u"时间"_s}),
        table(Table::categoryTree, cols(u"ID 项目:bin")),
        // Two workstations count their order numbers apart: the index keeps
        // a number from being stored twice.
        table(Table::salesOrders, cols(u"ID 单据 时间 结单时间 工单 客户 类型 经手人 金额 提货 备注:memo"), {u"单据"_s},
              {u"结单时间"_s}),
        table(Table::salesLines, cols(u"ID 主单据 单据 客户 时间 名称 型号 单位 数量 单价 合计"), {},
              {u"主单据"_s, u"客户"_s, u"时间"_s}),
        // The page's searches, an employee's performance and a device's
        // history find their orders by these.
        table(Table::serviceOrders,
              cols(u"ID 编号 受理 预计 完成 客户 手机 电话 业务 工单 故障 现象 品牌 型号 机芯 机号 服务类型 服务内容 "
                   u"记录 机器 附件 工作员 地址 回访 备注 合计 业绩 img:bin"),
              {u"编号"_s}, {u"完成"_s, u"客户"_s, u"手机"_s, u"电话"_s, u"工作员"_s, u"机号"_s}),
        table(Table::serviceCosts, cols(u"ID 业务编号 客户 名称 型号 数量 单价 合计 日期 单据"), {}, {u"客户"_s, u"业务编号"_s, u"日期"_s}),
        // Numbered documents: two workstations never store one number twice.
        table(Table::followUps, cols(u"ID 业务编号 编号 回访日期 回访客户 品牌 型号 回访人 回访方式 客户评价 运行情况 客户建议"),
              {u"编号"_s}),
        table(Table::complaints, cols(u"ID 业务编号 编号 时间 客户 品牌 型号 内容 投诉人 投诉方式 是否处理 处理结果"), {u"编号"_s}),
        table(Table::customers,
              cols(u"ID 编号 姓名 首拼 英文 年龄 性别 性格 学历 信仰 类型 收入 嗜好 单位 职位 手机 电话 主页 邮箱 "
                   u"身份证 故乡 地址 备注:memo 头像:bin 时间"),
              {u"编号"_s}, {u"时间"_s}),
        table(Table::employees,
              cols(u"ID 编号 姓名 年龄 性别 职位 身份证 手机 电话 地址 底薪 津贴 保险 工资 上岗时间 发放时间 领取时间 备注:memo"),
              {u"编号"_s}),
        table(Table::expenses, cols(u"ID 时间 名称 类型 分类 金额 备注"), {}, {u"时间"_s}),
        table(Table::expenseCategories, cols(u"ID 名称:255 备注:memo")),
        table(Table::debtAccounts, cols(u"ID 账号 开户日期 类型 名称 信用度 欠款余额:255 电话 联系人 首拼 编号 属性"), {u"账号"_s}),
        table(Table::debtLines, cols(u"ID 单据 账号 客户 经手人 分类 合计 还欠 日期 状态 备注:memo"), {}, {u"日期"_s}),
        table(Table::repayments, cols(u"ID 账号 单号 付款方式 日期 付款金额 经手人 备注"), {}, {u"日期"_s}),
        // A day is reviewed once: the index refuses a second row of the same day.
        table(Table::businessFigures, cols(u"ID 统计时间 入库总额 业务总额 业务杂项 员工工资 销售总额 开支收入 开支支出 欠款总额 回款金额 最终盘点"),
              {u"统计时间"_s}),
        table(Table::knowledgeBase, cols(u"ID 故障:memo 现象:memo 解决:memo")),
        table(Table::reminders, cols(u"ID 名称:255 时间:date 备注:memo")),
        table(Table::units, cols(u"ID 单位名称 备注"), {u"单位名称"_s}),
        table(Table::categories, cols(u"ID 分类名称 数值 备注"), {u"数值"_s}),
        table(Table::jobStates, cols(u"ID 工单状态 备注:memo")),
        table(Table::businessStates, cols(u"ID 业务状态 备注:memo")),
        table(Table::brands, cols(u"ID 品牌 备注:memo")),
        table(Table::suppliers, cols(u"ID 货商名称 数值 备注:memo")),
        table(Table::positions, cols(u"ID 职位名称 备注:memo")),
        table(Table::temperaments, cols(u"ID 性格 备注:memo")),
        table(Table::incomes, cols(u"ID 收入 备注:memo")),
        table(Table::habits, cols(u"ID 嗜好 备注:memo")),
        table(Table::religions, cols(u"ID 信仰 备注:memo")),
        // Read by screens although older databases lacked them; a new
        // database has them, empty.
        table(Table::pickUps, cols(u"ID 提货名称 备注")),
        table(Table::customerTypes, cols(u"ID 类型名称")),
        table(Table::educations, cols(u"ID 学历")),
        table(Table::serviceTypes, cols(u"ID 服务类型 备注")),
        table(Table::machineTypes, cols(u"ID 机器类型 备注")),
        table(Table::permissionTemplates, cols(u"ID 名称 备注 权限策略:memo")),
    };
}

// Fixed rows: one statement per row, ID given explicitly.
struct SeedRows {
    QString table;
    QStringList columns;        // without ID
    // A row is thus one longer than columns: value 0 is the ID and value i + 1 belongs to
    // columns[i].
    QList<QVariantList> rows;   // ID first
};

// Puts the ID in front of the values: row(2, {a, b}) becomes [2, a, b], with the values appended
// one by one and not as a nested list.
QVariantList row(int id, std::initializer_list<QVariant> values)
{
    QVariantList r{id};
    r.append(QVariantList(values));
    return r;
}

// Rows are inserted table by table in the order of this list. The permission texts given to
// accounts and templates are put together from seedPermissions(), the same source as the rows of
// the permission table, so the names agree in both.
QList<SeedRows> seedRows()
{
    const auto S = [](const char16_t *t) { return QVariant(QString::fromUtf16(t)); };
    const QVariant null;
    QList<SeedRows> out;

    // Each name is followed by a bar, the last one too: two names give "a|b|".
    QString allPermissions;
    QString cashierPermissions;
    SeedRows perms{Table::permissions, {u"权限名称"_s}, {}};
    for (const auto &[id, name] : seedPermissions()) {
        perms.rows.append(row(id, {name}));
        allPermissions += name + u'|';
        // The cashier account of a new database has neither the reminders nor
        // sales editing, nor the two review gates added later.
        if (name != u"计划任务"_s && name != u"销售修改"_s && id < 59)
            cashierPermissions += name + u'|';
    }
    // The row ID and the argument of seedPasswordHash() belong together: 1 and 10 are given twice,
    // and a changed ID must be changed in both places.
    out.append({Table::users,
                {u"numbers"_s, u"cipher"_s, u"jurisdiction"_s, u"权限"_s},
                {row(1, {S(u"admin"), seedPasswordHash(1), S(u"管理员"), allPermissions}),
                 row(10, {S(u"测试"), seedPasswordHash(10), S(u"收银台"), cashierPermissions})}});
    out.append(perms);

    SeedRows units{Table::units, {u"单位名称"_s, u"备注"_s}, {}};
    const QStringList unitNames = QString::fromUtf16(u"包 本 把 袋 个 盒 件 块 瓶 双 套 台 条 只 支 斤").split(u' ');
    for (int i = 0; i < unitNames.size(); ++i) {
        // Notes keep null and empty text apart: the first two units have a text, the sixteenth
        // (index 15) has an empty one, and the others stay null.
        QVariant note = null;
        if (i == 0)
            note = S(u"一袋一包");
        else if (i == 1)
            note = S(u"一本两本");
        else if (i == 15)
            note = QString(u""_s);
        units.rows.append(row(i + 1, {unitNames[i], note}));
    }
    out.append(units);

    // Builds a table with a single filled column from names parted by spaces. Without ids the rows
    // are numbered from 1; with ids there must be at least as many of them as names, since ids[i]
    // is read unchecked.
    const auto simple = [](const QString &table, const QString &column, const QList<int> &ids, const QString &names) {
        SeedRows s{table, {column}, {}};
        const QStringList list = names.split(u' ');
        for (int i = 0; i < list.size(); ++i)
            s.rows.append(row(ids.isEmpty() ? i + 1 : ids[i], {list[i]}));
        return s;
    };
    // The IDs are given because they have a gap: the ninth name gets 10, not 9.
    out.append(simple(Table::jobStates, u"工单状态"_s, {1, 2, 3, 4, 5, 6, 7, 8, 10},
                      u"在修 待修 难修 返修 修好 待装 待付款 待配件 返厂维修"_s));
    out.append(simple(Table::businessStates, u"业务状态"_s, {}, u"新货待装 已坏待修 送货上门 新货待取 待取待装"_s));

    SeedRows positions{Table::positions, {u"职位名称"_s, u"备注"_s}, {}};
    const QStringList positionNames = u"收银员 部门经理 总经理 服务员 导购员 技术员 送货员 司机"_s.split(u' ');
    // The first seven positions have their own ID as the note, as text ("1" to "7"); the eighth
    // has an empty text.
    for (int i = 0; i < positionNames.size(); ++i)
        positions.rows.append(row(i + 1, {positionNames[i], i < 7 ? QVariant(QString::number(i + 1)) : QVariant(u""_s)}));
    out.append(positions);

    out.append(simple(Table::temperaments, u"性格"_s, {}, u"和善 暴躁 小气 斤斤计较 客气 损人利己 背后刀"_s));
    out.append(simple(Table::incomes, u"收入"_s, {},
                      u"1000以下 1000-1500 1500-2000 2000-2500 2500-3000 3000-3500 4000-4500 5000-7000 7000-9999 "
                      u"9999-~~~~ 学生 无收入能力"_s));
    out.append(simple(Table::habits, u"嗜好"_s, {}, u"小酒量 偶尔抽烟 酒鬼 烟枪 烟酒 烟枪酒鬼 无烟酒 色鬼 无不良嗜好 红酒"_s));
    out.append(simple(Table::religions, u"信仰"_s, {}, u"道教 佛教 基督教 伊斯兰教 无信仰"_s));
    out.append({Table::brands, {u"品牌"_s, u"备注"_s}, {row(1, {S(u"海尔洗衣机"), QVariant(u""_s)})}});
    out.append({Table::suppliers, {u"货商名称"_s, u"数值"_s}, {row(1, {S(u"澄枫电脑科技"), S(u"1")})}});
    // This 时间 column is declared as a date, so it takes a QDateTime; the date columns of the other
    // tables are declared as text.
    out.append({Table::reminders,
                {u"名称"_s, u"时间"_s, u"备注"_s},
                {row(4, {S(u"方士大夫似的"), QDateTime(QDate(2012, 7, 7), QTime(22, 1, 1)), S(u"方士大夫似的")})}});
    // The whole set of category records is serialized into one binary value, held by a single row.
    out.append({Table::categoryTree, {u"项目"_s}, {row(13, {serializeCategoryRecords(sampleCategoryRecords())})}});

    // A new shop can work at once: customer types choose the picker's price
    // (同行 gets the wholesale price), expenses have categories, and a role
    // chosen for a new account brings its rights.
    out.append(simple(Table::customerTypes, u"类型名称"_s, {}, u"老客 同行 散客"_s));
    out.append(simple(Table::expenseCategories, u"名称"_s, {}, u"房租 水电费 员工工资 运输费 办公用品 其他"_s));
    QString managerPermissions;
    QString technicianPermissions;
    // The manager's rights are all but these, while the technician's are only those listed below.
    // A permission added to seedPermissions() therefore reaches the manager and administrator
    // texts by itself, but the technician's only when it is named there.
    const QSet<QString> notForManagers{u"权限管理"_s, u"用户管理"_s, u"初始化"_s, u"数据恢复"_s};
    const QSet<QString> forTechnicians = [] {
        const QStringList names = u"业务管理 业务新增 业务修改 业务费用 业务投诉 业务查看 客户管理 客户查看 库存管理 "
                                  u"知识库 知识库新增 知识库修改 知识库查看 密码修改 计划任务"_s.split(u' ');
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    // Walks the permissions in ID order, so both texts keep that order whatever the order of the
    // sets. A name in a set that seedPermissions() does not have simply has no effect.
    for (const auto &[id, name] : seedPermissions()) {
        if (!notForManagers.contains(name))
            managerPermissions += name + u'|';
        if (forTechnicians.contains(name))
            technicianPermissions += name + u'|';
    }
    // The first two templates carry the same permission texts as the two seeded accounts.
    out.append({Table::permissionTemplates,
                {u"名称"_s, u"备注"_s, u"权限策略"_s},
                {row(1, {S(u"管理员"), S(u"全部权限"), allPermissions}),
                 row(2, {S(u"收银台"), S(u"销售、收银与日常开支"), cashierPermissions}),
                 row(3, {S(u"经理"), S(u"除用户、权限、初始化和数据恢复外的全部权限"), managerPermissions}),
                 row(4, {S(u"技术员"), S(u"业务单、材料费用、客户查看和知识库"), technicianPermissions})}});
    return out;
}

} // namespace

// Built at the first call and kept until the program ends, so the pointers findTable() hands out
// stay valid.
const QList<TableDef> &tableDefinitions()
{
    static const QList<TableDef> defs = buildDefinitions();
    return defs;
}

// Compares names without regard to case and returns nullptr for an unknown table.
const TableDef *findTable(const QString &name)
{
    for (const TableDef &t : tableDefinitions()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Table T and column C give "ix_T_C". Databases in use hold indexes under these names: with
// another pattern addMissingIndexes() would not find them and would make a second index beside
// each.
QString plainIndexName(const QString &table, const QString &column)
{
    return QStringLiteral("ix_%1_%2").arg(table, column);
}

QString uniqueIndexName(const QString &table, const QString &column)
{
    return QStringLiteral("ux_%1_%2").arg(table, column);
}

// The three prefixes differ so that one column can have a plain, a unique and a number index at
// once.
QString numberIndexName(const QString &table, const QString &column)
{
    return QStringLiteral("nx_%1_%2").arg(table, column);
}

// The table comes first in the result because the index statements after it refer to it; the
// caller must run them in this order.
QStringList createStatements(const Dialect &dialect, const TableDef &t)
{
    QStringList columns;
    for (const ColumnDef &c : t.columns)
        columns << c.name + u' ' + dialect.columnType(c.type);
    QStringList out{QStringLiteral("create table %1 (%2)").arg(t.name, columns.join(u", "))};
    for (const QString &u : t.uniqueColumns)
        out << QStringLiteral("create unique index %1 on %2 (%3)").arg(uniqueIndexName(t.name, u), t.name, u);
    for (const QString &c : t.indexedColumns)
        out << QStringLiteral("create index %1 on %2 (%3)").arg(plainIndexName(t.name, c), t.name, c);
    for (const QString &c : t.numberIndexedColumns) {
        const QString sql = dialect.createNumberIndexIfMissing(numberIndexName(t.name, c), t.name, c);
        // An empty statement means that the engine uses no number index.
        if (!sql.isEmpty())
            out << sql;
    }
    return out;
}

// Looks for the users table alone. That is enough for the whole schema, since
// createSchemaWithSeed() commits its tables together or not at all. An invalid answer from the
// query counts as no schema.
bool hasSchema(DbConnection &db)
{
    // A catalogue query: a failing select would abort a server transaction.
    const QVariant found = db.scalar(db.dialect().tableExistsQuery(), {Table::users});
    return found.isValid() && found.toInt() > 0;
}

bool createSchemaWithSeed(DbConnection &db)
{
    // Each early return of false below leaves this transaction without a commit, so tables and
    // rows made up to then are not kept.
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    // Two workstations starting together on an empty server database: the
    // second waits here for the first to commit, then finds the tables.
    for (const QString &sql : db.dialect().schemaLockStatements()) {
        if (!db.execute(sql))
            return false;
    }
    // Asked only now, under the lock: an answer from before it could miss tables that another
    // workstation was just creating. When they are there, nothing has been written and the commit
    // merely ends the transaction.
    if (hasSchema(db))
        return tx.commit();
    for (const TableDef &t : tableDefinitions()) {
        for (const QString &sql : createStatements(db.dialect(), t)) {
            if (!db.execute(sql))
                return false;
        }
    }
    // SQLite's search index is part of the schema (the seed rows go into it
    // too); a server's comes after the commit, where a refused extension
    // cannot undo the tables.
    if (db.dialect().engine() == Engine::Sqlite) {
        for (const SearchedTable &t : searchedTables()) {
            if (!addSearchIndex(db, t))
                return false;
        }
    }
    for (const SeedRows &s : seedRows()) {
        // The result is used without a null test, so the table of each SeedRows must be one of
        // tableDefinitions().
        const TableDef *def = findTable(s.table);
        // The ID column's name is taken from the definition because it is not spelled alike
        // everywhere: "id" in the users table, "ID" in the others.
        QStringList columns{def->columns.first().name};
        columns += s.columns;
        // The seed rows bring their own IDs for an autonumber column. What the engine needs for
        // that is run before the first and after the last insert of each table, so the two calls
        // must enclose the row loop.
        for (const QString &sql : db.dialect().beforeExplicitIds(s.table)) {
            if (!db.execute(sql))
                return false;
        }
        for (const QVariantList &r : s.rows) {
            ColumnValues values;
            // columns and r both begin with the ID, so one index serves both. value() gives an
            // invalid QVariant for a row that is too short instead of reading past its end.
            for (int i = 0; i < columns.size(); ++i)
                values.append({columns[i], r.value(i)});
            if (!db.execute(Sql::insert(*def, values)))
                return false;
        }
        for (const QString &sql : db.dialect().afterExplicitIds(s.table)) {
            if (!db.execute(sql))
                return false;
        }
    }
    if (!tx.commit())
        return false;
    // Still inside the caller's transaction: a refused extension there would
    // undo all of it.
    if (db.dialect().engine() != Engine::Sqlite && !db.inTransaction())
        addSearchIndexes(db);
    // True even when the server's search index could not be made: the tables are committed by
    // then, and searches work without it.
    return true;
}

// Widens the rows of seedRows() to the full width of their tables. With the columns ID, A, B, C
// and a seed for A and C, the row [1, x, y] becomes [1, x, null, y].
QList<SeedTable> seedTables()
{
    QList<SeedTable> out;
    for (const SeedRows &s : seedRows()) {
        const QStringList columns = findTable(s.table)->columnNames();
        SeedTable table{s.table, {}};
        for (const QVariantList &r : s.rows) {
            // Starts with an invalid QVariant in each place; columns the seed does not name keep
            // it.
            QVariantList full(columns.size());
            full[0] = r.value(0);
            // indexOf() compares with case, unlike findTable(), and its result is used as an index
            // at once. Seed column names must therefore be spelled exactly as in the definition.
            for (qsizetype i = 0; i < s.columns.size(); ++i)
                full[columns.indexOf(s.columns[i])] = r.value(i + 1);
            table.rows.append(full);
        }
        // Gives the promised ID order independently of how seedRows() lists its rows.
        std::sort(table.rows.begin(), table.rows.end(),
                  [](const QVariantList &a, const QVariantList &b) { return a[0].toLongLong() < b[0].toLongLong(); });
        out.append(table);
    }
    return out;
}

namespace {
// Whether a column holds no value twice, so that a unique index can be put on it.
bool holdsNoDuplicates(DbConnection &db, const QString &table, const QString &column)
{
    // The inner select yields one row for each value stored more than once: 5, 5, 7, 7, 7, 9
    // counts 2. Several nulls form one group and count as a duplicate as well. The derived table
    // is named d because some engines demand a name. An invalid answer is taken as duplicates, so
    // that no unique index is tried on an unknown column.
    const QVariant duplicates =
        db.scalar(QStringLiteral("select count(*) from (select %1 from %2 group by %1 having count(*) > 1) d")
                      .arg(column, table));
    return duplicates.isValid() && duplicates.toLongLong() == 0;
}
} // namespace

// Works in two steps: first it looks up each index by name and gathers the statements for the
// absent ones, then it runs them in a single write transaction. A failed lookup ends it before
// anything is written, and a failed statement leaves none of the new indexes behind.
bool addMissingIndexes(DbConnection &db)
{
    // Looked at first, so that a database that has them all (the usual
    // case) sees no write at all.
    const Dialect &dialect = db.dialect();
    QStringList creates;
    // False when the look failed; *absent tells whether the index is missing.
    const auto lookUp = [&](const QString &name, bool *absent) {
        const QVariant present = db.scalar(dialect.indexExistsQuery(), {name});
        *absent = present.isValid() && present.toLongLong() == 0;
        return present.isValid();
    };
    for (const TableDef &t : tableDefinitions()) {
        for (const QString &c : t.indexedColumns) {
            bool absent = false;
            if (!lookUp(plainIndexName(t.name, c), &absent))
                return false;
            if (absent)
                creates << dialect.createIndexIfMissing(plainIndexName(t.name, c), t.name, c);
        }
        for (const QString &c : t.numberIndexedColumns) {
            // Only the engines that use one make it.
            const QString sql = dialect.createNumberIndexIfMissing(numberIndexName(t.name, c), t.name, c);
            bool absent = false;
            // Where the engine uses no number index the statement is empty, and the lookup is then
            // skipped too.
            if (!sql.isEmpty() && !lookUp(numberIndexName(t.name, c), &absent))
                return false;
            if (!sql.isEmpty() && absent)
                creates << sql;
        }
        // Older databases stored some numbers twice: those keep working
        // without the index (the numbering skips taken numbers anyway).
        for (const QString &c : t.uniqueColumns) {
            bool absent = false;
            if (!lookUp(uniqueIndexName(t.name, c), &absent))
                return false;
            // Duplicates are counted only for an absent index, because the count has to group the
            // whole table. A column with duplicates is passed over without making the result
            // false.
            if (absent && holdsNoDuplicates(db, t.name, c))
                creates << dialect.createIndexIfMissing(uniqueIndexName(t.name, c), t.name, c, true);
        }
    }
    if (creates.isEmpty())
        return true;
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    for (const QString &sql : creates) {
        if (!db.execute(sql))
            return false;
    }
    return tx.commit();
}

// Only ID 1 gets the first hash; every other ID gets the second.
QString seedPasswordHash(int accountId)
{
    // Argon2id hashes of the initial password, made once so that creating a
    // database stays fast.
    return accountId == 1
        ? u"$argon2id$v=19$m=65536,t=2,p=1$imrYO3Wb4pKzXgvrtf9Elg$dNW1dXO6c6Au2PNgTVHelsl7hsROTtfMfXCAmqmu6j0"_s
        : u"$argon2id$v=19$m=65536,t=2,p=1$X7yqW7cDGcHKZJp+WfL+Vg$x4oDSv0wO4oKTItc5IBtsK230QLUNc9KmbuzRxnP0JY"_s;
}

// A name's place in the list is its ID, counted from 1. The "-" entries hold places that have no
// permission: 36 and 56 are left out, so the name after the first one keeps ID 37. New names
// belong at the end, since one put in between would shift the IDs after it, and with them the
// limit of 59 in seedRows().
QList<QPair<int, QString>> seedPermissions()
{
    const QStringList names = QString::fromUtf16(
        u"库存新增 库存删除 库存修改 库存进货 权限管理 用户管理 进货日志 综合分类 员工新增 员工修改 员工删除 销售新增 "
        u"销售删除 销售详细 开支新增 开支修改 开支删除 客户管理 客户新增 客户删除 客户修改 客户查看 业务管理 业务新增 "
        u"业务修改 业务删除 业务费用 业务投诉 业务结单 库存管理 员工管理 销售管理 开支管理 营业数据 业务查看 - 销售结单 "
        u"欠款管理 密码修改 初始化 数据备份 数据恢复 基本设置 知识库 知识库新增 知识库修改 知识库删除 知识库查看 欠款新增 "
        u"欠款修改 欠款删除 欠款回款 供货平台 营业日审 常规打印 - 计划任务 销售修改 财务审核 仓库发货")
                                  .split(u' ');
    QList<QPair<int, QString>> out;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] != u"-"_s)
            out.append({i + 1, names[i]});
    }
    return out;
}

} // namespace shopdesk
