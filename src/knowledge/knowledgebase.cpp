/*
 * Presents service orders and knowledge entries as one list with the same six columns, and checks
 * and writes the entries. knowledgeListColumns() ties each header to a stored column, and
 * knowledgeListStatement() selects from those sources, with searchColumn() translating the search
 * caption. Adding, updating and deleting touch only the knowledge base table; service orders are
 * just read here.
 */
#include "knowledge/knowledgebase.h"

#include "db/dbconnection.h"
#include "db/rowwrites.h"
#include "db/dialect.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <algorithm>

namespace shopdesk {

namespace {
const QString faultColumn = QStringLiteral("故障");

// An empty source means that the column is shown but has no stored value in this collection.
ListColumn column(const char16_t *header, int width, const QString &source)
{
    return {QString::fromUtf16(header), width, source};
}

// The stored column behind a search caption; empty when the collection has
// none.
QString searchColumn(KnowledgeCollection collection, const QString &caption)
{
    // Both collections store these two under the caption's own name.
    if (caption == QStringLiteral("故障") || caption == QStringLiteral("现象"))
        return caption;
    if (collection == KnowledgeCollection::Entries)
        return caption == QStringLiteral("解决") ? caption : QString();
    if (caption == QStringLiteral("解决"))
        return QStringLiteral("服务内容"); // what the list shows as the solution
    if (caption == QStringLiteral("型号") || caption == QStringLiteral("机器"))
        return caption;
    return QString();
}

// Line breaks and tabs pass, as the texts may run over several lines; other control characters,
// such as U+0007, are refused.
bool isControlExceptLineBreak(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
}

// Supplies the columns for the insert and for both sides of an update, so that shown and new
// values always name the same columns.
ColumnValues entryValues(const KnowledgeEntry &e)
{
    return {{faultColumn, e.fault}, {QStringLiteral("现象"), e.symptom}, {QStringLiteral("解决"), e.solution}};
}
} // namespace

QString collectionCaption(KnowledgeCollection collection)
{
    return collection == KnowledgeCollection::ServiceOrders ? QStringLiteral("业务知识库") : QStringLiteral("维修知识库");
}

QStringList knowledgeCollectionCaptions()
{
    return {collectionCaption(KnowledgeCollection::ServiceOrders), collectionCaption(KnowledgeCollection::Entries)};
}

std::optional<KnowledgeCollection> collectionOfCaption(const QString &caption)
{
    // A further collection would have to be added both here and in knowledgeCollectionCaptions(),
    // or its caption would not be recognised.
    for (KnowledgeCollection c : {KnowledgeCollection::ServiceOrders, KnowledgeCollection::Entries}) {
        if (collectionCaption(c) == caption)
            return c;
    }
    return std::nullopt;
}

QStringList knowledgeSearchCaptions()
{
    // Offered whatever the collection is; 型号 and 机器 find nothing among the knowledge entries.
    return {QStringLiteral("故障"), QStringLiteral("现象"), QStringLiteral("解决"), QStringLiteral("型号"),
            QStringLiteral("机器")};
}

QList<ListColumn> knowledgeListColumns(KnowledgeCollection collection)
{
    const bool service = collection == KnowledgeCollection::ServiceOrders;
    // Header order and widths are the same for both collections; only the sources differ. 解决, for
    // example, reads 服务内容 for service orders and 解决 for entries.
    return {column(u"ID", 45, QStringLiteral("ID")),
            column(u"机器", 80, service ? QStringLiteral("机器") : QString()),
            column(u"型号", 130, service ? QStringLiteral("型号") : QString()),
            column(u"故障", 200, faultColumn),
            column(u"现象", 200, QStringLiteral("现象")),
            column(u"解决", 250, service ? QStringLiteral("服务内容") : QStringLiteral("解决"))};
}

Statement knowledgeListStatement(const Dialect &dialect, KnowledgeCollection collection, const QString &searchCaption,
                                 const QString &typed)
{
    const bool service = collection == KnowledgeCollection::ServiceOrders;
    const QString table = service ? Table::serviceOrders : Table::knowledgeBase;
    QStringList columns;
    for (const ListColumn &c : knowledgeListColumns(collection)) {
        // Columns without a source are left out of the query: service orders select six columns,
        // entries only four, so a result column's position is not its position in the list.
        if (!c.source.isEmpty())
            columns << c.source;
    }
    // An entry without a fault is no piece of knowledge: it is not listed.
    if (searchCaption.isEmpty())
        return Sql::filledRows(dialect, table, faultColumn, QString(), QString(), columns);
    const QString searched = searchColumn(collection, searchCaption);
    // A caption the collection has no column for lists nothing instead of everything, with the
    // same columns selected. Searching entries by 型号 ends here.
    if (searched.isEmpty())
        return Sql::noRows(table, columns);
    return Sql::filledRows(dialect, table, faultColumn, searched, typed, columns);
}

// Returns the first problem as a message for the user; an empty text means the entry may be saved.
// Trimming is only for the test, the texts themselves are not changed.
QString knowledgeEntryProblem(const KnowledgeEntry &entry)
{
    if (entry.fault.trimmed().isEmpty())
        return QStringLiteral("故障问题不能为空！");
    const std::pair<const QString *, const char16_t *> boxes[] = {
        {&entry.fault, u"故障问题"}, {&entry.symptom, u"故障现象"}, {&entry.solution, u"解决方式"}};
    for (const auto &[text, caption] : boxes) {
        // size() counts UTF-16 units, so a character outside the basic plane counts as two. A text
        // of exactly the limit is accepted.
        if (text->size() > knowledgeTextLimit)
            return QString::fromUtf16(caption) + QStringLiteral("最多可输入%1个字符！").arg(knowledgeTextLimit);
        if (std::any_of(text->cbegin(), text->cend(), isControlExceptLineBreak))
            return QString::fromUtf16(caption) + QStringLiteral("中含有不可见的控制字符，请删除后再保存！");
    }
    return QString();
}

bool addKnowledge(DbConnection &db, const KnowledgeEntry &entry, qint64 *newId)
{
    // Checked again at the write, so a caller that skipped the check cannot store a refused entry;
    // false does not say which of the two failed.
    if (!knowledgeEntryProblem(entry).isEmpty())
        return false;
    const Statement insert = Sql::insert(Table::knowledgeBase, entryValues(entry));
    return insertRow(db, insert, newId);
}

EditSave updateKnowledge(DbConnection &db, qint64 id, const KnowledgeEntry &shown, const KnowledgeEntry &entry)
{
    // Failed also stands for refused text; the reason has to be asked from
    // knowledgeEntryProblem().
    if (!knowledgeEntryProblem(entry).isEmpty())
        return EditSave::Failed;
    // Passes the values the user was shown along with the new ones, in that order; swapping them
    // would compare against the wrong text.
    return updateShownRow(db, Table::knowledgeBase, id, shownValues(entryValues(shown)), entryValues(entry));
}

bool deleteKnowledge(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    // The delete runs only inside a started transaction, and success is reported only if the
    // commit succeeds too.
    if (!tx.started() || !db.execute(Sql::deleteById(Table::knowledgeBase, id)))
        return false;
    return tx.commit();
}

} // namespace shopdesk
