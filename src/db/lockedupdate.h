#pragma once
// Read-modify-write of a number kept as text (stock quantities, balances),
// safe against another workstation doing the same at the same moment.
#include "common/money.h"

#include <QString>

namespace shopdesk {

class DbConnection;

// Adds delta to the number in table.column of row id inside a write
// transaction (joining the caller's), reading the old value with a row lock.
// The new value is written as plain number text; false when the row is
// missing, the sum is not a finite number or a statement fails (the
// reason in db.errorText()).
bool addToNumberColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, double delta,
                       QString *newText = nullptr);

// The same for an amount of money (balances): the old text is read as Money
// (so "120.2999992371" written by older versions reads 120.3) and the sum is
// exact; false as above, or when the sum reaches 10^14 yuan.
bool addMoneyToColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, Money delta,
                      Money *newValue = nullptr);

} // namespace shopdesk
