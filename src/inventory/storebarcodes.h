#pragma once
// In-store barcodes for goods that came without one: EAN-13 codes of the
// shop's own range (prefix 2), an eleven-digit running number and the check
// digit. The running number follows the highest in-store code stored in
// 条码, so it is kept by the database itself and shared by every
// workstation.
#include <QList>
#include <QMap>
#include <QString>

namespace shopdesk {

class DbConnection;

// "2", the running number in eleven digits, the check digit.
QString storeBarcode(qint64 running);
// The running number of an in-store code; -1 for any other code.
qint64 storeBarcodeNumber(const QString &code);

// Gives every goods of ids whose 条码 is blank the next in-store codes, in
// one write transaction under a lock on 库存, so that two workstations never
// hand out one code; a code another goods already carries is skipped.
// *given maps each goods given one to its code. False, nothing written,
// when the database fails.
bool giveStoreBarcodes(DbConnection &db, const QList<qint64> &ids, QMap<qint64, QString> *given = nullptr);

} // namespace shopdesk
