#pragma once
// Goods found by a scanned barcode: the code as the goods window stores
// 条码 (blanks dropped), matched exactly through the index on 条码.
#include "db/statement.h"

#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

enum class BarcodeMatch {
    Found,   // exactly one goods carries the code
    Unknown, // none does (or the scan was empty)
    Shared,  // more than one does: the clerk has to choose
    Failed,  // the database could not be read
};

// The scanned text as 条码 is stored: every blank removed.
QString scannedCode(const QString &typed);

// The goods whose 条码 equals the code, with the columns asked for.
Statement barcodeStatement(const QString &code, const QStringList &columns);

// Looks the code up (reading two rows at most, enough to tell a shared
// code); for Found, *values holds the columns' texts in order.
BarcodeMatch matchBarcode(DbConnection &db, const QString &code, const QStringList &columns,
                          QStringList *values = nullptr);

// What the line under a scan box says when a scan adds nothing.
QString barcodeRefusalText(BarcodeMatch match, const QString &code);

} // namespace shopdesk
