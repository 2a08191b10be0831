#pragma once
// The stock-in log window's searches and its total.
#include "common/searchentry.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"
#include "inventory/goods.h"

#include <QStringList>

namespace shopdesk {

class Dialect;

QList<ListColumn> stockLogColumns();
// The entries of the 查找 combo in their order.
const QList<SearchEntry> &stockLogSearchEntries();
// select * from 进货日志 where <column of entry> like '%text%'; invalid for
// an unknown entry.
Statement stockLogSearchStatement(const Dialect &dialect, const QString &entry, const QString &text);
Statement allStockLogStatement();
// The log line shown in that row of a grid with stockLogColumns().
StockLogLine stockLogLineAt(const RecordTableModel &grid, int row);

// The exact sum of 应付金额, cut to whole yuan once at the end (10.5 + 10.5
// gives 21).
qint64 stockLogTotal(const QStringList &amounts);

} // namespace shopdesk
