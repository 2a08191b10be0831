#pragma once
// The repair knowledge base (知识库): entries of a fault, its symptoms and
// how it was solved, and the knowledge list, which shows either those
// entries or the service orders (业务) as past jobs to learn from.
#include "db/recordtablemodel.h"
#include "db/rowwrites.h"
#include "db/statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shopdesk {

class DbConnection;
class Dialect;

enum class KnowledgeCollection {
    ServiceOrders, // "业务知识库": read only
    Entries,       // "维修知识库": the 知识库 table
};

QString collectionCaption(KnowledgeCollection collection);
// The entries of the category combo, service orders first.
QStringList knowledgeCollectionCaptions();
std::optional<KnowledgeCollection> collectionOfCaption(const QString &caption);

// The entries of the search-field combo.
QStringList knowledgeSearchCaptions();

// Columns of the knowledge list; windows read the selected line by them.
enum KnowledgeListColumn {
    KnowledgeId = 0,
    KnowledgeMachine = 1,
    KnowledgeModel = 2,
    KnowledgeFault = 3,
    KnowledgeSymptom = 4,
    KnowledgeSolution = 5,
};
// The same headers for both collections; the entries have no machine or
// model, and the solution of a service order is its service content.
QList<ListColumn> knowledgeListColumns(KnowledgeCollection collection);

// The listed rows of a collection: those with a fault, in ID order. With a
// search caption, only those whose field contains the typed text literally;
// a field the collection does not have finds nothing.
Statement knowledgeListStatement(const Dialect &dialect, KnowledgeCollection collection,
                                 const QString &searchCaption = QString(), const QString &typed = QString());

struct KnowledgeEntry {
    QString fault;    // 故障
    QString symptom;  // 现象
    QString solution; // 解决
};

// Longest text one box of an entry takes.
constexpr int knowledgeTextLimit = 65535;
// Why the entry cannot be stored (an empty fault would never be listed,
// control characters other than line breaks and tabs, an overlong text);
// empty when it can.
QString knowledgeEntryProblem(const KnowledgeEntry &entry);

// Each in one write transaction. An entry with a problem is refused
// (Failed). An update writes over the row only while it still holds what
// `shown` (the entry as the window showed it) holds: Changed otherwise.
bool addKnowledge(DbConnection &db, const KnowledgeEntry &entry, qint64 *newId = nullptr);
EditSave updateKnowledge(DbConnection &db, qint64 id, const KnowledgeEntry &shown, const KnowledgeEntry &entry);
bool deleteKnowledge(DbConnection &db, qint64 id);

} // namespace shopdesk
