#pragma once
// One search over everything a clerk may have at hand (a phone number, a
// name, a serial number, a barcode, an order number): customers, service
// orders, sales orders, goods and debt accounts, each kind newest first.
#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;

enum class FoundKind { Customer, ServiceOrder, SalesOrder, Goods, DebtAccount };

struct FoundRecord {
    qint64 id = 0;
    QString key;    // what the record's page selects it by (编号, 单据, 账号)
    QString title;  // the line a clerk recognises it by
    QString detail; // the matching numbers and names
    QString when;   // its date
    QString serial; // a service order's 机号 (its device's history)
};

struct FoundGroup {
    FoundKind kind;
    QList<FoundRecord> records;
    bool more = false; // more records than the group shows
};

struct SearchOutcome {
    QList<FoundGroup> groups; // only kinds with a match, in the order above
    bool failed = false;
    QString error;
    bool empty() const { return groups.isEmpty(); }
};

// The caption of a kind's group.
QString foundKindCaption(FoundKind kind);

// At most perKind records of each kind whose searched columns contain the
// typed text (spaces around it ignored); an empty text finds nothing.
SearchOutcome searchEverything(DbConnection &db, const QString &typed, int perKind = 20);

} // namespace shopdesk
