#pragma once
// What the service page lists: the order grid (with its job-state colours),
// the display filter and searches, the cost, complaint and follow-up lists of
// one order, and the overdue alerts.
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace shopdesk {

class DbConnection;

// Grid columns the page and the windows read the selected row by.
enum ServiceGridColumn {
    ServiceId = 0,
    ServiceNumber = 1,
    ServiceBusiness = 2,
    ServiceJob = 3,
    ServiceCustomer = 4,
    ServiceWorker = 7,
    ServiceBrand = 12,
    ServiceModel = 13,
    ServiceTotal = 23,
    ServiceGridColumnCount = 24
};

// The 24 grid columns; customer and worker columns show the names the
// look-ups find (which must outlive the model's fills).
QList<ListColumn> serviceGridColumns(NameLookup *customers, NameLookup *employees);
QList<ListColumn> serviceCostColumns();
QList<ListColumn> complaintColumns();
QList<ListColumn> followUpColumns();
QList<ListColumn> overdueColumns(NameLookup *customers, NameLookup *employees);

// Background of the 工单状态 cell.
QColor jobStateColour(const QString &job);

// The grid: 合计 with two decimals, the job state coloured.
class ServiceGridModel : public RecordTableModel {
    Q_OBJECT
public:
    using RecordTableModel::RecordTableModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Entries of the display combo (全部 first) and of the search combo.
QStringList serviceDisplayEntries();
QStringList serviceSearchEntries();

// Every order; with hideClosed those whose 工单 is 结单 stay out (the first
// view of the page, until a display entry is chosen).
Statement allOrdersStatement(bool hideClosed);
// The orders of that number, closed or not (an order the clerk just stored
// or settled).
Statement ordersNumberedStatement(const QString &number);
// The grid row of the order with that ID, closed or not.
Statement orderRowStatement(qint64 id);
// The orders of a display entry: 全部 every one; 结单 the closed ones taken
// in on `day`; 已回访/未回访 by 回访; any other entry by 工单.
Statement displayStatement(const QString &entry, const QDate &day, bool hideClosed);
// The orders taken in on that day.
Statement acceptedOnStatement(const QDate &day, bool hideClosed);
// A search by a search entry: 业务客户 and 工作人员 look the typed name up
// (the first customer / employee of that exact name; nobody: no orders),
// the others compare the column with the typed text. Invalid for an
// unknown entry.
Statement orderSearchStatement(DbConnection &db, const QString &entry, const QString &typed, bool hideClosed);

// The rows of exactly that order number.
Statement costsOfOrderStatement(const QString &orderNumber);
Statement complaintsOfOrderStatement(const QString &orderNumber);
Statement followUpsOfOrderStatement(const QString &orderNumber);

// The open orders the overdue alerts come from (修好 and 结单 are never
// overdue: the database leaves them out), in table order, in the columns of
// overdueColumns().
Statement overdueCandidatesStatement();
// Fills a list of overdueColumns() with the overdue alerts as a page fills
// its lists (fillInSlices), the customer and worker numbers shown as their
// names: each order is decided from its 工单 and 预计 before the rest of its
// row is read. False when the first rows could not be read.
bool fillOverdueOrders(RecordTableModel &list, DbConnection &db, const QDate &today, qint64 threshold);

} // namespace shopdesk
